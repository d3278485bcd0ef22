#pragma once

#include <QList>
#include <QPointer>

class QAction;
class QWidget;

namespace app {

// The main window's commands that open other windows or start runs. A command is enabled only once
// its window or run exists; the retrieval commands also need the column check to have passed.
enum class Command {
    Import,
    Export,
    Print,
    Retrieve,
    Geocode,
    PrefixEditor, // "Edit Prefix List" and Edit > "Prefix List. . ."
    SimpleQuery,
    AdvancedQuery,
    DatabaseUtility,
    DupeFinder,
    FindUnmatch,
    Update, // Action > "Update": never does anything
};

struct CommandEntry {
    Command command;
    bool available;
    bool needsColumnCheck; // one of the commands the column check gates
};

// Flip an entry when the command's window or run arrives.
inline constexpr CommandEntry CommandTable[] = {
    {Command::Import, true, false},
    {Command::Export, true, false},
    {Command::Print, true, false},
    {Command::Retrieve, true, true},
    {Command::Geocode, true, true},
    {Command::PrefixEditor, true, true},
    {Command::SimpleQuery, true, false},
    {Command::AdvancedQuery, true, false},
    {Command::DatabaseUtility, false, false},
    {Command::DupeFinder, true, false},
    {Command::FindUnmatch, true, false},
    {Command::Update, false, false},
};

const CommandEntry &commandEntry(Command command);

// Whether a command can be used, given the last outcome of the column check.
bool commandEnabled(Command command, bool columnsChecked);

// The buttons and menu entries of each command, enabled together.
class CommandControls
{
public:
    void add(Command command, QWidget *button);
    void add(Command command, QAction *entry);
    void apply(bool columnsChecked) const;

private:
    struct Control {
        Command command;
        QPointer<QWidget> button;
        QPointer<QAction> entry;
    };
    QList<Control> m_controls;
};

} // namespace app
