// The geocoding run against the real sample service over loopback HTTP and a real master database,
// through a host that keeps the window texts as plain values: what is stored, what is asked, how each
// run ends.
#include "censuspage.h"
#include "geocodehost.h"
#include "geocoderun.h"
#include "httptransfer.h"
#include "listtablequeries.h"
#include "pagefetcher.h"

#include <databaselock.h>
#include <fakerunwindow.h>
#include <storewhenfree.h>

#include <engineerror.h>
#include <geocodedata.h>
#include <masterlayout.h>
#include <recordset.h>
#include <runflags.h>
#include <server.h>
#include <tabledef.h>

#include <QCoreApplication>
#include <QSet>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>

using namespace geocode;
using retrieval::RunBar;

namespace {

const QString AddressPath = QStringLiteral("/geocode/GeocodeSearchmapping.htm");
const QString IncomePath = QStringLiteral("/geocode/GetAddInfo.htm");
const QString SummaryPath = QStringLiteral("/geocode/GetCensusInfo.htm");
// The report over the default list table, word for word.
const QString PhonebookReport = QStringLiteral(
    "SELECT phonebook.ln AS [Last Name], [fn]+'  '+[mi]+'  '+[gs]+'  '+[sn] AS [First Name], "
    "phonebook.[stnum]+' '+[stdir]+' '+[stnam]+' '+[ud]+' '+[un] AS Address, phonebook.c AS City, "
    "phonebook.s AS State, [z]+'-'+[phonebook].[z4] AS [Zip Code], '('+[ac]+') '+Left$([p],3)+'-'+"
    "Right$([p],4) AS Phone FROM phonebook;");
const QStringList GeoColumns = {"Street Address", "MSA Code", "City Name", "State Code", "State Abbreviation",
                                "County Code", "Zip Code", "Tract / BNA Code"};

// The main window and status window reduced to values, with the real transfer and fetcher.
class FakeHost : public FakeRunWindow<GeocodeHost>
{
public:
    explicit FakeHost(const QString &folder) : FakeRunWindow(folder) { suffix = QStringLiteral("x"); }

    void setCounterLine(const QString &text) override { counter = text; }
    void setCounterVisible(bool visible) override { counterVisible = visible; }
    void setTransferText(const QString &text) override { transferTexts << text; }
    void setTextBuffer(const QString &text) override
    {
        // The buffer is emptied before every request.
        if (text.isEmpty() && onFetch)
            onFetch(++fetches);
        buffer = text;
    }
    void showListQuery(const QString &sql) override { listQueries << sql; }
    void setBusyPointer(bool busy) override { busyPointer = busy; }
    QString geocoderUrl() const override { return baseUrl; }

