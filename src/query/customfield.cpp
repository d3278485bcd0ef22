#include "customfield.h"

#include "criterion.h"

namespace query {

CustomField customField(const QString &expression, const QString &fieldName, SortType sort)
{
    CustomField field;
    field.entry = expression + QLatin1String(" AS [") + fieldName + QLatin1Char(']');
    // A literal holding WHERE makes no criterion, so the whole expression sorts.
    field.sortExpression = isCriterion(expression) ? criterionLeftSide(expression) : expression;
    switch (sort) {
    case SortType::Ascending:
        field.sortEntry = field.sortExpression + QLatin1String(" ASC");
        break;
    case SortType::Descending:
        field.sortEntry = field.sortExpression + QLatin1String(" DESC");
        break;
    case SortType::None:
        field.sortEntry = QStringLiteral("NONE");
        break;
    }
    return field;
}

} // namespace query
