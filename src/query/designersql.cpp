#include "designersql.h"

#include "criterion.h"

namespace query {

namespace {

const QString AsPart = QStringLiteral(" AS [");
constexpr qsizetype ConditionStart = 6; // after "WHERE "

// Where needle last stands outside quotes and brackets, -1 when nowhere. A place is outside when a mark put
// there would be found outside, which depends only on the text before it.
qsizetype lastIndexOutsideQuotes(const QString &text, const QString &needle)
{
    const QString mark(QChar(0xFFFF));
    for (qsizetype at = text.lastIndexOf(needle); at >= 0; at = at > 0 ? text.lastIndexOf(needle, at - 1) : -1) {
        if (indexOutsideQuotes(text.left(at) + mark, mark) == at)
            return at;
    }
    return -1;
}

void appendTo(QString &piece, const QString &first, const QString &separator, const QString &text)
{
    piece += piece.isEmpty() ? first + text : separator + text;
}

QString orderPiece(const QStringList &sorts)
{
    QString order;
    for (const QString &sort : sorts) {
        if (sort != QLatin1String("NONE"))
            appendTo(order, QStringLiteral(" ORDER BY "), QStringLiteral(", "), sort);
    }
    return order;
}

// A criterion gives its left side as a column named by its AS part, and its condition.
void addCriterion(const QString &entry, QString &select, QString &where)
{
    qsizetype as = lastIndexOutsideQuotes(entry, AsPart);
    if (as < 0)
        as = entry.size();
    const QString condition = entry.mid(ConditionStart, as - ConditionStart);
    const QString column = criterionLeftSide(entry.left(as)) + entry.mid(as);
    appendTo(select, QStringLiteral("SELECT "), QStringLiteral(", "), column);
    where += where.isEmpty() ? QStringLiteral(" WHERE ((") + condition + QLatin1Char(')')
                             : QStringLiteral(" AND (") + condition + QLatin1Char(')');
}

// A join from a table already in the FROM text nests around that table where it stands; one from
// elsewhere stands beside the others, separated by a comma.
void addRelation(const QString &relation, QString &from)
{
    const qsizetype close = relation.indexOf(QLatin1Char(']'));
    const QString left = relation.left(close + 1);
    const QString nested = QLatin1Char('(') + relation + QLatin1Char(')');
    const qsizetype at = close < 0 ? -1 : tableIndexInFrom(from, left);
    if (at >= 0)
        from.replace(at, left.size(), nested);
    else
        appendTo(from, QString(), QStringLiteral(", "), nested);
}

} // namespace

qsizetype tableIndexInFrom(const QString &from, const QString &bracketedTable)
{
    const QString key = bracketedTable + QLatin1Char(' ');
    for (qsizetype at = from.indexOf(key); at >= 0; at = from.indexOf(key, at + 1)) {
        if (at == 0 || from[at - 1] != QLatin1Char('.'))
            return at;
    }
    return -1;
}

QString assembleDesignerSql(const DesignerLists &lists)
{
    QString select, from, where;
    for (const CheckedEntry &entry : lists.custom) {
        if (!entry.ticked)
            continue;
        if (isCriterion(entry.text))
            addCriterion(entry.text, select, where);
        else
            appendTo(select, QStringLiteral("SELECT "), QStringLiteral(","), entry.text);
    }
    if (!where.isEmpty())
        where += QLatin1Char(')');

    for (const CheckedEntry &field : lists.fields) {
        if (field.ticked && !select.contains(field.text))
            appendTo(select, QStringLiteral("SELECT "), QStringLiteral(", "), field.text);
    }

    for (const CheckedEntry &relation : lists.relations) {
        if (relation.ticked)
            addRelation(relation.text, from);
    }
    for (const CheckedEntry &table : lists.tables) {
        const QString bracketed = QLatin1Char('[') + table.text + QLatin1Char(']');
        if (!table.ticked || tableIndexInFrom(from, bracketed) >= 0)
            continue;
        from = from.isEmpty() ? bracketed + QLatin1Char(' ') : bracketed + QStringLiteral(" ,") + from;
    }
    if (!from.isEmpty())
        from.prepend(QStringLiteral(" FROM "));

    return select + from + where + orderPiece(lists.sorts) + QLatin1Char(';');
}

} // namespace query
