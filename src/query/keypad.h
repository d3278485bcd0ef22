#pragma once

#include "expressionedit.h"

#include <QString>

#include <span>

namespace query {

// One key of the calculated field dialog's keypad, the button Command2(index).
struct KeypadKey {
    enum Action {
        Insert,                // the text at the selection
        InsertAfterExpression, // the same, refused on an empty expression
        Clear,                 // empties the expression and the field name
    };

    int index;
    const char *caption;
    const char *text;
    bool makesCriterion; // "WHERE " goes in front of an expression that is not yet a criterion
    int caretOffset;     // where the caret lands, counted from the start of the text
    Action action = Insert;
};

// The keys in the order the pad shows them, left to right and top to bottom.
std::span<const KeypadKey> keypadKeys();
// The key of the index, nullptr for none.
const KeypadKey *keypadKey(int index);

struct KeypadOutcome {
    ExpressionEdit edit;
    bool clearsFieldName = false;
    QString refusal; // when not empty, nothing changed: the user hears a beep and reads this
};

// What pressing the key does to the expression.
KeypadOutcome pressKey(const ExpressionEdit &edit, const KeypadKey &key);

} // namespace query
