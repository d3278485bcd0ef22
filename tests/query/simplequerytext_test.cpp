// The simple query's SQL text: its fragments under every combination of tick boxes, the WHERE texts of
// the pickers, the make-table forms and the count caption.
#include <simplequerytext.h>

#include "defaultquery.h"

#include <gtest/gtest.h>

#include <initializer_list>

using query::Box;
using query::Boxes;
using query::PickerChoice;
using query::SimpleQueryText;

namespace {

const QString Join = QStringLiteral(" FROM phonebook INNER JOIN USA ON phonebook.z = USA.zip");

// The expected SELECT text for the final ticks, written out from the table of fragments.
QString expectedSql(const Boxes &b, bool nameBoxClicked, const QString &where = QString())
{
    if (b.allFields)
        return QStringLiteral("SELECT phonebook.*") + Join + where + QLatin1Char(';');
    QString name;
    if (!nameBoxClicked)
        name = "SELECT phonebook.ln AS [Last Name], [fn]+'  '+[mi]+'  '+[gs]+'  '+[sn] AS [First Name]";
    else if (!b.combineNames && b.separateSpouse)
        name = "SELECT phonebook.ln AS [Last Name], [fn]+'  '+[mi]+'  '+[gs] AS [First Name],[sn] AS [Spouse]";
    else if (!b.combineNames && b.noSpouse)
        name = "SELECT phonebook.ln AS [Last Name], [fn]+'  '+[mi]+'  '+[gs] AS [First Name]";
    else if (!b.combineNames)
        name = "SELECT phonebook.ln AS [Last Name], [fn]+'  '+[mi]+'  '+[gs]+' '+[sn] AS [First Name]";
    else if (b.separateSpouse)
        name = "SELECT phonebook.ln+' '+[fn]+'  '+[mi]+'  '+[gs] AS [Name], [sn] AS [Spouse]";
    else if (b.noSpouse)
        name = "SELECT phonebook.ln+' '+[fn]+'  '+[mi]+'  '+[gs] AS [Name]";
    else
        name = "SELECT phonebook.ln+' '+[fn]+'  '+[mi]+'  '+[gs]+'  '+[sn] AS [Name]";
    const QString address = b.separateAddress
                                ? QStringLiteral(", phonebook.[stnum], [stdir], [stnam], [ud], [un]")
                                : QStringLiteral(", phonebook.[stnum]+' '+[stdir]+' '+[stnam]+' '+[ud]+' '+[un] AS Address");
    const QString phone = b.plainPhone ? QStringLiteral(", [ac]+[p] AS Phone")
                                       : QStringLiteral(", '('+[ac]+') '+Left$([p],3)+'-'+Right$([p],4) AS Phone");
    const QString from = b.noCounty ? Join : QStringLiteral(", USA.county") + Join;
    return name + address + QStringLiteral(", phonebook.c AS City, phonebook.s AS State") +
           QStringLiteral(", [zip]+'-'+[phonebook].[z4] AS [Zip Code]") + phone + from + where + QLatin1Char(';');
}

// Ticks the boxes one after another as clicks do; returns the ticks the boxes show at the end.
Boxes tickInTurn(SimpleQueryText &text, std::initializer_list<Box> order)
{
    Boxes boxes;
    for (const Box box : order) {
        boxes[box] = !boxes[box];
        text.click(box, boxes);
    }
    return boxes;
}

} // namespace

TEST(SimpleQueryText, LoadGivesTheDefaultQuery)
{
    SimpleQueryText text;
    EXPECT_EQ(text.sql(), DefaultQuery);
    EXPECT_TRUE(text.where().isEmpty());
}

