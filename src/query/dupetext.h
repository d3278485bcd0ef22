#pragma once

#include <QString>
#include <QStringList>

namespace query {

// The most fields whose values together make a row a duplicate.
constexpr int MaxDuplicateFields = 10;

// The saved query the dupe finder writes for a source.
QString dupeQueryName(const QString &source);

// The rows of source whose duplicate fields (at least one) repeat, showing those fields and then the
// additional ones, ordered by the duplicate fields. Names go between brackets as they are.
QString dupeQueryText(const QString &source, const QStringList &duplicateFields,
                      const QStringList &additionalFields);

// The two lists of additional fields.
struct AdditionalFieldLists {
    QStringList offered; // "Additional Fields"
    QStringList chosen;  // "Additional Query Fields", in the user's order
};

// The additional field lists following the current choice of duplicate fields, however often the user went
// back and forth: a duplicate field leaves both lists, an available field listed in neither is offered at
// the end, and the chosen ones keep their order.
AdditionalFieldLists followDuplicateChoice(const AdditionalFieldLists &lists, const QStringList &availableFields,
                                           const QStringList &duplicateFields);

} // namespace query
