// The retrieval run against the real sample site over loopback HTTP and a real master database, through
// a host that keeps the window texts as plain values: what is stored, what is asked, how each run ends.
#include "httptransfer.h"
#include "pagefetcher.h"
#include "retrievalrun.h"
#include "runhost.h"
#include "storewhenfree.h"

#include <databaselock.h>
#include <fakerunwindow.h>

#include <directorydata.h>
#include <engine.h>
#include <engineerror.h>
#include <listinglink.h>
#include <masterlayout.h>
#include <recordset.h>
#include <runflags.h>
#include <server.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>

using namespace retrieval;

namespace {

const QString Results = QStringLiteral("/find_person_results.pl");

// The main window and status window reduced to values, with the real transfer and fetcher.
class FakeHost : public FakeRunWindow<RunHost>
{
public:
    using FakeRunWindow::FakeRunWindow;

    void setStopCaption(const QString &caption) override { stopCaption = caption; }
    void setStatusLine2(const QString &text) override
    {
        FakeRunWindow::setStatusLine2(text);
        if (onLine2)
            onLine2(text);
    }
    QString areaCode() const override { return ac; }
    QString prefix() const override { return pre; }
    void setAreaCode(const QString &text) override { ac = text; }
    void setPrefix(const QString &text) override { pre = text; }
    void setPageText(const QString &text) override { page = text; }
    void setRequestUrl(const QString &url) override
    {
        requestUrls << url;
        if (onRequest)
            onRequest(requestUrls.size());
    }
    QString directoryUrl() const override { return baseUrl; }
    void setListCountText(const QString &text) override { listCount = text; }
    void setRetrievedText(const QString &text) override { retrieved = text; }
    bool autoMode() const override { return automatic; }
    bool autoGeocode() const override { return geocode; }
    QString prefixTableName() const override { return prefixTable; }
    void refreshPrefixView() override { ++prefixViewRefreshes; }
    void startGeocoding() override { ++geocodingStarts; }

    QString stopCaption, ac, pre, page, listCount, retrieved;
    QStringList requestUrls;
    bool automatic = false, geocode = false;
    QString prefixTable = QStringLiteral("prefixlist");
    int prefixViewRefreshes = 0, geocodingStarts = 0;
    std::function<void(int)> onRequest; // called with the number of requests built so far
    std::function<void(const QString &)> onLine2;
};

// A value as the program stores it: the site percent-encodes it and every escape reads back as a blank.
QString asStored(const QString &raw)
{
    static const QRegularExpression escape(QStringLiteral("%.."));
    return QString::fromLatin1(simulator::percentEncode(raw)).replace(escape, QStringLiteral(" "));
}

QStringList storedValues(const simulator::Listing &listing)
{
    QStringList values;
    for (const QString &raw : listing.values())
        values << asStored(raw);
    return values;
}

struct Walk {
    QList<QStringList> listings; // in the order the run stores them
    int requests = 0;
};

// What a run over `pre` from suffix `fromSuffix`, page `fromPage`, must store and ask: each suffix's pages
// until the first page without listings.
Walk expectedWalk(const simulator::DirectoryData &data, const QString &ac, const QString &pre,
                  int fromSuffix = 0, int fromPage = 1)
{
    Walk walk;
    for (int n = fromSuffix; n <= 99; ++n) {
        const QString five = pre + suffixText(n);
        for (int page = n == fromSuffix ? fromPage : 1;; ++page) {
            ++walk.requests;
            const QList<simulator::Listing> listings = data.listings(ac, five, page);
            if (listings.isEmpty())
                break;
            for (const simulator::Listing &listing : listings)
                walk.listings << storedValues(listing);
        }
    }
    return walk;
}

class RetrievalRunTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_master = schema::createMasterDatabase(m_dir.filePath(QStringLiteral("masterlist.mdb")));
        ASSERT_TRUE(m_server.listen());
        newHost();
    }

    // A fresh host over the same folder and site, with the run flags as at start-up.
    FakeHost &newHost()
    {
        ui::runFlags() = ui::RunFlags();
        m_hostHolder = std::make_unique<FakeHost>(m_dir.path());
        m_hostHolder->baseUrl = m_server.directoryUrl();
        return *m_hostHolder;
    }

    void lockDuringARun(DatabaseLock &lock, int holdMs);

    void addPrefix(const QString &ac, const QString &pre, bool done, const QString &xx = QString(),
                   const QString &page = QString())
    {
        db::Recordset rows = m_master.openRecordset(QStringLiteral("prefixlist"));
        rows.addNew();
        rows.setValue(QStringLiteral("ac"), ac);
        rows.setValue(QStringLiteral("pre"), pre);
        rows.setValue(QStringLiteral("done"), done);
        if (!xx.isNull())
            rows.setValue(QStringLiteral("XX"), xx);
        if (!page.isNull())
            rows.setValue(QStringLiteral("page"), page);
        rows.update();
    }

    // The list table's sixteen link values, row by row in the order stored.
    QList<QStringList> storedListings()
    {
        QList<QStringList> rows;
        db::Recordset rs = m_master.openRecordset(QStringLiteral("SELECT * FROM phonebook ORDER BY [index]"),
                                                  db::RecordsetType::Snapshot);
        for (; !rs.eof(); rs.moveNext()) {
            QStringList values;
            for (const char *column : simulator::Listing::keys())
                values << rs.value(QLatin1String(column)).toString();
            rows << values;
        }
        return rows;
    }

    struct PrefixRow {
        QString ac, pre, xx, page;
        bool done = false;
        bool updated = false;
    };

    QList<PrefixRow> prefixRows()
    {
        QList<PrefixRow> rows;
        db::Recordset rs = m_master.openRecordset(QStringLiteral("SELECT * FROM prefixlist"),
                                                  db::RecordsetType::Snapshot);
        for (; !rs.eof(); rs.moveNext())
            rows << PrefixRow{rs.value("ac").toString(), rs.value("pre").toString(),
                              rs.value("XX").toString(), rs.value("page").toString(),
                              rs.value("done").toBool(), !rs.value("Last Update").isNull()};
        return rows;
    }

    FakeHost &host() { return *m_hostHolder; }

    QList<simulator::QueryMap> requests() { return m_server.requests(Results); }

    QTemporaryDir m_dir;
    db::Database m_master;
    simulator::Server m_server;
    std::unique_ptr<FakeHost> m_hostHolder;
};

} // namespace