// Every set of ticks, each box ticked by a click in turn from Check1 to Check7.
TEST(SimpleQueryText, EveryCombinationOfTicks)
{
    const Box order[] = {Box::NoCounty, Box::CombineNames,   Box::PlainPhone, Box::SeparateAddress,
                         Box::NoSpouse, Box::SeparateSpouse, Box::AllFields};
    for (int mask = 0; mask < (1 << 7); ++mask) {
        SimpleQueryText text;
        Boxes boxes;
        bool nameBoxClicked = false;
        for (int i = 0; i < 7; ++i) {
            if (!(mask & (1 << i)))
                continue;
            boxes[order[i]] = true;
            text.click(order[i], boxes);
            nameBoxClicked = nameBoxClicked || order[i] == Box::CombineNames || order[i] == Box::NoSpouse ||
                             order[i] == Box::SeparateSpouse;
        }
        EXPECT_EQ(text.sql(), expectedSql(boxes, nameBoxClicked)) << "ticks " << mask;
    }
}

TEST(SimpleQueryText, UntickingEveryNameBoxLeavesOneBlankBeforeTheSpouse)
{
    SimpleQueryText text;
    tickInTurn(text, {Box::CombineNames, Box::CombineNames});
    EXPECT_EQ(text.name(),
              "SELECT phonebook.ln AS [Last Name], [fn]+'  '+[mi]+'  '+[gs]+' '+[sn] AS [First Name]");
    EXPECT_NE(text.sql(), DefaultQuery);
}

TEST(SimpleQueryText, LeavingTheSpouseOutUnticksTheSeparateSpouse)
{
    SimpleQueryText text;
    const Boxes boxes = tickInTurn(text, {Box::SeparateSpouse, Box::NoSpouse});
    EXPECT_TRUE(boxes.noSpouse);
    EXPECT_FALSE(boxes.separateSpouse);
    EXPECT_EQ(text.name(), "SELECT phonebook.ln AS [Last Name], [fn]+'  '+[mi]+'  '+[gs] AS [First Name]");
}

TEST(SimpleQueryText, SeparateSpouseWinsOverLeavingItOut)
{
    SimpleQueryText text;
    const Boxes boxes = tickInTurn(text, {Box::CombineNames, Box::NoSpouse, Box::SeparateSpouse});
    ASSERT_TRUE(boxes.noSpouse && boxes.separateSpouse);
    EXPECT_EQ(text.name(), "SELECT phonebook.ln+' '+[fn]+'  '+[mi]+'  '+[gs] AS [Name], [sn] AS [Spouse]");
}

TEST(SimpleQueryText, CombinedNamesWithoutSpouseAreOneColumn)
{
    SimpleQueryText text;
    tickInTurn(text, {Box::CombineNames, Box::NoSpouse});
    EXPECT_EQ(text.sql(), QStringLiteral("SELECT phonebook.ln+' '+[fn]+'  '+[mi]+'  '+[gs] AS [Name]") +
                              DefaultQuery.mid(DefaultQuery.indexOf(QStringLiteral(", phonebook.[stnum]"))));
}

TEST(SimpleQueryText, UntickingAllFieldsGoesBackToTheLoadTextsWhateverTheBoxesShow)
{
    SimpleQueryText text;
    Boxes boxes = tickInTurn(text, {Box::NoCounty, Box::CombineNames, Box::PlainPhone, Box::SeparateAddress,
                                    Box::NoSpouse, Box::AllFields});
    text.setWhere(QStringLiteral(" WHERE phonebook.s='NJ'"));
    boxes.allFields = false;
    text.click(Box::AllFields, boxes);
    EXPECT_EQ(text.sql(), DefaultQuery);
    EXPECT_TRUE(boxes.noCounty && boxes.combineNames && boxes.plainPhone && boxes.separateAddress && boxes.noSpouse);
}

TEST(SimpleQueryText, TickingAllFieldsEmptiesTheWhere)
{
    SimpleQueryText text;
    text.setWhere(QStringLiteral(" WHERE phonebook.s='NJ'"));
    tickInTurn(text, {Box::AllFields});
    EXPECT_EQ(text.sql(), "SELECT phonebook.* FROM phonebook INNER JOIN USA ON phonebook.z = USA.zip;");
}

