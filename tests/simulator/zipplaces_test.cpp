// Where the directory's listings lie: the places table from small fixtures, and the directory's
// listings against the ZIP table the program ships.
#include "directorydata.h"
#include "zipplaces.h"

#include <QFile>
#include <QHash>
#include <QSet>

#include <gtest/gtest.h>

using simulator::ZipPlace;
using simulator::ZipPlaces;

namespace
{

const QByteArray zipFixture = "zip,city,state,county\n"
                              "07030,Hoboken,NJ,Hudson\n"
                              "07302,Jersey City,NJ,Hudson\n"
                              "07304,Jersey City,NJ,Hudson\n"
                              "07601,Hackensack,NJ,Bergen\n"
                              "08401,Atlantic City,NJ,Atlantic\n"
                              "10012,New York,NY,New York\n"
                              "10601,White Plains,NY,Westchester\n"
                              "12345,Schenectady,NY,Schenectady\n";

// 201 is mostly NJ; one of its prefixes lies in NY. 914 is NY only.
const QByteArray codesFixture = "NPA,NXX,State,RC,Company\r\n"
                                "201,200,NJ,Jersey City,\r\n"
                                "201,201,NJ,\"Teaneck, Bergen\",\r\n"
                                "201,202,NJ,Hackensack,\r\n"
                                "201,203,NY,White Plains,\r\n"
                                "914,200,NY,Yonkers,\r\n";

QStringList zips(const QList<const ZipPlace *> &rows)
{
    QStringList list;
    for (const ZipPlace *row : rows)
        list << row->zip;
    return list;
}

} // namespace

TEST(ZipPlaces, ListingsLieInThePrefixCityElseTheStateOfThePrefixOrAreaCode)
{
    const ZipPlaces places(zipFixture, codesFixture);
    const QStringList newJersey = {"07030", "07302", "07304", "07601", "08401"};
    const QStringList newYork = {"10012", "10601", "12345"};
    const struct {
        const char *areaCode, *prefix;
        QStringList zips;
    } cases[] = {
        {"201", "200", {"07302", "07304"}}, // the prefix's city, in upper or lower case
        {"201", "202", {"07601"}},
        {"201", "201", newJersey},          // a city the ZIP table does not know: its state
        {"201", "203", {"10601"}},          // a prefix in another state than most of its area code
        {"201", "999", newJersey},          // a prefix the codes do not know: the area code's state
        {"914", "200", newYork},
        {"914", "555", newYork},
    };
    for (const auto &c : cases)
        EXPECT_EQ(zips(places.candidates(c.areaCode, c.prefix)), c.zips) << c.areaCode << '-' << c.prefix;
    EXPECT_EQ(places.areaState("201"), "NJ");
    EXPECT_EQ(places.areaState("914"), "NY");
    EXPECT_EQ(places.areaState("555"), "");

    // An unknown area code gets a known one's places, the same every time.
    const QList<const ZipPlace *> &unknown = places.candidates("555", "999");
    EXPECT_TRUE(zips(unknown) == newJersey || zips(unknown) == newYork);
    EXPECT_EQ(&places.candidates("555", "999"), &unknown);
}

TEST(ZipPlaces, AZipCodeIsFoundOrTheNearestBelowIt)
{
    const ZipPlaces places(zipFixture, codesFixture);
    const struct {
        const char *zip, *found, *city;
    } cases[] = {
        {"07302", "07302", "JERSEY CITY"},
        {"07303", "07302", "JERSEY CITY"},
        {"99999", "12345", "SCHENECTADY"},
        {"00001", "07030", "HOBOKEN"},
    };
    for (const auto &c : cases) {
        const ZipPlace &place = places.place(QString::fromLatin1(c.zip));
        EXPECT_EQ(place.zip, c.found) << c.zip;
        EXPECT_EQ(place.city, c.city) << c.zip;
    }
}

TEST(ZipPlaces, CountiesOfAStateAreNumberedInAlphabeticalOrder)
{
    const ZipPlaces places(zipFixture, codesFixture);
    const struct {
        const char *zip, *county;
    } cases[] = {
        {"08401", "001"}, // Atlantic
        {"07601", "003"}, // Bergen
        {"07030", "005"}, // Hudson
        {"07304", "005"},
        {"10012", "001"}, // New York
        {"12345", "003"}, // Schenectady
        {"10601", "005"}, // Westchester
    };
    for (const auto &c : cases)
        EXPECT_EQ(places.countyCode(places.place(QString::fromLatin1(c.zip))), c.county) << c.zip;
}

TEST(ZipPlaces, EmptyTablesGiveNoPlaceAndNoCrash)
{
    const ZipPlaces places("zip,city,state,county\n", "NPA,NXX,State,RC,Company\n");
    EXPECT_TRUE(places.candidates("201", "200").isEmpty());
    EXPECT_EQ(places.place("07302").zip, "");
    EXPECT_EQ(places.size(), 0);
}

// Every listing of an area code joins the shipped ZIP table on its ZIP code, with the table's city and
// state, and lies in the area code's state (the few prefixes of another state aside).
TEST(ZipPlaces, ListingsJoinTheShippedZipTable)
{
    QFile file(QStringLiteral(PROSPECTRA_SOURCE_DIR "/data/usa/usa.csv"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << qPrintable(file.fileName());
    QHash<QString, QPair<QString, QString>> shipped; // zip -> city, state
    for (const QByteArray &line : file.readAll().split('\n').mid(1)) {
        const QList<QByteArray> fields = line.trimmed().split(',');
        if (fields.size() >= 3)
            shipped.insert(QString::fromUtf8(fields[0]), {QString::fromUtf8(fields[1]).toUpper(), QString::fromUtf8(fields[2])});
    }
    ASSERT_GT(shipped.size(), 40000);
    EXPECT_EQ(ZipPlaces::instance().size(), shipped.size());

    const simulator::DirectoryData data;
    const struct {
        const char *areaCode, *state;
    } areas[] = {{"201", "NJ"}, {"212", "NY"}, {"907", "AK"}, {"312", "IL"}};
    for (const auto &area : areas) {
        const QString ac = QString::fromLatin1(area.areaCode);
        int listings = 0;
        int inState = 0;
        QSet<QString> distinct;
        for (int prefix = 200; prefix < 1000; prefix += 7) {
            for (int suffix = 0; suffix < 100; suffix += 9) {
                const QString p5 = QStringLiteral("%1%2").arg(prefix).arg(suffix, 2, 10, QChar(u'0'));
                for (const simulator::Listing &l : data.listings(ac, p5, 1)) {
                    ++listings;
                    const auto row = shipped.constFind(l.z);
                    ASSERT_NE(row, shipped.cend()) << qPrintable(ac + u' ' + p5 + u' ' + l.z);
                    ASSERT_EQ(l.c, row->first);
                    ASSERT_EQ(l.s, row->second);
                    distinct.insert(l.z);
                    if (l.s == QLatin1String(area.state)) ++inState;
                }
            }
        }
        EXPECT_GT(listings, 500) << area.areaCode;
        EXPECT_GT(inState, listings * 9 / 10) << area.areaCode;
        EXPECT_GT(distinct.size(), 20) << area.areaCode << " listings spread over the place's ZIP codes";
    }
}