TEST(RequestAddress, EveryValueIsPercentEncodedAndThePageKeepsItsBlank)
{
    const QString base = QStringLiteral("http://h/find_person_results.pl?fid=p");
    struct Case {
        QString ac, p, page, expected;
    } cases[] = {
        {"212", "55507", pageText(2), base + "&ac=212&p=55507&page=%202"},
        {"2 1", "5&5=7", pageText(10), base + "&ac=2%201&p=5%265%3D7&page=%2010"},
        {"O'B", "ä#?", pageText(1), base + "&ac=O%27B&p=%C3%A4%23%3F&page=%201"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(resultPageUrl(base, c.ac, c.p, c.page), c.expected) << c.ac.toStdString();
}

TEST(RequestAddress, NumbersAsTheRunHoldsAndReadsThem)
{
    EXPECT_EQ(pageText(3), " 3");
    EXPECT_EQ(pageText(0), " 0");
    EXPECT_EQ(suffixText(0), "00");
    EXPECT_EQ(suffixText(7), "07");
    EXPECT_EQ(suffixText(42), "42");
    const std::pair<const char *, int> numbers[] = {
        {" 4", 4}, {"37", 37}, {"", 0}, {"x1", 0}, {"12ab", 12}, {"  -3", -3}, {"99999999999999", 999999999},
    };
    for (const auto &[text, number] : numbers)
        EXPECT_EQ(leadingNumber(QString::fromLatin1(text)), number) << text;
}

TEST_F(RetrievalRunTest, ManualRunStoresExactlyTheSiteListingsOfOnePrefix)
{
    host().ac = QStringLiteral("212");
    host().pre = QStringLiteral("555");
    RetrievalRun run(host());
    EXPECT_EQ(run.start(), RunEnd::Finished);

    const Walk walk = expectedWalk(m_server.directoryData(), host().ac, host().pre);
    ASSERT_GT(walk.listings.size(), 100);
    EXPECT_EQ(storedListings(), walk.listings);
    EXPECT_EQ(m_server.requestCount(Results), walk.requests);
    EXPECT_EQ(run.added(), walk.listings.size());

    // Every suffix starts at page 1 (page 0 would be answered like page 1 and stored twice).
    QString lastSuffix;
    for (const simulator::QueryMap &query : requests()) {
        if (query.value("p") != lastSuffix) {
            EXPECT_EQ(query.value("page"), " 1") << query.value("p").toStdString();
        }
        lastSuffix = query.value("p");
        EXPECT_EQ(query.value("ac"), "212");
    }
    EXPECT_TRUE(host().requestUrls.first().endsWith("?fid=p&ac=212&p=55500&page=%201"));

    EXPECT_EQ(host().line1, "Retrieving List");
    EXPECT_EQ(host().line2History.first(), "Area Code:212  Prefix:555");
    EXPECT_EQ(host().line2, "Finished !!");
    EXPECT_EQ(host().stopCaption, "OK");
    EXPECT_TRUE(host().busyMark); // until the status window is closed
    EXPECT_FALSE(host().bars[RunBar::Lower].visible);
    EXPECT_EQ(host().bars[RunBar::Upper].value, 99);
    EXPECT_EQ(host().suffix, "99");
    EXPECT_EQ(host().retrieved, QStringLiteral("Retrieved: %1").arg(walk.listings.size()));
    EXPECT_EQ(host().listCount, QStringLiteral("ListCount:%1").arg(walk.listings.size()));
    EXPECT_EQ(host().firstUseSteps, 1);
    EXPECT_TRUE(host().messages.isEmpty());
    // A manual run leaves the prefix list alone.
    EXPECT_EQ(host().prefixViewRefreshes, 0);
}

TEST_F(RetrievalRunTest, ASuffixWithoutListingsCostsOneRequest)
{
    m_server.setShape(simulator::DirectoryShape::empty());
    host().ac = QStringLiteral("312");
    host().pre = QStringLiteral("444");
    EXPECT_EQ(RetrievalRun(host()).start(), RunEnd::Finished);
    EXPECT_EQ(m_server.requestCount(Results), 100);
    EXPECT_TRUE(storedListings().isEmpty());
}

TEST_F(RetrievalRunTest, AutomaticRunSkipsDoneRowsOnEveryPass)
{
    struct Case {
        const char *name;
        QList<bool> done; // rows 201/555, 202/556, ... in order
        RunEnd end;
        const char *line1;
        const char *line2;
        bool busyMarkAfter;
    } cases[] = {
        {"done rows between and after open ones", {false, true, false, true}, RunEnd::ListFinished,
         "Finished retrieving list!", "", false},
        {"done rows between open ones", {true, false, true, false}, RunEnd::Finished,
         "Looking up Phone Area Code:204", "Finished !!", true},
    };
    m_server.setShape(simulator::DirectoryShape::fixed(1, 2));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        m_master.execute(QStringLiteral("DELETE FROM prefixlist"));
        m_master.execute(QStringLiteral("DELETE FROM phonebook"));
        m_server.clearRequests();
        for (int i = 0; i < c.done.size(); ++i)
            addPrefix(QString::number(201 + i), QString::number(555 + i), c.done[i]);
        newHost().automatic = true;

        EXPECT_EQ(RetrievalRun(host()).start(), c.end);

        // Only the open rows were asked for, each suffix's page 1 with listings and page 2 without.
        QSet<QString> asked;
        for (const simulator::QueryMap &query : requests())
            asked << query.value("ac") + "/" + query.value("p").left(3);
        QSet<QString> open;
        int openRows = 0;
        const QList<PrefixRow> rows = prefixRows();
        for (int i = 0; i < rows.size(); ++i) {
            if (!c.done[i]) {
                open << rows[i].ac + "/" + rows[i].pre;
                ++openRows;
            }
            // Every row ends done; the ones this run did carry its place and date.
            EXPECT_TRUE(rows[i].done) << i;
            EXPECT_EQ(rows[i].updated, !c.done[i]) << i;
            EXPECT_EQ(rows[i].xx, c.done[i] ? "" : "99") << i;
            EXPECT_EQ(rows[i].page, c.done[i] ? "" : " 1") << i;
        }
        EXPECT_EQ(asked, open);
        EXPECT_EQ(m_server.requestCount(Results), openRows * 200);
        EXPECT_EQ(storedListings().size(), openRows * 100 * 2);
        EXPECT_EQ(host().prefixViewRefreshes, openRows);
        EXPECT_EQ(host().line1, c.line1);
        EXPECT_EQ(host().line2, c.line2);
        EXPECT_EQ(host().stopCaption, "OK");
        EXPECT_EQ(host().busyMark, c.busyMarkAfter);
        EXPECT_TRUE(host().messages.isEmpty());
    }
}

TEST_F(RetrievalRunTest, AllRowsDoneFinishesTheListWithoutARequest)
{
    addPrefix("212", "555", true);
    addPrefix("212", "556", true);
    host().automatic = true;
    host().geocode = true;
    EXPECT_EQ(RetrievalRun(host()).start(), RunEnd::Geocoding);
    EXPECT_EQ(m_server.requestCount(), 0);
    EXPECT_EQ(host().line1, "Finished retrieving list!");
    EXPECT_EQ(host().line2, "");
    EXPECT_EQ(host().stopCaption, "OK");
    EXPECT_FALSE(host().busyMark);
    EXPECT_EQ(host().geocodingStarts, 1);
    EXPECT_EQ(host().bars[RunBar::Lower].range, std::make_pair(0, 2));
}

TEST_F(RetrievalRunTest, ResumedPrefixStartsAtItsSavedSuffixAndPage)
{
    m_server.setShape(simulator::DirectoryShape::fixed(5, 3));
    addPrefix("415", "777", false, "37", " 4");
    host().automatic = true;
    EXPECT_EQ(RetrievalRun(host()).start(), RunEnd::Finished);

    const QList<simulator::QueryMap> asked = requests();
    ASSERT_GE(asked.size(), 4);
    EXPECT_EQ(asked[0].value("p"), "77737");
    EXPECT_EQ(asked[0].value("page"), " 4");
    EXPECT_EQ(asked[1].value("page"), " 5");
    EXPECT_EQ(asked[2].value("page"), " 6"); // past the last: ends the suffix
    EXPECT_EQ(asked[3].value("p"), "77738");
    EXPECT_EQ(asked[3].value("page"), " 1");

    const Walk walk = expectedWalk(m_server.directoryData(), "415", "777", 37, 4);
    EXPECT_EQ(asked.size(), walk.requests);
    EXPECT_EQ(storedListings(), walk.listings);
    const PrefixRow row = prefixRows().value(0);
    EXPECT_TRUE(row.done);
    EXPECT_EQ(row.xx, "99");
    EXPECT_EQ(row.page, " 5");
}

TEST_F(RetrievalRunTest, StoppedRunResumesAndEveryListingEndsUpStored)
{
    m_server.setShape(simulator::DirectoryShape::fixed(2, 5));
    addPrefix("503", "321", false);
    host().automatic = true;
    // A Stop while the 41st page (suffix 13, page 2) is awaited.
    host().onRequest = [](int requests) {
        if (requests == 41)
            QTimer::singleShot(0, [] { ui::runFlags().stop = true; });
    };
    EXPECT_EQ(RetrievalRun(host()).start(), RunEnd::Stopped);
    EXPECT_EQ(host().messages, QStringList{"Operation stopped by user"});
    EXPECT_FALSE(host().busyMark);
    const QList<QStringList> first = storedListings();
    const PrefixRow stopped = prefixRows().value(0);
    EXPECT_FALSE(stopped.done);
    EXPECT_FALSE(stopped.updated);
    // Suffixes 00 to 12 whole (three requests each) and page 1 of suffix 13 are stored.
    EXPECT_EQ(first.size(), 13 * 15 + 10);
    EXPECT_EQ(stopped.xx, "13");
    EXPECT_EQ(stopped.page, " 1");

    host().onRequest = nullptr;
    host().messages.clear();
    EXPECT_EQ(RetrievalRun(host()).start(), RunEnd::Finished);
    const QList<QStringList> all = storedListings();
    const Walk whole = expectedWalk(m_server.directoryData(), "503", "321");
    for (const QStringList &listing : whole.listings)
        EXPECT_TRUE(all.contains(listing)) << listing.join('&').toStdString();
    // The resumed page is stored again: the run makes no duplicate test.
    EXPECT_EQ(all.size(), whole.listings.size() + 10);
    EXPECT_TRUE(prefixRows().value(0).done);
    EXPECT_TRUE(host().messages.isEmpty());
}

TEST_F(RetrievalRunTest, RunsThatCannotStartEndWithTheirMessage)
{
    struct Case {
        const char *name;
        std::function<void(FakeHost &)> setUp;
        RunEnd end;
        QString message; // empty: the engine's own text
    } cases[] = {
        {"a run under way", [](FakeHost &h) { h.busyMark = true; }, RunEnd::Refused,
         "Still completing last step."},
        {"empty prefix list", [](FakeHost &h) { h.automatic = true; }, RunEnd::NoPrefixList,
         "You must first create a prefix list!"},
        {"no area code", [](FakeHost &h) { h.pre = "555"; }, RunEnd::NoPlace,
         "Please Enter an Area Code and Prefix, or enable auto prefix list to begin, "},
        {"no prefix", [](FakeHost &h) { h.ac = "212"; }, RunEnd::NoPlace,
         "Please Enter an Area Code and Prefix, or enable auto prefix list to begin, "},
        {"no such list table",
         [](FakeHost &h) {
             h.ac = "212";
             h.pre = "555";
             h.listTable = "gone";
         },
         RunEnd::OpenFailed, ""},
        {"no such prefix list table", [](FakeHost &h) { h.prefixTable = "gone"; }, RunEnd::OpenFailed, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        FakeHost &host = newHost();
        c.setUp(host);
        const bool busyBefore = host.busyMark;
        EXPECT_EQ(RetrievalRun(host).start(), c.end);
        ASSERT_EQ(host.messages.size(), 1);
        if (c.message.isEmpty()) {
            EXPECT_TRUE(host.messages[0].contains("gone")) << host.messages[0].toStdString();
        } else {
            EXPECT_EQ(host.messages[0], c.message);
        }
        EXPECT_EQ(host.busyMark, busyBefore);
        EXPECT_FALSE(host.statusShown);
        EXPECT_FALSE(ui::runFlags().statusInUse);
        EXPECT_EQ(m_server.requestCount(), 0);
    }
    EXPECT_TRUE(storedListings().isEmpty());
}

TEST_F(RetrievalRunTest, RefusedValuesAndRowsDoNotStopThePage)
{
    // One suffix (a resumed row) of one page of four listings, into list tables the engine refuses
    // parts of: a last name too long for its column is left out, a row lacking a required value is not
    // saved. Every listing met is counted all the same.
    struct Case {
        const char *table;
        const char *create;
        int rows;
    } cases[] = {
        {"narrow", "CREATE TABLE narrow (ln TEXT(1), p TEXT(50))", 4},
        {"strict", "CREATE TABLE strict (ln TEXT(50), needed TEXT(5) NOT NULL)", 0},
    };
    m_server.setShape(simulator::DirectoryShape::fixed(1, 4));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.table);
        m_master.execute(c.create);
        m_master.execute(QStringLiteral("DELETE FROM prefixlist"));
        addPrefix("212", "555", false, "99", " 1");
        FakeHost &h = newHost();
        h.automatic = true;
        h.listTable = c.table;
        EXPECT_EQ(RetrievalRun(h).start(), RunEnd::Finished);
        db::Recordset rows = m_master.openRecordset(QStringLiteral("SELECT * FROM [%1]").arg(c.table),
                                                    db::RecordsetType::Snapshot);
        const QList<simulator::Listing> site = m_server.directoryData().listings("212", "55599", 1);
        int stored = 0;
        for (; !rows.eof(); rows.moveNext(), ++stored) {
            EXPECT_TRUE(rows.value("ln").isNull());
            EXPECT_EQ(rows.value("p").toString(), asStored(site.value(stored).p));
        }
        EXPECT_EQ(stored, c.rows);
        EXPECT_EQ(h.retrieved, "Retrieved: 4");
        EXPECT_EQ(h.listCount, QStringLiteral("ListCount:%1").arg(c.rows));
        EXPECT_TRUE(prefixRows().value(0).done);
    }
}

