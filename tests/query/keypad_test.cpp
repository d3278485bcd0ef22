// The calculated field dialog's keypad, picked values and OK entries, without a window.
#include "customfield.h"
#include "expressionedit.h"
#include "keypad.h"

#include <QVariant>

#include <gtest/gtest.h>

using namespace query;

namespace {

// An expression with its caret marked "|", or its selection between "{" and "}".
ExpressionEdit marked(const QString &text)
{
    ExpressionEdit edit;
    edit.text = text;
    if (const qsizetype caret = text.indexOf(u'|'); caret >= 0) {
        edit.text.remove(caret, 1);
        edit.selectionStart = caret;
    } else if (const qsizetype open = text.indexOf(u'{'); open >= 0) {
        const qsizetype close = text.indexOf(u'}');
        edit.text.remove(close, 1).remove(open, 1);
        edit.selectionStart = open;
        edit.selectionLength = close - open - 1;
    }
    return edit;
}

QString showCaret(const ExpressionEdit &edit)
{
    EXPECT_EQ(edit.selectionLength, 0);
    QString text = edit.text;
    return text.insert(edit.selectionStart, u'|');
}

KeypadOutcome press(const char *expression, int index)
{
    const KeypadKey *key = keypadKey(index);
    EXPECT_NE(key, nullptr) << index;
    return key ? pressKey(marked(QString::fromUtf8(expression)), *key) : KeypadOutcome{};
}

} // namespace

TEST(Keypad, KeysAndCaptions)
{
    const struct {
        int index;
        const char *caption;
    } expected[] = {
        {0, "+"},      {1, "-"},      {2, "/"},     {3, "<"},    {4, ">"},   {5, "<>"},  {6, "="},
        {7, "AND"},    {8, "OR"},     {9, "NOT"},   {10, "LIKE"}, {11, "*"}, {12, "("},  {13, ")"},
        {14, "LEFT$"}, {15, "RIGHT$"}, {16, "MID$"}, {17, "STR"}, {18, "\""}, {20, "VAL"}, {21, "Clear"},
    };
    EXPECT_EQ(keypadKeys().size(), std::size(expected));
    for (const auto &e : expected) {
        const KeypadKey *key = keypadKey(e.index);
        ASSERT_NE(key, nullptr) << e.index;
        EXPECT_STREQ(key->caption, e.caption) << e.index;
    }
    EXPECT_EQ(keypadKey(19), nullptr);
    EXPECT_EQ(keypadKey(22), nullptr);
}

TEST(Keypad, EachKeyAtTheCaret)
{
    struct Case {
        const char *before; // "|" caret, "{...}" selection
        int key;
        const char *after;
    };
    const Case cases[] = {
        // Arithmetic and brackets go in where the caret stands.
        {"[a]|", 0, "[a]+|"},
        {"[a]|", 1, "[a]-|"},
        {"[a]|", 2, "[a]/|"},
        {"[a]|", 11, "[a]*|"},
        {"|[a]", 12, "(|[a]"},
        {"([a]|", 13, "([a])|"},
        {"[a]|[b]", 0, "[a]+|[b]"},
        {"{[a]}", 0, "+|"},
        // Comparisons and logic make a criterion first.
        {"|", 3, "WHERE <|"},
        {"|", 4, "WHERE >|"},
        {"[a]|", 5, "WHERE [a]<>|"},
        {"[phonebook].[s]|", 6, "WHERE [phonebook].[s]=|"},
        {"WHERE [a]=1|", 7, "WHERE [a]=1 AND |"},
        {"WHERE [a]=1|", 8, "WHERE [a]=1 OR |"},
        {"[a]|", 9, "WHERE [a] NOT |"},
        {"[a]|", 10, "WHERE [a] LIKE |"},
        {"|[a]", 3, "WHERE <|[a]"},
        {"[a] {x}", 4, "WHERE [a] >|"},
        {"where [a]|", 6, "WHERE where [a]=|"}, // only "WHERE" in capitals makes a criterion
        {"WHERE [a]|", 6, "WHERE [a]=|"},
        // Functions leave the caret at their first argument.
        {"|", 14, "LEFT$(|,)"},
        {"|", 15, "RIGHT$(|,)"},
        {"|", 16, "MID$(|,,)"},
        {"|", 17, "STR(|)"},
        {"|", 20, "VAL(|)"},
        {"[a]+|", 14, "[a]+LEFT$(|,)"},
        // The quote key puts the caret between its quotes.
        {"WHERE [phonebook].[s]=|", 18, "WHERE [phonebook].[s]='|'"},
        {"{[a]}", 18, "'|'"},
        // Clear empties everything, wherever the caret stood.
        {"WHERE [a]=1|", 21, "|"},
        {"{WHERE} [a]", 21, "|"},
        {"|", 21, "|"},
    };
    for (const Case &c : cases) {
        const KeypadOutcome outcome = press(c.before, c.key);
        EXPECT_TRUE(outcome.refusal.isEmpty()) << c.before << " key " << c.key;
        EXPECT_EQ(showCaret(outcome.edit), QString::fromUtf8(c.after)) << c.before << " key " << c.key;
        EXPECT_EQ(outcome.clearsFieldName, c.key == 21) << c.key;
    }
}

TEST(Keypad, EqualsNeedsAnExpression)
{
    const KeypadOutcome refused = press("|", 6);
    EXPECT_EQ(refused.refusal, "You must have an exspresion before the equal sign!");
    EXPECT_EQ(refused.edit, ExpressionEdit{});
    EXPECT_FALSE(refused.clearsFieldName);

    // A blank is an expression; other comparisons never need one.
    EXPECT_EQ(showCaret(press(" |", 6).edit), "WHERE  =|");
    EXPECT_TRUE(press("|", 5).refusal.isEmpty());
}

