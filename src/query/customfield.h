#pragma once

#include <QString>

namespace query {

// The calculated field dialog's "Sort Type" options, Option1(0) to Option1(2).
enum class SortType { Ascending, Descending, None };

// What the dialog's OK hands the designer: the custom list's entry, the hidden sort list's entry, and the
// sort expression the field name box shows.
struct CustomField {
    QString entry;
    QString sortEntry;
    QString sortExpression;
};

// expression + " AS [" + field name + "]", sorted on the whole expression, or on a criterion's left side.
CustomField customField(const QString &expression, const QString &fieldName, SortType sort);

} // namespace query