TEST_F(RetrievalRunTest, BadPagesNeverStopTheRunAndOnlyWholeListingsAreStored)
{
    // Each case walks only suffix 99 (a resumed row), page 1 and the empty page 2.
    struct Case {
        const char *ac;
        const char *name;
        int expectedRows; // -1: exactly the site's listings of that page
    } cases[] = {
        {"101", "10 MB page", -1},
        {"102", "binary bytes", 0},
        {"103", "lower-case marker", -1},
        {"104", "marker without values", -1},
        {"105", "five values", -1},
        {"106", "percent at the end", -1},
        {"107", "no closing bracket", -1},
        {"108", "two links on a line", 2},
        {"002", "error status", 0},
        {"011", "body cut once, then whole", -1},
    };
    m_server.setShape(simulator::DirectoryShape::fixed(1, 4));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        m_master.execute(QStringLiteral("DELETE FROM prefixlist"));
        m_master.execute(QStringLiteral("DELETE FROM phonebook"));
        addPrefix(c.ac, "555", false, "99", " 1");
        newHost().automatic = true;

        EXPECT_EQ(RetrievalRun(host()).start(), RunEnd::Finished);
        const Walk walk = expectedWalk(m_server.directoryData(), c.ac, "555", 99, 1);
        if (c.expectedRows < 0) {
            EXPECT_EQ(storedListings(), walk.listings);
        } else {
            EXPECT_EQ(storedListings().size(), c.expectedRows);
        }
        EXPECT_TRUE(prefixRows().value(0).done);
        EXPECT_TRUE(host().messages.isEmpty());
    }
    // The cut body was asked again with the status lines of a repeat.
    EXPECT_TRUE(host().line2History.contains("Request timed out. Please Wait will retry."));
    EXPECT_TRUE(host().line2History.contains("Looking up prefix:555"));
}

