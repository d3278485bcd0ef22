#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace query {

// One entry of a designer list with its check mark.
struct CheckedEntry {
    QString text;
    bool ticked = false;
};

// The designer's lists as the assembly reads them, each in list order.
struct DesignerLists {
    QList<CheckedEntry> tables;    // names of tables and saved queries
    QList<CheckedEntry> fields;    // "[T].*" or "[T].[F]"
    QList<CheckedEntry> relations; // "[T1] INNER JOIN [T2] ON [T1].[F1] = [T2].[F2]" (or LEFT / RIGHT)
    QList<CheckedEntry> custom;    // expression + " AS [name]"; a criterion starts with "WHERE"
    QStringList sorts;             // one per custom entry: expression + " ASC" / " DESC", or "NONE"
};

// The designer's SELECT text: calculated columns and criteria first, then the ticked fields not named yet;
// plain tables in front of the joins, latest first; the sort entries of every custom entry, ticked or not.
// Opens nothing.
QString assembleDesignerSql(const DesignerLists &lists);

// Where "[" + table + "] " stands as a table in a FROM text (never as a field of an ON condition, which
// follows a "."), -1 when nowhere.
qsizetype tableIndexInFrom(const QString &from, const QString &bracketedTable);

} // namespace query