    QString counter, buffer;
    QStringList transferTexts, listQueries;
    bool counterVisible = false, busyPointer = false;
    int fetches = 0;
    std::function<void(int)> onFetch; // called with the number of the request about to be made
};

struct Row {
    QVariant address, zip, msa;
};

class GeocodeRunTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Also called by table tests for a fresh case: a new folder, database, service and host.
        m_host.reset();
        m_master = db::Database();
        m_dir = std::make_unique<QTemporaryDir>();
        ASSERT_TRUE(m_dir->isValid());
        m_master = schema::createMasterDatabase(m_dir->filePath(QStringLiteral("masterlist.mdb")));
        m_serverHolder = std::make_unique<simulator::Server>();
        ASSERT_TRUE(server().listen());
        ui::runFlags() = ui::RunFlags();
        m_host = std::make_unique<FakeHost>(m_dir->path());
        m_host->baseUrl = server().baseUrl();
    }

    FakeHost &host() { return *m_host; }

    void addRows(const QList<Row> &rows, const QString &table = QStringLiteral("phonebook"))
    {
        db::Recordset rs = m_master.openRecordset(QStringLiteral("SELECT * FROM [") + table + "];");
        for (const Row &row : rows) {
            rs.addNew();
            rs.setValue(QStringLiteral("address"), row.address);
            rs.setValue(QStringLiteral("z"), row.zip);
            rs.setValue(QStringLiteral("MSA Code"), row.msa);
            rs.update();
        }
    }

    // A row already geocoded into a tract: no address request, only its census pages.
    void addGeocodedRow(const QString &tract, const QString &county = QStringLiteral("015"))
    {
        db::Recordset rs = m_master.openRecordset(QStringLiteral("phonebook"));
        rs.addNew();
        rs.setValue(QStringLiteral("address"), QStringLiteral("1 MAIN ST"));
        rs.setValue(QStringLiteral("MSA Code"), QStringLiteral("7600"));
        rs.setValue(QStringLiteral("State Code"), QStringLiteral("36"));
        rs.setValue(QStringLiteral("County Code"), county);
        rs.setValue(QStringLiteral("Tract / BNA Code"), tract);
        rs.update();
    }

    // The eight geography columns of every row, in the order added (Null as "<null>").
    QList<QStringList> geography(const QString &table = QStringLiteral("phonebook"))
    {
        QList<QStringList> rows;
        db::Recordset rs = m_master.openRecordset(QStringLiteral("SELECT * FROM [") + table + "] ORDER BY [index]",
                                                  db::RecordsetType::Snapshot);
        for (; !rs.eof(); rs.moveNext()) {
            QStringList values;
            for (const QString &column : GeoColumns)
                values << (rs.value(column).isNull() ? QStringLiteral("<null>") : rs.value(column).toString());
            rows << values;
        }
        return rows;
    }

    // Column "1" of every row of a census table, by tract.
    std::map<QString, QString> censusRows(CensusPage page)
    {
        std::map<QString, QString> rows;
        db::Recordset rs = m_master.openRecordset(
            QStringLiteral("SELECT * FROM [") + censusPageLayout(page).table + "];", db::RecordsetType::Snapshot);
        for (; !rs.eof(); rs.moveNext())
            rows[rs.value(QStringLiteral("Tract / BNA Code")).toString()] = rs.value(QStringLiteral("1")).toString();
        return rows;
    }

    int censusRequests() { return server().requestCount(IncomePath) + server().requestCount(SummaryPath); }

    // Stops the run while request `number` is awaited (the service holds its answers back a while).
    void stopDuringRequest(int number)
    {
        simulator::Misbehaviour slow;
        slow.delayMs = 300;
        server().setMisbehaviour(slow);
        host().onFetch = [number](int fetch) {
            if (fetch == number)
                QTimer::singleShot(50, [] { ui::runFlags().stop = true; });
        };
    }

    simulator::Server &server() { return *m_serverHolder; }

    std::unique_ptr<QTemporaryDir> m_dir;
    db::Database m_master;
    std::unique_ptr<simulator::Server> m_serverHolder;
    std::unique_ptr<FakeHost> m_host;
};

// An address of `zip` that the service finds (the draw leaves about one in eight unfound).
QString foundAddress(const QString &zip, int from = 1)
{
    for (int n = from;; ++n) {
        const QString address = QStringLiteral("%1 Elm  Street").arg(n);
        if (simulator::GeocodeData::lookup(address, zip))
            return address;
    }
}

// What a run stores for one row: the service's values (its "N/A" MSA as 9999), or 9999 alone.
QStringList expectedGeography(const QString &address, const QString &zip)
{
    const std::optional<simulator::GeocodeMatch> match = simulator::GeocodeData::lookup(address, zip);
    if (!match) {
        QStringList values(GeoColumns.size(), QStringLiteral("<null>"));
        values[1] = QStringLiteral("9999");
        return values;
    }
    QStringList values = match->values();
    if (values[1] == QStringLiteral("N/A"))
        values[1] = QStringLiteral("9999");
    return values;
}

} // namespace

