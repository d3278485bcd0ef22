/*
 * Builds the utility's single help message from a fixed list of lines. The lines describe each
 * menu and the popup available in the Hierarchy frame.
 */
#include "dbutilhelp.h"

#include <QStringList>

namespace dbutil {

QString helpText()
{
    // Each entry becomes exactly one line of the message; empty entries become blank lines.
    static const char *const Lines[] = {
        "HELP",
        "",
        "\"Database\" menu:",
        "      (i) To open an existing DB for various processes; (ii) To copy selected tables from the",
        "      currently opened DB to a new DB, with or without index &/or data;  (iii) To create an",
        "      MS Access DB shell; and (iv) To repair a DB; etc.",
        "",
        "\"Copy\" memu:",
        "      To copy individually selected tables to the currently opened DB",
        "",
        "\"Design\" memu:",
        "      To build a new table with specific field and index property settings, to add/remove",
        "      fields and indexes to/from an existing table, to add/revise/delete queries, or to print",
        "      a table structure.",
        "",
        "\"Edit\" memu:",
        "      To rename or delete tables, fields, indexs and queries (or delete relations), directly on",
        "      displayed nodes.  You may also re-start an Auto Increment field.",
        "",
        "\"Record\" memu:",
        "      To browse/find records in a table, or to copy records from a table/field to another.",
        "",
        "Popup menus:",
        "      For some submenus, a popup is available -- right click the mouse inside the Hierarchy",
        "      frame when it is visible.",
        "",
    };
    QString text;
    // Every line gets its own newline, so the trailing empty entry leaves the text ending in a
    // blank line. The text is rebuilt on each call, but the table itself is a static array of
    // literals.
    for (const char *line : Lines)
        text += QLatin1String(line) + QLatin1Char('\n');
    return text;
}

} // namespace dbutil
