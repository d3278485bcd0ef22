#include "keypad.h"

#include "criterion.h"

#include <algorithm>

namespace query {

namespace {

using enum KeypadKey::Action;

const QString NoExpression = QStringLiteral("You must have an exspresion before the equal sign!");
const QString CriterionStart = QStringLiteral("WHERE ");

const KeypadKey Keys[] = {
    {0, "+", "+", false, 1},
    {1, "-", "-", false, 1},
    {2, "/", "/", false, 1},
    {11, "*", "*", false, 1},
    {12, "(", "(", false, 1},
    {13, ")", ")", false, 1},
    {3, "<", "<", true, 1},
    {4, ">", ">", true, 1},
    {5, "<>", "<>", true, 2},
    {6, "=", "=", true, 1, InsertAfterExpression},
    {7, "AND", " AND ", true, 5},
    {8, "OR", " OR ", true, 4},
    {9, "NOT", " NOT ", true, 5},
    {10, "LIKE", " LIKE ", true, 6},
    {14, "LEFT$", "LEFT$(,)", false, 6},
    {15, "RIGHT$", "RIGHT$(,)", false, 7},
    {16, "MID$", "MID$(,,)", false, 5},
    {17, "STR", "STR()", false, 4},
    {20, "VAL", "VAL()", false, 4},
    {18, "\"", "''", false, 1},
    {21, "Clear", "", false, 0, Clear},
};

} // namespace

std::span<const KeypadKey> keypadKeys()
{
    return Keys;
}

const KeypadKey *keypadKey(int index)
{
    const auto found = std::ranges::find(Keys, index, &KeypadKey::index);
    return found == std::end(Keys) ? nullptr : &*found;
}

KeypadOutcome pressKey(const ExpressionEdit &edit, const KeypadKey &key)
{
    if (key.action == Clear)
        return {ExpressionEdit{}, true, {}};
    if (key.action == InsertAfterExpression && edit.text.isEmpty())
        return {edit, false, NoExpression};

    ExpressionEdit before = edit;
    if (key.makesCriterion && !isCriterion(before.text)) {
        before.text.prepend(CriterionStart);
        before.selectionStart = std::clamp<qsizetype>(before.selectionStart, 0, edit.text.size())
                                + CriterionStart.size();
    }
    return {insertText(before, QString::fromLatin1(key.text), key.caretOffset), false, {}};
}

} // namespace query