namespace {

// Longer than the engine itself waits for a lock, so a store fails at least once and is repeated.
constexpr int LongerThanTheEngineWaitsMs = 7500;

} // namespace

// An automatic run of 503-321 (two pages a suffix, fifteen listings) during which another program takes
// the database at the 41st request (suffix 13, page 2) and holds it for holdMs.
void RetrievalRunTest::lockDuringARun(DatabaseLock &lock, int holdMs)
{
    m_server.setShape(simulator::DirectoryShape::fixed(2, 5));
    addPrefix("503", "321", false);
    host().automatic = true;
    host().onRequest = [&lock, holdMs](int requests) {
        if (requests == 41) {
            ASSERT_TRUE(lock.take(holdMs));
        }
    };
}

TEST_F(RetrievalRunTest, ABusyDatabaseDelaysAPageButNeverLosesIt)
{
    DatabaseLock lock(m_dir.filePath("masterlist.mdb"));
    lockDuringARun(lock, LongerThanTheEngineWaitsMs);
    EXPECT_EQ(RetrievalRun(host()).start(), RunEnd::Finished);
    lock.release();
    EXPECT_TRUE(lock.heldToTheEnd());

    // Every listing stored once, in order; the prefix is done.
    EXPECT_EQ(storedListings(), expectedWalk(m_server.directoryData(), "503", "321").listings);
    EXPECT_TRUE(prefixRows().value(0).done);
    EXPECT_TRUE(host().messages.isEmpty());
    // The wait was told on the status line, which then read as before.
    const qsizetype busy = host().line2History.indexOf(DatabaseBusyText);
    ASSERT_GT(busy, 0);
    EXPECT_EQ(host().line2History.value(busy + 1), host().line2History.value(busy - 1));
    EXPECT_EQ(host().line2, "Finished !!");
}