TEST(SimpleQueryText, OtherBoxesKeepTheWhere)
{
    SimpleQueryText text;
    text.setWhere(QStringLiteral(" WHERE USA.zip='07102'"));
    const Boxes boxes = tickInTurn(text, {Box::NoCounty, Box::CombineNames});
    EXPECT_EQ(text.sql(), expectedSql(boxes, true, QStringLiteral(" WHERE USA.zip='07102'")));
}

TEST(SimpleQueryText, WhereTextsOfThePickers)
{
    const struct {
        PickerChoice choice;
        const char *where;
    } cases[] = {
        {{}, ""},
        {{"Essex", "", "", ""}, " WHERE USA.county='Essex'"},
        {{"Essex", "", "", "NJ"}, " WHERE USA.county='Essex' AND phonebook.s='NJ'"},
        {{"", "07102", "", ""}, " WHERE USA.zip='07102'"},
        {{"", "07102", "", "NJ"}, " WHERE USA.zip='07102' AND phonebook.s='NJ'"},
        {{"", "", "Newark", ""}, " WHERE phonebook.c='Newark'"},
        {{"", "", "Newark", "NJ"}, " WHERE phonebook.c='Newark' AND phonebook.s='NJ'"},
        {{"", "", "", "NJ"}, " WHERE phonebook.s='NJ'"},
        // Only one of the three stands; should more be set, the later one in the list wins.
        {{"Essex", "07102", "", ""}, " WHERE USA.zip='07102'"},
        {{"Essex", "07102", "Newark", "NJ"}, " WHERE phonebook.c='Newark' AND phonebook.s='NJ'"},
        // A quote inside a value stays inside the literal.
        {{"Prince George's", "", "", "MD"}, " WHERE USA.county='Prince George''s' AND phonebook.s='MD'"},
        {{"", "", "O'Fallon", ""}, " WHERE phonebook.c='O''Fallon'"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(SimpleQueryText::whereFor(c.choice), QString::fromUtf8(c.where)) << c.where;
}

TEST(SimpleQueryText, MakeTableForms)
{
    SimpleQueryText text;
    text.setInto(QStringLiteral("Essex list"), false);
    text.setWhere(QStringLiteral(" WHERE USA.county='Essex'"));
    QString expected = DefaultQuery;
    expected.replace(QStringLiteral(", USA.county FROM"), QStringLiteral(", USA.county INTO [Essex list] FROM"));
    expected.replace(QStringLiteral("USA.zip;"), QStringLiteral("USA.zip WHERE USA.county='Essex';"));
    EXPECT_EQ(text.sql(), expected);

    text.setInto(QStringLiteral("Essex list"), true);
    EXPECT_EQ(text.from(), " INTO [Essex list] FROM phonebook INNER JOIN USA ON phonebook.z = USA.zip");
    text.setFrom(false);
    EXPECT_EQ(text.from(), ", USA.county FROM phonebook INNER JOIN USA ON phonebook.z = USA.zip");
}

TEST(SimpleQueryText, TableNamesThatCouldLeaveTheBrackets)
{
    for (const char *name : {"Essex", "Essex list", "a[b", "x;y", "O'Fallon"})
        EXPECT_TRUE(SimpleQueryText::acceptableTableName(QString::fromUtf8(name))) << name;
    for (const char *name : {"]", "a]b", "x] FROM phonebook; DROP TABLE [USA", "list]"})
        EXPECT_FALSE(SimpleQueryText::acceptableTableName(QString::fromUtf8(name))) << name;
}

TEST(SimpleQueryText, CountCaptionHasOneBlankBeforeTheNumber)
{
    EXPECT_EQ(query::recordsCountCaption(7), "Records Count: 7");
    EXPECT_EQ(query::recordsCountCaption(0), "Records Count: 0");
    EXPECT_EQ(query::recordsCountCaption(1000000), "Records Count: 1000000");
    EXPECT_EQ(query::signedNumberText(12), " 12");
    EXPECT_EQ(query::signedNumberText(-12), "-12");
}
