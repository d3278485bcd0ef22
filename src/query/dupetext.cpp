#include "dupetext.h"

namespace query {

namespace {

QString column(const QString &table, const QString &field)
{
    return QStringLiteral("[%1].[%2]").arg(table, field);
}

QStringList columns(const QString &table, const QStringList &fields)
{
    QStringList named;
    for (const QString &field : fields)
        named << column(table, field);
    return named;
}

QStringList bracketed(const QStringList &fields)
{
    QStringList named;
    for (const QString &field : fields)
        named << QStringLiteral("[%1]").arg(field);
    return named;
}

QStringList without(QStringList list, const QStringList &leaving)
{
    list.removeIf([&](const QString &entry) { return leaving.contains(entry); });
    return list;
}

} // namespace

QString dupeQueryName(const QString &source)
{
    return source + QStringLiteral(" Dupes");
}

QString dupeQueryText(const QString &source, const QStringList &duplicateFields,
                      const QStringList &additionalFields)
{
    Q_ASSERT(!duplicateFields.isEmpty());
    const QString &first = duplicateFields.first();
    const QString comma = QStringLiteral(", ");

    QStringList matches;
    for (const QString &field : duplicateFields)
        matches << QStringLiteral("[%1]=%2").arg(field, column(source, field));

    const QString select = QStringLiteral("SELECT ") + columns(source, duplicateFields + additionalFields).join(comma);
    const QString from = QStringLiteral("FROM [%1]").arg(source);
    // The strings are joined, never formatted into one another: a name holding "%1" stays as it is.
    const QString where = QStringLiteral("WHERE (((") + column(source, first) + QStringLiteral(") IN (SELECT [")
                          + first + QStringLiteral("] FROM [") + source + QStringLiteral("] AS Tmp GROUP BY ")
                          + bracketed(duplicateFields).join(comma) + QStringLiteral(" HAVING Count(*)>1  AND ")
                          + matches.join(QStringLiteral(" AND ")) + QStringLiteral(")))");
    const QString order = QStringLiteral("ORDER BY ") + columns(source, duplicateFields).join(comma);
    return select + QLatin1Char(' ') + from + QLatin1Char(' ') + where + QLatin1Char(' ') + order + QLatin1Char(';');
}

AdditionalFieldLists followDuplicateChoice(const AdditionalFieldLists &lists, const QStringList &availableFields,
                                           const QStringList &duplicateFields)
{
    AdditionalFieldLists followed{without(lists.offered, duplicateFields), without(lists.chosen, duplicateFields)};
    for (const QString &field : availableFields) {
        if (!followed.offered.contains(field) && !followed.chosen.contains(field))
            followed.offered << field;
    }
    return followed;
}

} // namespace query
