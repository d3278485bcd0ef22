#include "dupefinder.h"

#include <placement.h>

namespace query {

DupeFinder::DupeFinder(const QString &masterPath, QWidget *mainWindow)
    : QWidget(mainWindow, Qt::Window), m_masterPath(masterPath)
{
    setObjectName(QStringLiteral("Form9"));
    setWindowTitle(QStringLiteral("Dupe Finder"));
    setAttribute(Qt::WA_DeleteOnClose);
    ui::centreOn(this, mainWindow);
}

void DupeFinder::load()
{
}

} // namespace query