TEST_F(GeocodeRunTest, FullRunStoresTheServiceValuesAndEachNewTractsCensusRows)
{
    // Houses on a few streets of a few ZIP codes: neighbours share tracts.
    QList<Row> rows;
    const QStringList zips = {"10012", "10013", "60601", "94105"};
    for (const QString &zip : zips)
        for (int house = 1; house <= 12; ++house)
            rows << Row{QStringLiteral("%1 %2 Avenue").arg(house * 7).arg(house % 3 ? "Oak" : "Pine"), zip, {}};
    addRows(rows);
    // Rows that make no request: one already geocoded, one without an address.
    addRows({{"5 Done Rd", "10012", "7600"}, {"", "10012", {}}});
    // Rows looked up: an MSA of zeros, an empty one, and one without a ZIP code value (sent empty).
    const QString again = foundAddress(QStringLiteral("10012"), 40);
    addRows({{again, "10012", "0000"}, {foundAddress("60601", 50), "60601", ""}, {"9 Null Zip Ln", QVariant(), {}}});

    const QList<QStringList> before = geography();
    GeocodeRun run(host());
    EXPECT_EQ(run.start(), GeocodeEnd::Finished);

    QList<QStringList> expected;
    int found = 0;
    std::map<QString, QStringList> tracts; // tract -> its geography
    const QList<Row> looked = rows + QList<Row>{{again, "10012", "0000"}, {foundAddress("60601", 50), "60601", ""}};
    for (const Row &row : looked) {
        expected << expectedGeography(row.address.toString(), row.zip.toString());
        if (expected.last()[0] != QStringLiteral("<null>")) {
            ++found;
            tracts[expected.last()[7]] = expected.last();
        }
    }
    const QList<QStringList> stored = geography();
    ASSERT_EQ(stored.size(), rows.size() + 5);
    EXPECT_EQ(stored.mid(0, rows.size()), expected.mid(0, rows.size()));
    EXPECT_EQ(stored[rows.size()], before[rows.size()]);         // already geocoded
    EXPECT_EQ(stored[rows.size() + 1], before[rows.size() + 1]); // no address
    EXPECT_EQ(stored[rows.size() + 2], expected[rows.size()]);   // "0000" looked up again
    EXPECT_EQ(stored[rows.size() + 3], expected[rows.size() + 1]);
    EXPECT_EQ(stored[rows.size() + 4], expectedGeography("9 Null Zip Ln", "")); // no ZIP code: not found
    ASSERT_GT(found, 30);
    ASSERT_LT(found, rows.size() + 2);

    EXPECT_EQ(server().requestCount(AddressPath), rows.size() + 3);
    EXPECT_EQ(run.geocoded(), found);
    EXPECT_EQ(host().counter, QStringLiteral("Addresses Geocoded: %1").arg(found));
    EXPECT_EQ(host().line2History.first(), QStringLiteral("Addresses to geocode: %1 out of  %2")
                                               .arg(rows.size() + 4)
                                               .arg(rows.size() + 5));
    EXPECT_TRUE(host().line2History.contains(QStringLiteral("Looking up:") + again));

    // One row a page for every tract (the already geocoded row's "7600" tract is empty: no request).
    ASSERT_GT(tracts.size(), 4u);
    EXPECT_EQ(server().requestCount(IncomePath), 3 * int(tracts.size()));
    EXPECT_EQ(server().requestCount(SummaryPath), int(tracts.size()));
    for (const CensusPage page : CensusPages) {
        const std::map<QString, QString> stored = censusRows(page);
        ASSERT_EQ(stored.size(), tracts.size()) << censusPageLayout(page).table.toStdString();
        for (const auto &[tract, values] : tracts) {
            const QList<simulator::CensusFigure> figures =
                simulator::GeocodeData::census(simulator::CensusPage(int(page)), values[3], values[5], tract);
            const int cell = censusPageLayout(page).map.first().cell;
            EXPECT_EQ(stored.at(tract), figures.value(cell - 1).value) << tract.toStdString();
        }
    }

    EXPECT_EQ(host().messages, QStringList{"Finished Geocoding!"});
    EXPECT_EQ(host().line1, "Retreiving Census Data");
    EXPECT_EQ(host().bars[RunBar::Lower].value, host().bars[RunBar::Lower].range.second);
    EXPECT_TRUE(host().transferTexts.contains("Retreiving Census Data. . ."));
    EXPECT_EQ(host().listQueries.first(), "SELECT * FROM [phonebook];");
    EXPECT_EQ(host().listQueries.last(), PhonebookReport);
    EXPECT_EQ(host().suffix, "");
    EXPECT_FALSE(host().busyMark);
    EXPECT_FALSE(host().busyPointer);
    EXPECT_FALSE(host().statusShown);
    EXPECT_FALSE(ui::runFlags().statusInUse);

    // A second run finds every row geocoded and every tract known: no request at all.
    server().clearRequests();
    host().messages.clear();
    EXPECT_EQ(GeocodeRun(host()).start(), GeocodeEnd::Finished);
    EXPECT_EQ(server().requestCount(), 0);
    EXPECT_EQ(host().messages, QStringList{"Finished Geocoding!"});
}

