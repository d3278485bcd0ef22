#pragma once

#include <QString>
#include <QStringList>

namespace query {

// The two fields the unmatched rows are paired on: a field of the first source and one of the second.
// Kept as four names, never cut back out of the label, so a name holding "=" stays whole.
struct UnmatchedPairing {
    QString firstSource;
    QString firstField;
    QString secondSource;
    QString secondField;
};

// "[T1].[F1] = [T2].[F2]", as the pairing label shows it and the join reads it.
QString pairingText(const UnmatchedPairing &pairing);

// The rows of the first source, with the result fields, that have no row of the second source on the
// pairing. Empty when no result field is given: such a text lists nothing and is never saved.
QString unmatchedSql(const UnmatchedPairing &pairing, const QStringList &resultFields);

// The saved query's name: first + " without matching " + second.
QString unmatchedQueryName(const QString &firstSource, const QString &secondSource);

// The second source list: every source but the one chosen first, in their order.
QStringList secondSources(const QStringList &sources, int chosenRow);

} // namespace query
