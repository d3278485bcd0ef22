// Request addresses: stored values go in percent-encoded, so none of them can change the request.
#include "qtprint.h"
#include "requesturls.h"

#include <QUrl>
#include <QUrlQuery>

#include <gtest/gtest.h>

using namespace geocode;

namespace
{

// Each expected address is this base followed by a path, so the tests compare whole strings, port
// included.
const QString Base = QStringLiteral("http://127.0.0.1:8089");

// The request's query items, decoded as a server would read them.
QList<QPair<QString, QString>> queryOf(const QString &url)
{
    // Full decoding turns %20 back into a space and %26 back into &. A value then equals the raw
    // input only if it stayed inside its own item; a stray & or = would show up as an extra or
    // cut-short pair.
    return QUrlQuery(QUrl(url, QUrl::StrictMode)).queryItems(QUrl::FullyDecoded);
}

} // namespace

// Each case checks both the exact encoded text and the decoded items. In the third case, a raw #
// would start a fragment and the zip's &x=1 would add an item x. Encoded as %23, %26 and %3D, the
// query keeps its two items. An empty zip still gives zip_code= with its key, and Ñ goes out as
// its UTF-8 bytes %C3%91.
TEST(RequestUrlsTest, GeocodeRequestKeepsEachValueWhole)
{
    const struct {
        QString address;
        QString zip;
        const char *expected;
    } cases[] = {
        {"123 N MAIN ST", "10001",
         "/geocode/GeocodeSearchmapping.htm?street_address=123%20N%20MAIN%20ST&zip_code=10001"},
        {"12 SMITH & SONS RD", "10001",
         "/geocode/GeocodeSearchmapping.htm?street_address=12%20SMITH%20%26%20SONS%20RD&zip_code=10001"},
        {"40 ELM ST #4", "10001&x=1",
         "/geocode/GeocodeSearchmapping.htm?street_address=40%20ELM%20ST%20%234&zip_code=10001%26x%3D1"},
        {"9 O'HARA \"THE LOFT\"", "",
         "/geocode/GeocodeSearchmapping.htm?street_address=9%20O%27HARA%20%22THE%20LOFT%22&zip_code="},
        {"7 CAÑON DR", "87501",
         "/geocode/GeocodeSearchmapping.htm?street_address=7%20CA%C3%91ON%20DR&zip_code=87501"},
    };
    for (const auto &c : cases) {
        const QString url = geocodeUrl(Base, c.address, c.zip);
        EXPECT_EQ(url, Base + c.expected) << c.expected;
        // Order counts here: street_address must come first, then zip_code, and no other item may
        // appear.
        const QList<QPair<QString, QString>> expectedQuery = {{"street_address", c.address},
                                                              {"zip_code", c.zip}};
        EXPECT_EQ(queryOf(url), expectedQuery) << c.expected;
    }
}

// Income, Housing and Population share GetAddInfo.htm and differ only in the as_cmd text. Summary
// goes to GetCensusInfo.htm with no as_cmd. The tract fields are text, so leading zeros as in 061
// and 0099.00 reach the address unchanged.
TEST(RequestUrlsTest, CensusRequestsOfATract)
{
    const TractKey tract{"5600", "36", "061", "0099.00"};
    const struct {
        CensusPage page;
        const char *expected;
    } cases[] = {
        {CensusPage::Income, "/geocode/GetAddInfo.htm?msa=5600&state=36&county=061&tract_bna=0099.00"
                             "&as_cmd=More%20on%20Income%20Data"},
        {CensusPage::Housing, "/geocode/GetAddInfo.htm?msa=5600&state=36&county=061&tract_bna=0099.00"
                              "&as_cmd=More%20on%20Housing%20Data"},
        {CensusPage::Population, "/geocode/GetAddInfo.htm?msa=5600&state=36&county=061&tract_bna=0099.00"
                                 "&as_cmd=More%20on%20Population%20Data"},
        {CensusPage::Summary, "/geocode/GetCensusInfo.htm?msa=5600&state=36&county=061&tract_bna=0099.00"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(censusUrl(Base, c.page, tract), Base + c.expected) << c.expected;
}

TEST(RequestUrlsTest, CensusValuesCannotChangeTheRequest)
{
    // Each field holds a character that would reshape a raw query: & starts a new item, # starts a
    // fragment and a space breaks the address. The last field even carries its own as_cmd=x.
    const TractKey tract{"56&00", "3#6", "0 61", "0099.00&as_cmd=x"};
    const QList<QPair<QString, QString>> expected = {{"msa", "56&00"},
                                                     {"state", "3#6"},
                                                     {"county", "0 61"},
                                                     {"tract_bna", "0099.00&as_cmd=x"},
                                                     {"as_cmd", "More on Income Data"}};
    // Matching the whole decoded list proves there are exactly five items. The injected as_cmd
    // stays inside tract_bna, and the page's as_cmd is the only real one.
    EXPECT_EQ(queryOf(censusUrl(Base, CensusPage::Income, tract)), expected);
}