TEST_F(RetrievalRunTest, AStopWhileTheDatabaseIsBusyKeepsThePlaceBeforeThePageNotStored)
{
    DatabaseLock lock(m_dir.filePath("masterlist.mdb"));
    lockDuringARun(lock, 60000);
    // The user stops the run while it waits to store the page.
    host().onLine2 = [](const QString &text) {
        if (text == DatabaseBusyText)
            QTimer::singleShot(0, [] { ui::runFlags().stop = true; });
    };
    EXPECT_EQ(RetrievalRun(host()).start(), RunEnd::Stopped);
    lock.release();
    EXPECT_EQ(host().messages, QStringList{"Operation stopped by user"});

    // Suffixes 00 to 12 whole and page 1 of suffix 13; the place names that page, not the one not stored.
    EXPECT_EQ(storedListings().size(), 13 * 15 + 10);
    const PrefixRow stopped = prefixRows().value(0);
    EXPECT_FALSE(stopped.done);
    EXPECT_EQ(stopped.xx, "13");
    EXPECT_EQ(stopped.page, " 1");

    // The next run resumes there (asking the saved page again) and brings the rest.
    host().onRequest = nullptr;
    host().onLine2 = nullptr;
    host().messages.clear();
    EXPECT_EQ(RetrievalRun(host()).start(), RunEnd::Finished);
    const Walk whole = expectedWalk(m_server.directoryData(), "503", "321");
    EXPECT_EQ(storedListings().size(), whole.listings.size() + 10);
    EXPECT_TRUE(prefixRows().value(0).done);
}

