#include "jointext.h"

#include "expressionedit.h"

namespace query {

namespace {

const char *const KindTexts[] = {"] INNER JOIN [", "] LEFT JOIN [", "] RIGHT JOIN ["};

QString reference(const JoinSide &side)
{
    return fieldReference(side.table, side.field);
}

} // namespace

QString joinText(const JoinSide &left, const JoinSide &right, JoinKind kind)
{
    return QLatin1Char('[') + left.table + QLatin1String(KindTexts[int(kind)]) + right.table
           + QLatin1String("] ON ") + reference(left) + QLatin1String(" = ") + reference(right);
}

bool joinListed(const QString &relation, const JoinSide &left, const JoinSide &right)
{
    return relation.contains(reference(left)) && relation.contains(reference(right));
}

std::array<QString, 3> joinKindCaptions(const QString &table1, const QString &table2)
{
    const QString allFromFirst =
        QStringLiteral("Include all the records from [%1] and only those that match from [%2].");
    return {
        QStringLiteral("Include only those records where the value is equal in both tables."),
        allFromFirst.arg(table1, table2),
        allFromFirst.arg(table2, table1),
    };
}

} // namespace query
