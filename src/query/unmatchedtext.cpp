#include "unmatchedtext.h"

namespace query {

namespace {

QString column(const QString &source, const QString &field)
{
    return QLatin1Char('[') + source + QStringLiteral("].[") + field + QLatin1Char(']');
}

} // namespace

QString pairingText(const UnmatchedPairing &pairing)
{
    return column(pairing.firstSource, pairing.firstField) + QStringLiteral(" = ") +
           column(pairing.secondSource, pairing.secondField);
}

QString unmatchedSql(const UnmatchedPairing &pairing, const QStringList &resultFields)
{
    if (resultFields.isEmpty())
        return {};
    QStringList selected;
    for (const QString &field : resultFields)
        selected << column(pairing.firstSource, field);
    return QStringLiteral("SELECT ") + selected.join(QStringLiteral(", ")) + QStringLiteral(" FROM [") +
           pairing.firstSource + QStringLiteral("] LEFT JOIN [") + pairing.secondSource + QStringLiteral("] ON ") +
           pairingText(pairing) + QStringLiteral(" WHERE (((") + column(pairing.secondSource, pairing.secondField) +
           QStringLiteral(") IS NULL));");
}

QString unmatchedQueryName(const QString &firstSource, const QString &secondSource)
{
    return firstSource + QStringLiteral(" without matching ") + secondSource;
}

QStringList secondSources(const QStringList &sources, int chosenRow)
{
    QStringList others = sources;
    if (chosenRow >= 0 && chosenRow < others.size())
        others.removeAt(chosenRow);
    return others;
}

} // namespace query