TEST_F(RetrievalRunTest, TheApplicationsEndEndsARunWaitingForAPageAsAStop)
{
    // Once the application was told to end, a page wait that went on would never end.
    m_server.setShape(simulator::DirectoryShape::fixed(2, 5));
    simulator::Misbehaviour slow;
    slow.delayMs = 200;
    m_server.setMisbehaviour(slow);
    addPrefix("503", "321", false);
    host().automatic = true;
    host().onRequest = [](int requests) {
        if (requests == 5)
            QTimer::singleShot(20, [] { QCoreApplication::exit(0); });
    };
    std::optional<RunEnd> end;
    QTimer::singleShot(0, [&] { end = RetrievalRun(host()).start(); });
    QCoreApplication::exec();

    ASSERT_TRUE(end.has_value());
    EXPECT_EQ(*end, RunEnd::Stopped);
    // The four pages before it are kept, and the place names the last of them.
    EXPECT_EQ(storedListings().size(), 15 + 10);
    const PrefixRow row = prefixRows().value(0);
    EXPECT_EQ(row.xx, "01");
    EXPECT_EQ(row.page, " 1");
    EXPECT_FALSE(row.done);
}

namespace {

// The site of the killed run: every suffix one page of five listings, each page a little slow.
void shapeForKill(simulator::Server &server)
{
    server.setShape(simulator::DirectoryShape::fixed(1, 5));
    simulator::Misbehaviour slow;
    slow.delayMs = 10;
    server.setMisbehaviour(slow);
}

// The run the test kills: an automatic run in a process of its own over FOLDER's master database.
int runToBeKilled(const QString &folder)
{
    simulator::Server server;
    shapeForKill(server);
    if (!server.listen())
        return 2;
    FakeHost host(folder);
    host.baseUrl = server.directoryUrl();
    host.automatic = true;
    RetrievalRun(host).start();
    return 3; // not reached when the test kills it in time
}

} // namespace

