#pragma once

#include <QString>

#include <array>

namespace query {

// The join dialog's kinds, Option1(0) to Option1(2).
enum class JoinKind { Inner, Left, Right };

// One field of one table, as the join dialog's lists choose them.
struct JoinSide {
    QString table;
    QString field;
};

// "[" + Table1 + "] LEFT JOIN [" + Table2 + "] ON [" + Table1 + "].[" + Field1 + "] = [" + Table2 + "].["
// + Field2 + "]", with INNER or RIGHT for the other kinds.
QString joinText(const JoinSide &left, const JoinSide &right, JoinKind kind);

// True when the relation already names both fields, so that the join is listed.
bool joinListed(const QString &relation, const JoinSide &left, const JoinSide &right);

// The three options' captions for the two tables.
std::array<QString, 3> joinKindCaptions(const QString &table1, const QString &table2);

} // namespace query
