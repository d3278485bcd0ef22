/*
 * Finds commands in CommandTable and enables each registered button or menu entry from its entry;
 * apply must run again whenever the column check's outcome changes.
 */
#include "commands.h"

#include <QAction>
#include <QWidget>

namespace app {

const CommandEntry &commandEntry(Command command)
{
    for (const CommandEntry &entry : CommandTable) {
        if (entry.command == command)
            return entry;
    }
    // Every Command value has a table entry, so the loop always returns.
    Q_UNREACHABLE();
}

bool commandEnabled(Command command, bool columnsChecked)
{
    const CommandEntry &entry = commandEntry(command);
    // With the check failing, Retrieve (available, gated) is disabled while Import (available, not
    // gated) stays enabled.
    return entry.available && (!entry.needsColumnCheck || columnsChecked);
}

void CommandControls::add(Command command, QWidget *button)
{
    m_controls.append({command, button, nullptr});
}

void CommandControls::add(Command command, QAction *entry)
{
    m_controls.append({command, nullptr, entry});
}

void CommandControls::apply(bool columnsChecked) const
{
    for (const Control &control : m_controls) {
        const bool enabled = commandEnabled(control.command, columnsChecked);
        // Each control holds only one of the two, and a QPointer reads null once its object is
        // destroyed, so it is skipped.
        if (control.button)
            control.button->setEnabled(enabled);
        if (control.entry)
            control.entry->setEnabled(enabled);
    }
}

} // namespace app
