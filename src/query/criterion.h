#pragma once

#include <QString>

namespace query {

// A designer expression is a criterion when it starts with "WHERE"; what follows "WHERE " is its condition.
bool isCriterion(const QString &expression);

// The left side of a criterion's comparison, from after "WHERE " up to its operator, blanks kept: the first
// "=", else "<>", else "<", else ">", counted outside quotes and brackets; "<=" and ">=" stop before their
// "<" or ">". Without any of them, the text before the first " LIKE ", " NOT ", " IN ", " IS " or
// " BETWEEN " (any case), else the whole condition. criterion holds no " AS [" part.
QString criterionLeftSide(const QString &criterion);

// Where needle first stands in text outside 'quotes', "quotes" and [brackets], -1 when nowhere; letters
// compare in any case when caseSensitivity says so.
qsizetype indexOutsideQuotes(const QString &text, const QString &needle,
                             Qt::CaseSensitivity caseSensitivity = Qt::CaseSensitive);

} // namespace query