TEST_F(GeocodeRunTest, BrokenAndReservedPagesStoreNoResult)
{
    const struct {
        const char *zip;
        bool found; // the page can be cut and holds lookup()'s values
    } cases[] = {
        {"00001", false}, // no colour text after the street address
        {"00002", false}, // the tract without its end
        {"00003", false}, // an empty page
        {"00004", true},  // 10 MB of filler around the values
        {"00005", false}, // not found
    };
    QList<Row> rows;
    for (const auto &c : cases)
        // 00005 is never found: any address will do.
        rows << Row{QByteArray(c.zip) == "00005" ? QStringLiteral("1 Elm St") : foundAddress(c.zip), c.zip, {}};
    addRows(rows);
    EXPECT_EQ(GeocodeRun(host()).start(), GeocodeEnd::Finished);

    const QList<QStringList> stored = geography();
    ASSERT_EQ(stored.size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        QStringList expected(GeoColumns.size(), QStringLiteral("<null>"));
        expected[1] = QStringLiteral("9999");
        if (cases[i].found)
            expected = expectedGeography(rows[int(i)].address.toString(), cases[i].zip);
        EXPECT_EQ(stored[int(i)], expected) << cases[i].zip;
    }
    EXPECT_EQ(host().counter, "Addresses Geocoded: 1");
}

TEST_F(GeocodeRunTest, TractsWhosePagesLackCellsAddNoRowAndKnownTractsAreSkipped)
{
    addGeocodedRow(QStringLiteral("9999.01")); // two cells a page
    addGeocodedRow(QStringLiteral("9999.02")); // no cell
    addGeocodedRow(QStringLiteral("9999.03")); // the last cell without its end
    addGeocodedRow(QStringLiteral("0123.00"));
    addGeocodedRow(QStringLiteral("0456.00")); // already has its income row
    {
        db::Recordset income = m_master.openRecordset(QStringLiteral("[Income Data]"));
        income.addNew();
        income.setValue(QStringLiteral("Tract / BNA Code"), QStringLiteral("0456.00"));
        income.setValue(QStringLiteral("1"), QStringLiteral("kept"));
        income.update();
    }
    EXPECT_EQ(GeocodeRun(host()).start(), GeocodeEnd::Finished);

    EXPECT_EQ(server().requestCount(AddressPath), 0);
    EXPECT_EQ(censusRequests(), 4 * 4);
    for (const CensusPage page : CensusPages) {
        std::map<QString, QString> rows = censusRows(page);
        if (page == CensusPage::Income) {
            EXPECT_EQ(rows.at("0456.00"), "kept");
        }
        rows.erase("0456.00");
        ASSERT_EQ(rows.size(), 1u) << censusPageLayout(page).table.toStdString();
        EXPECT_EQ(rows.begin()->first, "0123.00");
    }
    EXPECT_EQ(host().bars[RunBar::Lower].range.second, 5);
    EXPECT_EQ(host().bars[RunBar::Lower].value, 5);
    EXPECT_EQ(host().messages, QStringList{"Finished Geocoding!"});
}

