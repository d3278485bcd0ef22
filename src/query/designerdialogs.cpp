#include "designerdialogs.h"

#include <placement.h>

namespace query {

namespace {

// Shows a dialog made once: a new one is placed over the designer first.
template <typename Dialog>
Dialog *raise(QPointer<Dialog> &dialog, DesignerHost &host, QWidget *designer, bool &made)
{
    made = !dialog;
    if (made) {
        dialog = new Dialog(host, designer);
        ui::centreOn(dialog, designer);
    }
    return dialog;
}

void showRaised(QWidget *dialog)
{
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
}

} // namespace

DesignerWindows::DesignerWindows(DesignerHost &host, QWidget *designer) : m_host(host), m_designer(designer)
{
}

DesignerWindows::~DesignerWindows()
{
    // The dialogs write into the designer: none may outlive it.
    for (QWidget *dialog : {static_cast<QWidget *>(m_calculatedField), static_cast<QWidget *>(m_join),
                            static_cast<QWidget *>(m_append), static_cast<QWidget *>(m_removal)})
        delete dialog;
}

void DesignerWindows::handTables(const QStringList &tables)
{
    m_tables = tables;
    if (m_calculatedField)
        m_calculatedField->setTables(tables);
    if (m_join)
        m_join->setTables(tables);
}

void DesignerWindows::showCalculatedField()
{
    bool made = false;
    CalculatedField *dialog = raise(m_calculatedField, m_host, m_designer, made);
    // "Build Field" fills the table list afresh with what is ticked now.
    dialog->setTables(m_host.tickedTables());
    showRaised(dialog);
}

void DesignerWindows::showJoin()
{
    bool made = false;
    JoinDialog *dialog = raise(m_join, m_host, m_designer, made);
    if (made)
        dialog->setTables(m_tables);
    showRaised(dialog);
}

void DesignerWindows::showAppend()
{
    bool made = false;
    AppendDialog *dialog = raise(m_append, m_host, m_designer, made);
    showRaised(dialog);
    if (made)
        dialog->load();
}

void DesignerWindows::showRemoval()
{
    bool made = false;
    RemovalWarning *dialog = raise(m_removal, m_host, m_designer, made);
    dialog->load();
    showRaised(dialog);
}

} // namespace query
