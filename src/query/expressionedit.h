#pragma once

#include <QString>
#include <QVariant>

namespace query {

// The calculated field dialog's expression box as plain text: its text and selection (the caret when
// nothing is selected).
struct ExpressionEdit {
    QString text;
    qsizetype selectionStart = 0;
    qsizetype selectionLength = 0;

    bool operator==(const ExpressionEdit &) const = default;
};

// The text put in place of the selection, the caret placed caretOffset characters into it (after it
// when caretOffset is negative). Positions beyond the text are taken at its end.
ExpressionEdit insertText(const ExpressionEdit &edit, const QString &inserted, qsizetype caretOffset = -1);

// A field as the designer's lists name it: "[table].[field]".
QString fieldReference(const QString &table, const QString &field);

// A value picked from a field's values, as it goes into the expression at the selection: inside a quoted
// constant (as between the quote key's quotes) its text with that constant's quote mark doubled; elsewhere
// a number as it stands and anything else as a quoted text literal.
QString pickedValueText(const ExpressionEdit &edit, const QVariant &value);

} // namespace query
