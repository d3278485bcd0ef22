#pragma once

#include <QHash>
#include <QString>

#include <span>

namespace dbutil {

// One entry of the utility's menus, the hidden popup included. An entry whose task is not built yet is
// there but never enabled.
struct MenuEntry {
    const char *menu;    // the top-level caption; "" for the popup
    const char *caption; // nullptr for a separator
    const char *name;
    bool built = false;
};

std::span<const MenuEntry> menuEntries();

// What the enabling of a menu depends on when it is opened.
struct MenuSituation {
    bool mainPanelUp = false;  // the main panel or the background is showing, no task panel
    bool open = false;         // a database is open
    bool backgroundUp = false; // the background is showing
    QString selectedKind;      // the selected node's kind code; empty with no node selected
};

// The entries of a top-level menu (by caption) that the situation enables or disables; entries not named
// keep their state. The popup's entries (menu "") follow the right-click rule.
QHash<QString, bool> menuEnabling(const QString &menu, const MenuSituation &situation);

} // namespace dbutil
