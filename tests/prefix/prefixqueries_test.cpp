// The SELECT texts of the pickers and of Build Query.
#include <prefixqueries.h>

#include "qtprint.h"

#include <gtest/gtest.h>

using namespace prefix;

namespace {

// label names the failing case, and text is the expected SQL. PickerChoice takes state, area code,
// city and company in that order, as the cases show.
struct BuildCase {
    const char *label;
    PickerChoice choice;
    const char *text;
};

} // namespace

// An empty or "*" value adds no condition, and the remaining conditions are joined with AND in the
// order state, area code, city, company. The area code is written [NPA] when it leads and NPA
// after a state condition. Single quotes are doubled in every value, so O'Fallon becomes
// 'O''Fallon'. With no condition the text keeps a space before the semicolon.
TEST(BuildQuery, EachPickerAndTheirCombinations)
{
    const BuildCase cases[] = {
        {"nothing chosen", {}, "SELECT * From Codes ;"},
        {"every picker on *", {"*", "*", "*", "*"}, "SELECT * From Codes ;"},
        {"state", {"NJ", "", "", ""}, "SELECT * From Codes Where [State]='NJ';"},
        {"state and area code",
         {"NJ", "201", "", ""},
         "SELECT * From Codes Where [State]='NJ' AND NPA='201';"},
        {"area code alone", {"", "201", "", ""}, "SELECT * From Codes Where [NPA]='201';"},
        {"area code, state on *", {"*", "201", "", ""}, "SELECT * From Codes Where [NPA]='201';"},
        {"city alone", {"", "", "Newark", ""}, "SELECT * From Codes Where RC='Newark';"},
        {"company alone", {"", "", "", "Verizon"}, "SELECT * From Codes Where Company='Verizon';"},
        {"state and city",
         {"NJ", "", "Newark", "*"},
         "SELECT * From Codes Where [State]='NJ' AND RC='Newark';"},
        {"area code and company",
         {"", "973", "", "Comcast"},
         "SELECT * From Codes Where [NPA]='973' AND Company='Comcast';"},
        {"city and company",
         {"", "*", "Newark", "Comcast"},
         "SELECT * From Codes Where RC='Newark' AND Company='Comcast';"},
        {"all four",
         {"NJ", "973", "Newark", "Comcast"},
         "SELECT * From Codes Where [State]='NJ' AND NPA='973' AND RC='Newark' AND Company='Comcast';"},
        {"a place with a quote", {"", "", "O'Fallon", ""}, "SELECT * From Codes Where RC='O''Fallon';"},
        {"quotes in every value",
         {"N'", "2'", "O'F", "A'B"},
         "SELECT * From Codes Where [State]='N''' AND NPA='2''' AND RC='O''F' AND Company='A''B';"},
    };
    for (const BuildCase &c : cases)
        EXPECT_EQ(buildQueryText(c.choice), QString::fromUtf8(c.text)) << c.label;
}

// Only a null or empty string and exactly "*" leave the query unnarrowed; "**" and a single space
// each narrow it.
TEST(BuildQuery, OnlyEmptyAndStarAddNoCondition)
{
    EXPECT_FALSE(narrows(QString()));
    EXPECT_FALSE(narrows("*"));
    EXPECT_TRUE(narrows("**"));
    EXPECT_TRUE(narrows(" "));
    EXPECT_TRUE(narrows("NJ"));
}

// At load there are four sources, in the order State, City, Company, AreaCode. Each groups Codes
// by its own column so every value is listed once, and column names the field the picker shows.
TEST(PickerSources, ListsAtLoad)
{
    const QList<PickerSource> sources = initialPickerSources();
    ASSERT_EQ(sources.size(), 4);
    const struct {
        Picker picker;
        const char *sql;
        const char *column;
    } expected[] = {
        {Picker::State, "SELECT [State] FROM [Codes] GROUP BY [State]", "State"},
        {Picker::City, "SELECT [RC] FROM [Codes] GROUP BY [RC]", "RC"},
        {Picker::Company, "SELECT [Company] FROM [Codes] GROUP BY [Company]", "Company"},
        {Picker::AreaCode, "SELECT [NPA] FROM [Codes] GROUP BY [NPA]", "NPA"},
    };
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(sources[i].picker, expected[i].picker) << i;
        EXPECT_EQ(sources[i].sql, QString(expected[i].sql)) << i;
        EXPECT_EQ(sources[i].column, QString(expected[i].column)) << i;
    }
}

