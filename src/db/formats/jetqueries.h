#pragma once

#include <QList>
#include <QString>

namespace db::formats {

// One row of the classic engine's query catalogue (MSysQueries): each row holds one part of a saved
// query (its kind, a table, a column, a join, a condition ...), named by attribute.
struct JetQueryRow {
    int attribute = 0;
    QString name1;
    QString name2;
    QString expression;
    int flag = 0;
};

// The SQL text of a saved query rebuilt from its rows, in their stored order. Empty where the rows cannot
// be rebuilt faithfully: action, data-definition and pass-through queries, tables of another file, a join
// naming a table the query does not list.
QString jetQuerySql(const QList<JetQueryRow> &rows);

} // namespace db::formats
