// Cutting the address result page: saved pages and pages edited at the edges of the rules, the "N/A"
// step and the not-geocoded-yet test.
#include "geocoderesult.h"
#include "savedpage.h"

#include <gtest/gtest.h>

using namespace geocode;

namespace
{

// The eight values of the saved found page, in table column order; the edge cases below copy it
// and change one field.
const GeocodeValues Matched{"123 N MAIN ST", "5600", "NEW YORK", "36", "NY", "061", "10001", "0099.00"};

void expectValues(const GeocodeValues &actual, const GeocodeValues &expected, const std::string &label)
{
    // Compares the (column, text) pairs, so a failure names the column that differs and the case
    // label.
    EXPECT_EQ(actual.columnTexts(), expected.columnTexts()) << label;
}

// The found page with one piece replaced.
QString foundWith(const QString &before, const QString &after)
{
    QString page = savedPage("found.htm");
    // Checks that the replaced text is present, or the case would silently test the unedited page.
    EXPECT_TRUE(page.contains(before)) << before.toStdString();
    return page.replace(before, after);
}

} // namespace

TEST(GeocodeResultTest, FoundPageGivesTheEightValuesInTableOrder)
{
    const GeocodeCut cut = cutGeocodeResult(savedPage("found.htm"));
    ASSERT_EQ(cut.status, CutStatus::Found);
    ASSERT_TRUE(cut.values.has_value());
    const QList<QPair<QString, QString>> expected = {
        {"Street Address", "123 N MAIN ST"},
        {"MSA Code", "5600"},
        {"City Name", "NEW YORK"},
        {"State Code", "36"},
        {"State Abbreviation", "NY"},
        {"County Code", "061"},
        {"Zip Code", "10001"},
        {"Tract / BNA Code", "0099.00"},
    };
    EXPECT_EQ(cut.values->columnTexts(), expected);
}

TEST(GeocodeResultTest, PagesAndEdgesOfTheRules)
{
    GeocodeValues emptyCounty = Matched;
    emptyCounty.countyCode.clear();
    GeocodeValues notAvailable = Matched;
    notAvailable.msaCode = "N/A";
    const QString found = savedPage("found.htm");

    struct Case {
        const char *label;
        QString page;
        CutStatus status;
        GeocodeValues values; // when Found
    };
    // Matching the marker is case sensitive: "</b>" in place of "</B>" gives NotFound. A missing
    // end text, a value shorter than its offset, a page cut two characters past "#FF0000" (7
    // characters plus 2 kept) or cut just after the address marker each give Incomplete. An empty
    // value between " : " and "</FONT>" still gives Found, with an empty county code.
    const Case cases[] = {
        {"N/A page", savedPage("na.htm"), CutStatus::Found, notAvailable},
        {"not found page", savedPage("notfound.htm"), CutStatus::NotFound, {}},
        {"empty page", QString(), CutStatus::NotFound, {}},
        {"marker in other case",
         foundWith("Street Address </B>", "Street Address </b>"),
         CutStatus::NotFound,
         {}},
        {"page cut off before the ZIP code", savedPage("truncated.htm"), CutStatus::Incomplete, {}},
        {"last end text missing", foundWith(" : 0099.00</FONT>", " : 0099.00"), CutStatus::Incomplete, {}},
        {"value shorter than its offset",
         foundWith("\"> : 0099.00</FONT>", "\"></FONT>"),
         CutStatus::Incomplete,
         {}},
        {"page ends inside an offset",
         found.left(found.lastIndexOf("#FF0000") + 9),
         CutStatus::Incomplete,
         {}},
        {"page ends right after the address marker",
         found.left(found.indexOf("Street Address") + 46),
         CutStatus::Incomplete,
         {}},
        {"empty value", foundWith(" : 061</FONT>", " : </FONT>"), CutStatus::Found, emptyCounty},
    };
    for (const Case &c : cases) {
        const GeocodeCut cut = cutGeocodeResult(c.page);
        EXPECT_EQ(cut.status, c.status) << c.label;
        // Values must be present exactly when the status is Found, and they are compared only
        // then.
        EXPECT_EQ(cut.values.has_value(), c.status == CutStatus::Found) << c.label;
        if (cut.values && c.status == CutStatus::Found) expectValues(*cut.values, c.values, c.label);
    }
}

TEST(GeocodeResultTest, NotAvailableMsaCodeIsStoredAsNoResult)
{
    // Only the exact text "N/A" becomes "9999"; lower case and empty text pass through unchanged.
    EXPECT_EQ(msaCodeToStore("N/A"), "9999");
    EXPECT_EQ(msaCodeToStore("5600"), "5600");
    EXPECT_EQ(msaCodeToStore("n/a"), "n/a");
    EXPECT_EQ(msaCodeToStore(""), "");
}

TEST(GeocodeResultTest, NotGeocodedYetWhenMsaCodeReadsAsZero)
{
    // A Null or empty MSA code, or one that reads as zero with spaces, decimals or a sign, needs
    // geocoding. "N/A" needs it too, while "9999" does not, so a stored no-result row is not
    // looked up again. A long run of zeros ending in 1 is not zero.
    const struct {
        QVariant msaCode;
        bool needed;
    } cases[] = {
        {QVariant(), true},         {QString(""), true},
        {QString("0"), true},       {QString("0000"), true},
        {QString("  00"), true},    {QString("0.00"), true},
        {QString("-0"), true},      {QString("N/A"), true},
        {QString("9999"), false},   {QString("5600"), false},
        {QString("0001"), false},   {QString("0.5"), false},
        {QString("  0720"), false}, {QString("00000000000000000001"), false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(needsGeocoding(c.msaCode), c.needed) << c.msaCode.toString().toStdString();
}

TEST(GeocodeResultTest, MissingSpoolReadsAsAnEmptyPage)
{
    // A spool file that does not exist gives an empty page, which the cut reports as NotFound.
    EXPECT_TRUE(readSpoolPage(QStringLiteral(GEOCODE_PAGES "/no-such-page.htm")).isEmpty());
}
