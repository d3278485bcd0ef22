#include "prefixeditor.h"

namespace prefix {

PrefixEditor::PrefixEditor(const QString &, const QString &, PrefixEditorOwner, QWidget *mainWindow)
    : QWidget(mainWindow, Qt::Window)
{
    setObjectName(QStringLiteral("frmPrefix"));
    setAttribute(Qt::WA_DeleteOnClose);
}

PrefixEditor::~PrefixEditor() = default;

void PrefixEditor::load() {}

} // namespace prefix