TEST_F(GeocodeRunTest, AnotherListTableGetsTheCensusRowsOfItsOwnTractsAndItsReport)
{
    m_master.execute(QStringLiteral("SELECT * INTO [my list] FROM phonebook"));
    const QList<Row> rows = {{foundAddress("10012"), "10012", {}}, {foundAddress("94105"), "94105", {}}};
    addRows(rows, QStringLiteral("my list"));
    // A tract of phonebook only: not the geocoded table's, so not fetched.
    addGeocodedRow(QStringLiteral("0123.00"));
    host().listTable = QStringLiteral("my list");
    EXPECT_EQ(GeocodeRun(host()).start(), GeocodeEnd::Finished);

    const QList<QStringList> stored = geography(QStringLiteral("my list"));
    ASSERT_EQ(stored.size(), 2);
    EXPECT_EQ(stored[0], expectedGeography(rows[0].address.toString(), "10012"));
    EXPECT_EQ(stored[1], expectedGeography(rows[1].address.toString(), "94105"));
    ASSERT_NE(stored[0][7], stored[1][7]);
    EXPECT_EQ(host().listQueries.first(), "SELECT * FROM [my list];");
    EXPECT_EQ(censusRequests(), 2 * 4);
    for (const CensusPage page : CensusPages) {
        const std::map<QString, QString> census = censusRows(page);
        EXPECT_EQ(census.size(), 2u) << censusPageLayout(page).table.toStdString();
        EXPECT_EQ(census.count(stored[0][7]), 1u);
        EXPECT_EQ(census.count(stored[1][7]), 1u);
    }
    EXPECT_EQ(host().listQueries.last(),
              "SELECT [my list].ln AS [Last Name], [fn]+'  '+[mi]+'  '+[gs]+'  '+[sn] AS [First Name], "
              "[my list].[stnum]+' '+[stdir]+' '+[stnam]+' '+[ud]+' '+[un] AS Address, [my list].c AS City, "
              "[my list].s AS State, [z]+'-'+[my list].[z4] AS [Zip Code], '('+[ac]+') '+Left$([p],3)+'-'+"
              "Right$([p],4) AS Phone FROM [my list];");
    EXPECT_EQ(host().messages, QStringList{"Finished Geocoding!"});
}

TEST(ListTableQueries, TheDefaultTableIsNamedAsItStandsOthersInBracketsAndABracketIsRefused)
{
    EXPECT_EQ(tractListQuery("phonebook"),
              "SELECT [Tract / BNA Code], [MSA Code], [State Code], [County Code] FROM phonebook GROUP BY "
              "[Tract / BNA Code], [MSA Code], [State Code], [County Code];");
    EXPECT_EQ(reportQuery("phonebook"), PhonebookReport);
    EXPECT_TRUE(tractListQuery("nj 201").contains(" FROM [nj 201] GROUP BY "));
    for (const char *name : {"a]b", "x]; DELETE FROM phonebook; --", "]"}) {
        for (const auto &query : {tractListQuery, reportQuery}) {
            try {
                query(QString::fromLatin1(name));
                ADD_FAILURE() << name;
            } catch (const db::EngineError &error) {
                EXPECT_EQ(error.number(), db::Err::InvalidName) << name;
            }
        }
    }
}

