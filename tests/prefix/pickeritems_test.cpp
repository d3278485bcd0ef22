// Picker lists read from Codes through the engine.
#include "codesfixture.h"

#include <pickeritems.h>

#include <engineerror.h>

#include "qtprint.h"

#include <gtest/gtest.h>

using namespace prefix;

namespace {

// Runs one source's query against the fixture's database and returns its list.
QStringList items(const CodesFixture &codes, const PickerSource &source)
{
    return pickerItems(codes.open(), source);
}

// A picker with no source records a failure and returns an empty list, so the comparison that
// follows fails as well instead of passing.
QStringList itemsOf(const CodesFixture &codes, const QList<PickerSource> &sources, Picker picker)
{
    for (const PickerSource &source : sources) {
        if (source.picker == picker)
            return items(codes, source);
    }
    ADD_FAILURE() << "no source for the picker";
    return {};
}

} // namespace

// Verizon appears on many rows but is listed once, sorted after "*". The 212 row gives NY a state
// but adds no place and no company, since empty text and Null are left out.
TEST(PickerItems, LoadListsStartWithStarAndLeaveOutEmptyAndNull)
{
    CodesFixture codes;
    const QList<PickerSource> sources = initialPickerSources();
    EXPECT_EQ(itemsOf(codes, sources, Picker::State), QStringList({"*", "IL", "MO", "NJ", "NY"}));
    EXPECT_EQ(itemsOf(codes, sources, Picker::AreaCode),
              QStringList({"*", "201", "212", "217", "618", "636", "973"}));
    EXPECT_EQ(itemsOf(codes, sources, Picker::City),
              QStringList({"*", "Fort Lee", "Jersey City", "Newark", "O'Fallon", "Springfield"}));
    EXPECT_EQ(itemsOf(codes, sources, Picker::Company),
              QStringList({"*", "AT&T", "CenturyLink", "Comcast", "Verizon"}));
}

// NJ drops IL's AT&T and MO's CenturyLink from the companies.
TEST(PickerItems, StateNarrowsTheOtherLists)
{
    CodesFixture codes;
    const QList<PickerSource> nj = statePickerSources("NJ");
    EXPECT_EQ(itemsOf(codes, nj, Picker::City),
              QStringList({"*", "Fort Lee", "Jersey City", "Newark", "Springfield"}));
    EXPECT_EQ(itemsOf(codes, nj, Picker::AreaCode), QStringList({"*", "201", "973"}));
    EXPECT_EQ(itemsOf(codes, nj, Picker::Company), QStringList({"*", "Comcast", "Verizon"}));

    // A state with neither place nor company gives "*" alone.
    const QList<PickerSource> ny = statePickerSources("NY");
    EXPECT_EQ(itemsOf(codes, ny, Picker::City), QStringList({"*"}));
    EXPECT_EQ(itemsOf(codes, ny, Picker::AreaCode), QStringList({"*", "212"}));
    EXPECT_EQ(itemsOf(codes, ny, Picker::Company), QStringList({"*"}));

    // "*" chosen as the state matches no row.
    for (const PickerSource &source : statePickerSources("*"))
        EXPECT_EQ(items(codes, source), QStringList({"*"})) << source.sql.toStdString();

    // A longer text: places by its first two characters, nothing else matches it.
    const QList<PickerSource> longer = statePickerSources("ILX");
    // Only IL places come back, so the place list matches on "IL", the first two characters. No
    // state equals ILX, so the area codes are empty.
    EXPECT_EQ(itemsOf(codes, longer, Picker::City), QStringList({"*", "O'Fallon", "Springfield"}));
    EXPECT_EQ(itemsOf(codes, longer, Picker::AreaCode), QStringList({"*"}));
}

// An empty state lets the city match in every state: Springfield gives Verizon from NJ and AT&T
// from IL. A state of "*" matches no row.
TEST(PickerItems, CityNarrowsCompaniesInItsStateOrEverywhere)
{
    CodesFixture codes;
    EXPECT_EQ(items(codes, cityPickerSource("Springfield", "")), QStringList({"*", "AT&T", "Verizon"}));
    EXPECT_EQ(items(codes, cityPickerSource("Springfield", "NJ")), QStringList({"*", "Verizon"}));
    EXPECT_EQ(items(codes, cityPickerSource("O'Fallon", "")), QStringList({"*", "AT&T", "CenturyLink"}));
    EXPECT_EQ(items(codes, cityPickerSource("O'Fallon", "MO")), QStringList({"*", "CenturyLink"}));
    EXPECT_EQ(items(codes, cityPickerSource("Newark", "*")), QStringList({"*"}));
}

// The failure reaches the caller as an EngineError with the TableNotFound number rather than as an
// empty list.
TEST(PickerItems, MissingCodesTableIsTheEnginesError)
{
    CodesFixture codes;
    codes.execute({"DROP TABLE Codes"});
    try {
        items(codes, initialPickerSources().first());
        FAIL() << "no error";
    } catch (const db::EngineError &e) {
        EXPECT_EQ(e.number(), db::Err::TableNotFound);
    }
}