TEST(Keypad, CaretBeyondTheTextGoesAtItsEnd)
{
    ExpressionEdit edit{QStringLiteral("[a]"), 10, 4};
    EXPECT_EQ(showCaret(pressKey(edit, *keypadKey(0)).edit), "[a]+|");
    EXPECT_EQ(showCaret(pressKey(edit, *keypadKey(6)).edit), "WHERE [a]=|");
}

TEST(ExpressionEdit, FieldReferenceReplacesTheSelection)
{
    const QString reference = fieldReference("phone book", "last name");
    EXPECT_EQ(reference, "[phone book].[last name]");
    EXPECT_EQ(showCaret(insertText(marked("WHERE {x}=1"), reference)), "WHERE [phone book].[last name]|=1");
}

TEST(ExpressionEdit, PickedValueIsALiteral)
{
    struct Case {
        const char *expression;
        QVariant value;
        const char *text;
    };
    const Case cases[] = {
        // Between the quote key's quotes: the value, its quotes doubled.
        {"WHERE [s]='|'", QStringLiteral("CA"), "CA"},
        {"WHERE [c]='|'", QStringLiteral("O'Fallon"), "O''Fallon"},
        {"WHERE [c]='O|'", QStringLiteral("'x"), "''x"},
        {"WHERE [n]='|'", 12, "12"},
        {"WHERE [c]=\"|\"", QStringLiteral("say \"hi\" o'k"), "say \"\"hi\"\" o'k"},
        // Elsewhere: text quoted, numbers as they stand.
        {"WHERE [s]=|", QStringLiteral("CA"), "'CA'"},
        {"WHERE [c]=|", QStringLiteral("O'Fallon"), "'O''Fallon'"},
        {"WHERE [z]=|", QStringLiteral("07102"), "'07102'"},
        {"WHERE [n]=|", 12, "12"},
        {"WHERE [n]=|", qlonglong(5000000000), "5000000000"},
        {"WHERE [n]=|", 2.5, "2.5"},
        {"WHERE ['s]='x' AND [c]=|", QStringLiteral("a"), "'a'"},
        {"WHERE [it's]=|", QStringLiteral("a"), "'a'"}, // a quote inside a name opens no constant
        {"WHERE [x|]", QStringLiteral("a"), "'a'"},
    };
    for (const Case &c : cases) {
        const ExpressionEdit edit = marked(QString::fromUtf8(c.expression));
        EXPECT_EQ(pickedValueText(edit, c.value), QString::fromUtf8(c.text)) << c.expression;
    }
}

TEST(ExpressionEdit, PickingIntoTheQuotesLeavesTheCaretBeforeTheClosingOne)
{
    ExpressionEdit edit = marked("[phonebook].[s]|");
    edit = pressKey(edit, *keypadKey(6)).edit;
    edit = pressKey(edit, *keypadKey(18)).edit;
    edit = insertText(edit, pickedValueText(edit, QStringLiteral("CA")));
    EXPECT_EQ(showCaret(edit), "WHERE [phonebook].[s]='CA|'");
}

TEST(CustomField, EntryAndSortEntry)
{
    struct Case {
        const char *expression;
        const char *name;
        SortType sort;
        const char *entry;
        const char *sortEntry;
        const char *sortExpression;
    };
    const Case cases[] = {
        {"WHERE [phonebook].[s]='CA'", "State", SortType::Ascending, "WHERE [phonebook].[s]='CA' AS [State]",
         "[phonebook].[s] ASC", "[phonebook].[s]"},
        {"[phonebook].[ln]+' '+[phonebook].[fn]", "Name", SortType::Descending,
         "[phonebook].[ln]+' '+[phonebook].[fn] AS [Name]", "[phonebook].[ln]+' '+[phonebook].[fn] DESC",
         "[phonebook].[ln]+' '+[phonebook].[fn]"},
        {"[a]*2", "Twice", SortType::None, "[a]*2 AS [Twice]", "NONE", "[a]*2"},
        {"WHERE [a] = 1", "A", SortType::Descending, "WHERE [a] = 1 AS [A]", "[a]  DESC", "[a] "},
        {"WHERE [a]>=1", "A", SortType::Ascending, "WHERE [a]>=1 AS [A]", "[a] ASC", "[a]"},
        {"WHERE [c] LIKE 'N*'", "C", SortType::Ascending, "WHERE [c] LIKE 'N*' AS [C]", "[c] ASC", "[c]"},
        // A text holding WHERE is no criterion: the whole expression sorts.
        {"[a]+' WHERE x=1'", "W", SortType::Ascending, "[a]+' WHERE x=1' AS [W]", "[a]+' WHERE x=1' ASC",
         "[a]+' WHERE x=1'"},
        {"", "Empty", SortType::Ascending, " AS [Empty]", " ASC", ""},
    };
    for (const Case &c : cases) {
        const CustomField field =
            customField(QString::fromUtf8(c.expression), QString::fromUtf8(c.name), c.sort);
        EXPECT_EQ(field.entry, QString::fromUtf8(c.entry)) << c.expression;
        EXPECT_EQ(field.sortEntry, QString::fromUtf8(c.sortEntry)) << c.expression;
        EXPECT_EQ(field.sortExpression, QString::fromUtf8(c.sortExpression)) << c.expression;
    }
}