TEST_F(RetrievalRunTest, KilledRunKeepsWholePagesAndTheNextRunResumes)
{
    addPrefix("503", "321", false);
    m_master.close();
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--run-to-be-killed"), m_dir.path()});
    ASSERT_TRUE(child.waitForStarted());
    const auto storedCount = [&] {
        db::Database master =
            db::Engine::instance().defaultWorkspace().openDatabase(m_dir.filePath("masterlist.mdb"));
        db::Recordset rows = master.openRecordset(QStringLiteral("SELECT Count(*) FROM phonebook"),
                                                  db::RecordsetType::Snapshot);
        return rows.value(0).toInt();
    };
    QElapsedTimer waited;
    waited.start();
    while (storedCount() < 100 && child.state() == QProcess::Running && waited.elapsed() < 20000)
        QThread::msleep(5);
    ASSERT_EQ(child.state(), QProcess::Running) << "the run ended before it was killed";
    child.kill();
    child.waitForFinished();
    m_master = db::Engine::instance().defaultWorkspace().openDatabase(m_dir.filePath("masterlist.mdb"));

    // What was committed is whole pages, up to the page the prefix row names.
    const PrefixRow killed = prefixRows().value(0);
    EXPECT_FALSE(killed.done);
    EXPECT_EQ(killed.page, " 1");
    const int savedSuffix = killed.xx.toInt();
    EXPECT_GE(savedSuffix, 19);
    EXPECT_LT(savedSuffix, 99);
    const QList<QStringList> kept = storedListings();
    const simulator::DirectoryData site(simulator::DirectoryShape::fixed(1, 5));
    const Walk pagesBefore = expectedWalk(site, "503", "321");
    EXPECT_EQ(kept, pagesBefore.listings.mid(0, 5 * (savedSuffix + 1)));

    m_server.setShape(simulator::DirectoryShape::fixed(1, 5));
    host().automatic = true;
    EXPECT_EQ(RetrievalRun(host()).start(), RunEnd::Finished);
    const QList<QStringList> all = storedListings();
    // The saved page is asked again and stored twice; every other listing once.
    EXPECT_EQ(all.size(), 500 + 5);
    EXPECT_EQ(all.mid(kept.size(), 5), kept.mid(kept.size() - 5));
    EXPECT_EQ(all.mid(kept.size() + 5), pagesBefore.listings.mid(5 * (savedSuffix + 1)));
    EXPECT_TRUE(prefixRows().value(0).done);
}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc == 3 && QByteArray(argv[1]) == "--run-to-be-killed")
        return runToBeKilled(QString::fromLocal8Bit(argv[2]));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