// A chosen state refills three pickers in the order City, AreaCode, Company. The city query keeps
// only the first two characters of the state before quoting, so N'J becomes N' and then 'N''',
// while the other two quote the whole text as 'N''J'. Unlike buildQueryText, "*" gets no special
// treatment here.
TEST(PickerSources, ChosenStateFillsCityAreaCodeAndCompany)
{
    const struct {
        const char *state;
        const char *city;
        const char *areaCode;
        const char *company;
    } cases[] = {
        {"NJ",
         "SELECT [RC],[State] FROM [Codes] WHERE [State] = 'NJ' GROUP BY [RC], [State];",
         "SELECT [NPA], [State] FROM [Codes] WHERE [State] = 'NJ' GROUP BY [NPA], [State];",
         "SELECT [State], [Company] FROM [Codes] WHERE [State] = 'NJ' GROUP BY [Company], [State];"},
        // A longer state: the city list takes its first two characters, the others the whole text.
        {"NJX",
         "SELECT [RC],[State] FROM [Codes] WHERE [State] = 'NJ' GROUP BY [RC], [State];",
         "SELECT [NPA], [State] FROM [Codes] WHERE [State] = 'NJX' GROUP BY [NPA], [State];",
         "SELECT [State], [Company] FROM [Codes] WHERE [State] = 'NJX' GROUP BY [Company], [State];"},
        // "*" is a value like any other here.
        {"*",
         "SELECT [RC],[State] FROM [Codes] WHERE [State] = '*' GROUP BY [RC], [State];",
         "SELECT [NPA], [State] FROM [Codes] WHERE [State] = '*' GROUP BY [NPA], [State];",
         "SELECT [State], [Company] FROM [Codes] WHERE [State] = '*' GROUP BY [Company], [State];"},
        {"N'J",
         "SELECT [RC],[State] FROM [Codes] WHERE [State] = 'N''' GROUP BY [RC], [State];",
         "SELECT [NPA], [State] FROM [Codes] WHERE [State] = 'N''J' GROUP BY [NPA], [State];",
         "SELECT [State], [Company] FROM [Codes] WHERE [State] = 'N''J' GROUP BY [Company], [State];"},
    };
    for (const auto &c : cases) {
        const QList<PickerSource> sources = statePickerSources(c.state);
        ASSERT_EQ(sources.size(), 3);
        EXPECT_EQ(sources[0].picker, Picker::City);
        EXPECT_EQ(sources[0].sql, QString(c.city)) << c.state;
        EXPECT_EQ(sources[0].column, QString("RC"));
        EXPECT_EQ(sources[1].picker, Picker::AreaCode);
        EXPECT_EQ(sources[1].sql, QString(c.areaCode)) << c.state;
        EXPECT_EQ(sources[1].column, QString("NPA"));
        EXPECT_EQ(sources[2].picker, Picker::Company);
        EXPECT_EQ(sources[2].sql, QString(c.company)) << c.state;
        EXPECT_EQ(sources[2].column, QString("Company"));
    }
}

// The Company source always filters on the city. A state condition, and State in the select and
// group lists, are added whenever the state text is non-empty, so "*" is filtered on literally
// while an empty state leaves the state out entirely.
TEST(PickerSources, ChosenCityFillsCompanyWithOrWithoutState)
{
    const struct {
        const char *city;
        const char *state;
        const char *sql;
    } cases[] = {
        {"Newark", "NJ",
         "SELECT [RC], [Company], [State] FROM [Codes] WHERE [RC] = 'Newark' AND [State]='NJ' "
         "GROUP BY [Company], [RC], [State];"},
        {"Newark", "",
         "SELECT [RC], [Company] FROM [Codes] WHERE [RC] = 'Newark' GROUP BY [Company], [RC];"},
        {"Newark", "*",
         "SELECT [RC], [Company], [State] FROM [Codes] WHERE [RC] = 'Newark' AND [State]='*' "
         "GROUP BY [Company], [RC], [State];"},
        {"O'Fallon", "",
         "SELECT [RC], [Company] FROM [Codes] WHERE [RC] = 'O''Fallon' GROUP BY [Company], [RC];"},
    };
    for (const auto &c : cases) {
        const PickerSource source = cityPickerSource(c.city, c.state);
        EXPECT_EQ(source.picker, Picker::Company);
        EXPECT_EQ(source.sql, QString::fromUtf8(c.sql)) << c.city << " / " << c.state;
        EXPECT_EQ(source.column, QString("Company"));
    }
}
