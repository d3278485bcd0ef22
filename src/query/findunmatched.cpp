#include "findunmatched.h"

#include <placement.h>

namespace query {

FindUnmatched::FindUnmatched(const QString &masterPath, QWidget *mainWindow)
    : QWidget(mainWindow, Qt::Window), m_masterPath(masterPath)
{
    setObjectName(QStringLiteral("Form10"));
    setWindowTitle(QStringLiteral("Find Unmatched Wizard"));
    setAttribute(Qt::WA_DeleteOnClose);
    ui::centreOn(this, mainWindow);
}

void FindUnmatched::load()
{
}

} // namespace query
