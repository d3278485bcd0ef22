// Column types guessed from every value of a file another program wrote.
#include <formats/typeguess.h>

#include <QDateTime>

#include <gtest/gtest.h>

namespace {

using db::FieldType;
using db::formats::TypeGuess;

TEST(TypeGuess, TextValuesByTheirLook)
{
    struct Case {
        QStringList values;
        FieldType expected;
    };
    const Case cases[] = {
        {{"1", "-20", " 300 "}, FieldType::Long},
        {{"1", "2.5"}, FieldType::Double},
        {{"1", "9999999999"}, FieldType::Double},
        {{"07102", "10001"}, FieldType::Text},       // ZIP codes keep their zero
        {{"0", "0.5", "-0.25"}, FieldType::Double},
        {{"-012"}, FieldType::Text},
        {{"1/2/2003", "2004-05-06 07:08:09"}, FieldType::Date},
        {{"12", "1/2/2003"}, FieldType::Text},      // mixed
        {{"12", "", "  ", "13"}, FieldType::Long},  // empty values say nothing
        {{"", ""}, FieldType::Text},
        {{"true", "false"}, FieldType::Text},
        {{QString(300, 'x')}, FieldType::Memo},
    };
    for (const Case &c : cases) {
        TypeGuess guess;
        for (const QString &v : c.values)
            guess.seeText(v);
        EXPECT_EQ(guess.column("c").type, c.expected) << c.values.join('|').toStdString();
    }
}

TEST(TypeGuess, TypedCellsByTheirType)
{
    struct Case {
        QVariantList values;
        FieldType expected;
    };
    // Doubles with whole values give Long. The Null in the Boolean case is ignored. Mixing a
    // Boolean with a number, or a number with text, falls back to Text.
    const Case cases[] = {
        {{3.0, 4.0}, FieldType::Long},
        {{3.0, 4.5}, FieldType::Double},
        {{3.0, 5e10}, FieldType::Double},
        {{true, false, QVariant()}, FieldType::Boolean},
        {{QDateTime(QDate(2001, 2, 3), QTime(0, 0))}, FieldType::Date},
        {{QString("123"), QString("456")}, FieldType::Text}, // a text cell is text
        {{3.0, QString("x")}, FieldType::Text},
        {{true, 1.0}, FieldType::Text},
    };
    for (const Case &c : cases) {
        TypeGuess guess;
        for (const QVariant &v : c.values)
            guess.seeValue(v);
        EXPECT_EQ(guess.column("c").type, c.expected);
    }
}

TEST(TypeGuess, TextIntoTheGuessedType)
{
    // Spaces around a number are trimmed before conversion.
    EXPECT_EQ(TypeGuess::fromText(" 42 ", FieldType::Long), QVariant(42));
    EXPECT_EQ(TypeGuess::fromText("2.5", FieldType::Double), QVariant(2.5));
    // 1/2/2003 is read month first, as January 2.
    EXPECT_EQ(TypeGuess::fromText("1/2/2003", FieldType::Date).toDateTime().date(), QDate(2003, 1, 2));
    EXPECT_EQ(TypeGuess::fromText("07102", FieldType::Text), QVariant(QString("07102")));
    // Blank text becomes Null whatever the target type.
    EXPECT_TRUE(TypeGuess::fromText("  ", FieldType::Long).isNull());
}

} // namespace
