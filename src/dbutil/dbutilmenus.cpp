/*
 * Holds the single table of menu entries and works out from it which entries a situation enables.
 * The top-level menus come first, in order, and the popup's entries come last under an empty
 * caption. `menuEnabling` answers per caption. Database entries follow the main panel and an open
 * database, and Copy, Design and Records follow both together. Login follows the background, and
 * Edit and the popup also depend on the selected node's kind. Entries left out of the returned
 * hash keep their current state.
 */
#include "dbutilmenus.h"

namespace dbutil {

namespace {

// Entries of one menu must stay next to each other, because the builder starts a new menu whenever
// the caption changes. A caption repeated after another menu would make a second menu of that
// name. Separators carry a nullptr caption and an empty name.
const MenuEntry Entries[] = {
    {"&Database", "&Open", "mnuDBOpen", true},
    {"&Database", nullptr, "", false},
    {"&Database", "&Copy to another DB", "mnuDBCopy", false},
    {"&Database", nullptr, "", false},
    {"&Database", "&New", "mnuDBNew", true},
    {"&Database", nullptr, "", false},
    {"&Database", "Clea&r", "mnuDBClear", true},
    {"&Database", nullptr, "", false},
    {"&Database", "E&xit", "mnuDBExit", true},
    {"&Copy", "&Copy table to same DB", "mnuCopyTableSame", false},
    {"&Copy", "Copy table &from other DB", "mnuCopyTableOther", false},
    {"De&sign", "&Add new table", "mnuDesignNewTable", false},
    {"De&sign", "&Revise existing table", "mnuDesignReviseTable", false},
    {"De&sign", nullptr, "", false},
    {"De&sign", "Query", "mnuDesignQuery", false},
    {"De&sign", nullptr, "", false},
    {"De&sign", "&Print table structure", "mnuDesignPrint", false},
    {"&Edit", "&Rename", "mnuEditRename", false},
    {"&Edit", "&Delete", "mnuEditDelete", false},
    {"&Edit", "Re-start &auto increment field", "mnuEditRestart", false},
    {"&Records", "&Browse records", "mnuRecordsBrowse", false},
    {"&Records", "&Copy record to another table/field", "mnuRecordsCopy", false},
    {"&Login", "&Login", "mnuLoginLogin", false},
    {"&Login", "&System file", "mnuLoginSystem", false},
    {"&Help", "&Help", "mnuHelpHelp", true},
    {"", "&Rename", "mnuPopRename", false},
    {"", nullptr, "", false},
    {"", "&Delete", "mnuPopDelete", false},
    {"", nullptr, "", false},
    {"", "Re-start &auto increment field", "mnuPopRestart", false},
    {"", nullptr, "", false},
    {"", "&Browse records", "mnuPopBrowse", false},
};

// Kinds QQ and QH count as queries, and for them the restart and browse entries are forced off
// below.
bool isQueryKind(const QString &kind)
{
    return kind == QLatin1String("QQ") || kind == QLatin1String("QH");
}

// Every captioned entry of the menu gets the same state; separators are skipped since they have no
// name to enable.
QHash<QString, bool> allOf(const QString &menu, bool enabled)
{
    QHash<QString, bool> states;
    for (const MenuEntry &e : Entries) {
        if (e.caption && menu == QLatin1String(e.menu))
            states.insert(QLatin1String(e.name), enabled);
    }
    return states;
}

} // namespace

std::span<const MenuEntry> menuEntries()
{
    return Entries;
}

QHash<QString, bool> menuEnabling(const QString &menu, const MenuSituation &s)
{
    const bool up = s.mainPanelUp && s.open;
    if (menu == QLatin1String("&Database"))
        return {{QStringLiteral("mnuDBOpen"), s.mainPanelUp},
                {QStringLiteral("mnuDBNew"), s.mainPanelUp},
                {QStringLiteral("mnuDBCopy"), up},
                {QStringLiteral("mnuDBClear"), up},
                {QStringLiteral("mnuDBExit"), true}};
    if (menu == QLatin1String("&Copy") || menu == QLatin1String("De&sign") || menu == QLatin1String("&Records"))
        return allOf(menu, up);
    if (menu == QLatin1String("&Login"))
        return allOf(menu, s.backgroundUp);
    if (menu == QLatin1String("&Edit")) {
        // With no node selected, the Edit entries are left as they were.
        if (s.selectedKind.isEmpty())
            return {};
        QHash<QString, bool> states = allOf(menu, up);
        if (isQueryKind(s.selectedKind))
            states[QStringLiteral("mnuEditRestart")] = false;
        return states;
    }
    // The popup follows only whether a database is open, not which panel is showing.
    if (menu.isEmpty()) {
        QHash<QString, bool> states = allOf(menu, s.open);
        if (isQueryKind(s.selectedKind)) {
            states[QStringLiteral("mnuPopRestart")] = false;
            states[QStringLiteral("mnuPopBrowse")] = false;
        }
        return states;
    }
    return {};
}

} // namespace dbutil