TEST_F(GeocodeRunTest, ABusyDatabaseDelaysARowButNeverLosesIt)
{
    // Another program holds the database while the second request's answer is to be stored: an address
    // row in one case, a housing row of the first tract in the other.
    const struct {
        const char *name;
        bool addresses;
    } cases[] = {{"address rows", true}, {"census rows", false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        QList<Row> rows;
        if (c.addresses) {
            for (int n = 1; n <= 3; ++n)
                rows << Row{foundAddress("10012", n * 10), "10012", {}};
            addRows(rows);
        } else {
            addGeocodedRow(QStringLiteral("0123.00"));
            addGeocodedRow(QStringLiteral("0124.00"));
        }
        DatabaseLock lock(m_dir->filePath("masterlist.mdb"));
        host().onFetch = [&](int fetch) {
            if (fetch == 2) {
                ASSERT_TRUE(lock.take(7500)); // longer than the engine waits for a lock
            }
        };
        EXPECT_EQ(GeocodeRun(host()).start(), GeocodeEnd::Finished);
        lock.release();
        EXPECT_TRUE(lock.heldToTheEnd());

        const QList<QStringList> stored = geography();
        for (int i = 0; i < rows.size(); ++i)
            EXPECT_EQ(stored[i], expectedGeography(rows[i].address.toString(), "10012")) << i;
        if (c.addresses) {
            EXPECT_EQ(host().counter, QStringLiteral("Addresses Geocoded: %1").arg(rows.size()));
        }
        // Every tract met has its four census rows.
        QSet<QString> tracts;
        for (const QStringList &row : stored)
            tracts << row[7];
        for (const CensusPage page : CensusPages)
            EXPECT_EQ(censusRows(page).size(), size_t(tracts.size()))
                << censusPageLayout(page).table.toStdString();
        EXPECT_TRUE(host().line2History.contains(retrieval::DatabaseBusyText));
        EXPECT_EQ(host().messages, QStringList{"Finished Geocoding!"});
    }
}

TEST_F(GeocodeRunTest, ACensusTableLackingAColumnIsNamedAndTheRunGoesOn)
{
    addGeocodedRow(QStringLiteral("0123.00"));
    addGeocodedRow(QStringLiteral("0124.00"));
    m_master.tableDefs()[QStringLiteral("Housing Data")].fields().remove(QStringLiteral("3"));
    EXPECT_EQ(GeocodeRun(host()).start(), GeocodeEnd::Finished);

    EXPECT_EQ(censusRows(CensusPage::Income).size(), 2u);
    EXPECT_EQ(censusRows(CensusPage::Summary).size(), 2u);
    EXPECT_TRUE(censusRows(CensusPage::Housing).empty());
    ASSERT_EQ(host().messages.size(), 3);
    for (int i = 0; i < 2; ++i)
        EXPECT_TRUE(host().messages[i].contains("Housing Data")) << host().messages[i].toStdString();
    EXPECT_EQ(host().messages.last(), "Finished Geocoding!");
}

TEST_F(GeocodeRunTest, StopAmongTheAddressesCancelsBeforeAnyCensusRequest)
{
    QList<Row> rows;
    for (int n = 1; n <= 6; ++n)
        rows << Row{foundAddress("10012", n * 10), "10012", {}};
    addRows(rows);
    stopDuringRequest(3);
    EXPECT_EQ(GeocodeRun(host()).start(), GeocodeEnd::Cancelled);

    const QList<QStringList> stored = geography();
    EXPECT_EQ(stored[0], expectedGeography(rows[0].address.toString(), "10012"));
    EXPECT_EQ(stored[1], expectedGeography(rows[1].address.toString(), "10012"));
    // The abandoned page leaves its row to be looked up again; later rows are untouched.
    for (int i = 2; i < rows.size(); ++i)
        EXPECT_EQ(stored[i][1], "<null>") << i;
    EXPECT_EQ(server().requestCount(AddressPath), 3);
    EXPECT_EQ(censusRequests(), 0);
    EXPECT_EQ(host().messages, QStringList{"Geocode cancelled by user!"});
    EXPECT_FALSE(host().busyMark);
    EXPECT_FALSE(host().statusShown);
}

TEST_F(GeocodeRunTest, StopDuringTheCensusPagesEndsAfterThatPageOrBetweenTracts)
{
    const struct {
        const char *name;
        int stopAt;     // the census request awaited when Stop is pressed (1 to 4: the first tract's)
        GeocodeEnd end;
        int requests;
        QStringList messages;
    } cases[] = {
        {"income page", 5, GeocodeEnd::Cancelled, 5, {"Geocode cancelled by user!"}},
        {"population page", 7, GeocodeEnd::Cancelled, 7, {"Geocode cancelled by user!"}},
        {"summary page", 8, GeocodeEnd::Stopped, 8, {"Geocode stopped by user", "Geocode cancelled by user!"}},
    };
    for (const auto &c : cases) {
        SetUp();
        addGeocodedRow(QStringLiteral("0123.00"));
        addGeocodedRow(QStringLiteral("0124.00"));
        addGeocodedRow(QStringLiteral("0125.00"));
        stopDuringRequest(c.stopAt);
        EXPECT_EQ(GeocodeRun(host()).start(), c.end) << c.name;
        EXPECT_EQ(censusRequests(), c.requests) << c.name;
        EXPECT_EQ(host().messages, c.messages) << c.name;
        // The first tract is whole; the second has nothing from its abandoned page on.
        EXPECT_EQ(censusRows(CensusPage::Income).size(), c.stopAt == 5 ? 1u : 2u) << c.name;
        EXPECT_EQ(censusRows(CensusPage::Summary).size(), 1u) << c.name;
        EXPECT_FALSE(host().busyMark) << c.name;
        EXPECT_FALSE(ui::runFlags().statusInUse) << c.name;
    }
}

TEST_F(GeocodeRunTest, NoAddressToGeocodeEndsWithTheFailureEnd)
{
    const struct {
        const char *name;
        QString table;
        QString report; // the query the list view is left with
    } cases[] = {
        {"no row with an address", QStringLiteral("phonebook"), PhonebookReport},
        {"a list table that cannot be read", QStringLiteral("no such table"), reportQuery("no such table")},
    };
    for (const auto &c : cases) {
        SetUp();
        addRows({{"", "10012", {}}, {"", "10013", {}}});
        host().listTable = c.table;
        EXPECT_EQ(GeocodeRun(host()).start(), GeocodeEnd::NoRecords) << c.name;
        EXPECT_EQ(host().messages, QStringList{"You Have no records to GEO Code!"}) << c.name;
        EXPECT_EQ(host().transferTexts, (QStringList{"Error", "Waiting for User Input. . ."})) << c.name;
        EXPECT_EQ(host().listQueries.last(), c.report) << c.name;
        EXPECT_EQ(server().requestCount(), 0) << c.name;
        EXPECT_FALSE(host().busyMark) << c.name;
        EXPECT_FALSE(host().busyPointer) << c.name;
        EXPECT_FALSE(ui::runFlags().statusInUse) << c.name;
    }
}

TEST_F(GeocodeRunTest, AStartWhileBusyOnlySaysSoAndARunClearsItsFlags)
{
    addRows({{"1 Elm St", "10012", {}}});
    host().busyMark = true;
    EXPECT_EQ(GeocodeRun(host()).start(), GeocodeEnd::Refused);
    EXPECT_EQ(host().messages, QStringList{"Still completing last step."});
    EXPECT_EQ(server().requestCount(), 0);
    EXPECT_EQ(host().firstUseSteps, 0);

    host().busyMark = false;
    ui::runFlags().stop = true;
    ui::runFlags().retry = true;
    ui::runFlags().lookupFailed = true;
    EXPECT_EQ(GeocodeRun(host()).start(), GeocodeEnd::Finished);
    EXPECT_EQ(server().requestCount(AddressPath), 1);
    EXPECT_EQ(host().firstUseSteps, 1);
    EXPECT_FALSE(ui::runFlags().lookupFailed);
}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
