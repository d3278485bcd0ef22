// The page fetcher with the real transfer control against the real sample site on loopback.
#include "pagefetcher.h"

#include "httpmessage.h"
#include "httptransfer.h"
#include "reservedcodes.h"
#include "resultpage.h"
#include "runflags.h"
#include "server.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <sys/resource.h>

using retrieval::HttpTransfer;
using retrieval::PageFetcher;
using retrieval::TransferDisplay;
using retrieval::TransferIcon;

namespace
{

const QString timedOut = QStringLiteral("Request timed out. Please Wait will retry.");

// Answers /empty with an empty body.
class EmptyPage : public simulator::Handler
{
public:
    // Returns a default response, which the "empty body" case expects to arrive as a zero-byte
    // spool that still replaces the stale bytes written before it.
    simulator::HttpResponse answer(const simulator::HttpRequest &, simulator::PageFault) override
    {
        return {};
    }
};

// Sets only the address, so every other field keeps its default; the busy test relies on that
// default refusing a transfer that is already running.
PageFetcher::Request ask(const QString &url)
{
    PageFetcher::Request request;
    request.url = url;
    return request;
}

// Adds this process's user and system time, whole seconds plus microseconds over a million. For
// example, 1 s 250000 µs of user time and 0 s 50000 µs of system time give 1.3.
double cpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Members are built in declaration order. m_fetcher is declared after m_dir and m_transfer because
// its initializer uses both.
class PageFetcherTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The run flags are shared by the whole process, and tests set stop, so they are cleared
        // before and after each test.
        ui::runFlags() = {};
        ASSERT_TRUE(m_dir.isValid());
        ASSERT_TRUE(m_server.listen()) << qPrintable(m_server.errorString());
        m_server.router().add(QStringLiteral("/empty"), std::make_unique<EmptyPage>());
        m_transfer.setObjectName(QStringLiteral("Inet1"));
        // A name that never resolves, answered at once whatever the machine's name service does.
        m_transfer.setHostLookup([](const QString &host) -> std::optional<QList<QHostAddress>> {
            if (host.endsWith(QLatin1String(".invalid"))) return QList<QHostAddress>();
            return std::nullopt;
        });
        // Keeps every display in arrival order so tests can compare the exact sequence. The
        // fetcher is the context object, so the connection ends with it.
        QObject::connect(&m_fetcher, &PageFetcher::displayChanged, &m_fetcher,
                         [this](const TransferDisplay &display) { m_displays << display; });
    }
    void TearDown() override { ui::runFlags() = {}; }

    QString pageUrl(const QString &areaCode, int page = 1) const
    {
        // The prefix is fixed at 55507, the same one pageBody uses, so for example pageUrl("212",
        // 2) and pageBody("212", 2) describe the same page.
        return m_server.directoryUrl() + QStringLiteral("&ac=%1&p=55507&page=%2").arg(areaCode).arg(page);
    }
    // What the site answers for that page when it behaves.
    QByteArray pageBody(const QString &areaCode, int page = 1) const
    {
        // Builds the expected bytes with the simulator's own data and renderer. A reserved area
        // code such as 101 also carries its page fault, so the bytes match what the server sends.
        const simulator::DirectoryData &data = m_server.directoryData();
        const QString prefix5 = QStringLiteral("55507");
        simulator::ResultPageRequest request{areaCode, prefix5, page, data.pageCount(areaCode, prefix5)};
        const auto reserved = simulator::reservedMisbehaviour(areaCode);
        return simulator::renderResultPage(request, data.listings(areaCode, prefix5, page),
                                           reserved ? reserved->page : simulator::PageFault::None);
    }
    QByteArray spool() const
    {
        // If the file cannot be opened, the expectation fails and readAll gives empty bytes. A
        // test that expects an empty spool therefore needs the file to exist with nothing in it.
        QFile file(m_fetcher.spoolPath());
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << "no spool file";
        return file.readAll();
    }
    bool showed(const QString &text) const
    {
        // Displays that leave the text alone (setsText false) never match, even if their text
        // field happens to be equal.
        return std::any_of(m_displays.begin(), m_displays.end(),
                           [&](const TransferDisplay &d) { return d.setsText && d.text == text; });
    }
    // Sets the stop flag after `ms`, noting when, as the status window's Stop button would.
    void stopAfter(int ms)
    {
        // The timer only fires while an event loop runs, which is during fetch's own waiting.
        // m_sinceStop then lets a test measure how soon fetch returns after the stop.
        QTimer::singleShot(ms, &m_fetcher, [this] {
            ui::runFlags().stop = true;
            m_sinceStop.start();
        });
    }

    QTemporaryDir m_dir;
    simulator::Server m_server;
    HttpTransfer m_transfer;
    PageFetcher m_fetcher{m_transfer, m_dir.filePath(QStringLiteral("window.htm"))};
    QList<TransferDisplay> m_displays;
    // Only valid once stopAfter has fired.
    QElapsedTimer m_sinceStop;
};

} // namespace

TEST(TransferDisplayTest, EachStateWithTheStopFlagClearAndSet)
{
    const QString waiting = QStringLiteral("Waiting for user input. . .");
    using I = TransferIcon;
    struct Row {
        int state;
        const char *text; // nullptr: the text is left alone
        I icon;
        const char *stopText;
        I stopIcon;
    };
    // With the stop flag set, states 0 to 10 all show the waiting text. State 10 alone drops the
    // icon to None, state 11 keeps its error either way, state 12 changes only the icon, and state
    // 13 and -1 change nothing.
    const Row rows[] = {
        {0, "Idle. . .", I::Request0, "Waiting for user input. . .", I::Request0},
        {1, "Looking up IP address", I::Request1, "Waiting for user input. . .", I::Request0},
        {2, "IP Address found!", I::Request2, "Waiting for user input. . .", I::Request0},
        {3, "Connecting to host", I::Link1, "Waiting for user input. . .", I::Request0},
        {4, "Connection established", I::Link2, "Waiting for user input. . .", I::Request0},
        {5, "Sending request to host", I::Request1, "Waiting for user input. . .", I::Request0},
        {6, "Request sent", I::Request2, "Waiting for user input. . .", I::Request0},
        {7, "Recieving response", I::Link1, "Waiting for user input. . .", I::Request0},
        {8, "Responce recieved", I::Link2, "Waiting for user input. . .", I::Request0},
        {9, "Disconnecting", I::Request1, "Waiting for user input. . .", I::Request0},
        {10, "Disconnected", I::Request2, "Waiting for user input. . .", I::None},
        {11, "Error - Retrying", I::Error, "Error - Retrying", I::Error},
        {12, nullptr, I::Request0, nullptr, I::Request0},
        {13, nullptr, I::None, nullptr, I::None},
        {-1, nullptr, I::None, nullptr, I::None},
    };
    const auto expected = [](const char *text, I icon) {
        // A null text yields an empty string with setsText false, so a row can check that the text
        // is left untouched.
        return TransferDisplay{text ? QString::fromLatin1(text) : QString(), text != nullptr, icon};
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.state);
        EXPECT_EQ(retrieval::transferDisplay(row.state, false), expected(row.text, row.icon));
        EXPECT_EQ(retrieval::transferDisplay(row.state, true), expected(row.stopText, row.stopIcon));
    }
}

TEST(RetryDelayTest, DoublesFromHalfASecondUpToFifteen)
{
    // The delay is 500 ms doubled for each attempt after the first, capped at 15000. Attempt 5
    // gives 8000; attempt 6 would give 16000 and is held to 15000.
    const std::pair<int, int> delays[] = {{1, 500},  {2, 1000},  {3, 2000},  {4, 4000},
                                          {5, 8000}, {6, 15000}, {7, 15000}, {40, 15000}};
    for (const auto &[attempt, ms] : delays)
        EXPECT_EQ(retrieval::retryDelayMs(attempt), ms) << attempt;
}

TEST_F(PageFetcherTest, PageLandsInTheSpoolWithEveryStateShown)
{
    EXPECT_EQ(m_fetcher.fetch(ask(pageUrl("212"))), PageFetcher::Outcome::Done);
    EXPECT_EQ(spool(), pageBody("212"));
    QList<TransferDisplay> expected;
    // A clean fetch shows states 1 through 10 and then 12; state 0 and the error state 11 never
    // appear.
    for (int state : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12})
        expected << retrieval::transferDisplay(state, false);
    EXPECT_EQ(m_displays, expected);
    const ui::RunFlags &flags = ui::runFlags();
    EXPECT_TRUE(flags.hostFound);
    EXPECT_FALSE(flags.lookupFailed);
    EXPECT_FALSE(flags.retry);
    EXPECT_FALSE(m_transfer.stillExecuting());
    // A single request proves the page was fetched without a repeat.
    EXPECT_EQ(m_server.requestCount(), 1);
}

TEST_F(PageFetcherTest, CompletedResponsesReplaceTheLastSpool)
{
    const struct {
        const char *name;
        QString url;
        QByteArray body;
    } cases[] = {
        {"empty body", m_server.baseUrl() + QStringLiteral("/empty?v=1"),
         ""}, // the site routes paths with a query
        {"error status", pageUrl("002"),
         simulator::HttpResponse::error(500, QStringLiteral("Please try again later.")).body},
        {"huge page", pageUrl("101"), pageBody("101")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Stale bytes go in first so the test sees the spool replaced rather than appended to.
        QFile stale(m_fetcher.spoolPath());
        ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
        stale.write("left from the last page");
        stale.close();
        EXPECT_EQ(m_fetcher.fetch(ask(c.url)), PageFetcher::Outcome::Done);
        const QByteArray got = spool();
        // Sizes are compared apart, and the bodies through a bool, so a mismatch on the 10 MB page
        // reports numbers instead of printing the bytes.
        EXPECT_EQ(got.size(), c.body.size());
        EXPECT_TRUE(got == c.body);
    }
    // Confirms the "huge page" case really exceeds 10 MB.
    EXPECT_GT(pageBody("101").size(), 10'000'000);
}

TEST_F(PageFetcherTest, UnresolvableHostRepeatsWithGrowingPausesUntilStop)
{
    // Starts at 1 because the first request is not a repeat; each call of the hook adds one.
    int attempts = 1;
    PageFetcher::Request request =
        ask(QStringLiteral("http://no-such-host.invalid/find_person_results.pl?fid=p"));
    request.onRetry = [&] {
        ++attempts;
        return request.url;
    };
    stopAfter(2000);
    EXPECT_EQ(m_fetcher.fetch(request), PageFetcher::Outcome::Stopped);
    // Ending within 250 ms of the stop shows the fetcher does not wait out the pause in progress.
    EXPECT_LT(m_sinceStop.elapsed(), 250);
    // Asked at 0, 0.5 and 1.5 s; the next would be at 3.5 s.
    EXPECT_GE(attempts, 2);
    // The range of 2 to 4 leaves room for timer slack around the 1.5 s and 3.5 s requests.
    EXPECT_LE(attempts, 4);
    EXPECT_TRUE(showed(QStringLiteral("Error - Retrying")));
    EXPECT_TRUE(ui::runFlags().lookupFailed);
    EXPECT_TRUE(ui::runFlags().retry);
    EXPECT_TRUE(spool().isEmpty());
}

TEST_F(PageFetcherTest, RepeatAsksTheAddressTheRetryHookGives)
{
    QStringList retries;
    PageFetcher::Request request =
        ask(QStringLiteral("http://no-such-host.invalid/find_person_results.pl?fid=p"));
    // The repeat points at a page the loopback site can answer, so exactly one repeat ends the run
    // as Done. The lookup-failure and retry flags are then cleared.
    request.onRetry = [&] {
        retries << pageUrl("212", 2);
        return retries.last();
    };
    EXPECT_EQ(m_fetcher.fetch(request), PageFetcher::Outcome::Done);
    EXPECT_EQ(retries.size(), 1);
    EXPECT_EQ(spool(), pageBody("212", 2));
    EXPECT_FALSE(ui::runFlags().lookupFailed);
    EXPECT_FALSE(ui::runFlags().retry);
    EXPECT_TRUE(ui::runFlags().hostFound);
}

TEST_F(PageFetcherTest, DropMidBodyIsRepeatedUntilThePageComesWhole)
{
    int retries = 0;
    QStringList statuses;
    // Two cuts mean two repeats, two timeout statuses and three requests before the whole page is
    // written.
    PageFetcher::Request request = ask(pageUrl("012")); // the first two answers stop halfway
    request.onRetry = [&] {
        ++retries;
        return request.url;
    };
    request.onTimeoutStatus = [&](const QString &text) { statuses << text; };
    EXPECT_EQ(m_fetcher.fetch(request), PageFetcher::Outcome::Done);
    EXPECT_EQ(spool(), pageBody("012"));
    EXPECT_EQ(retries, 2);
    EXPECT_EQ(statuses, QStringList(2, timedOut));
    EXPECT_EQ(m_server.requestCount(), 3);
    // Each cut shows a display that changes only the icon, to Error.
    EXPECT_TRUE(m_displays.contains(TransferDisplay{QString(), false, TransferIcon::Error}));
    EXPECT_FALSE(ui::runFlags().retry);
}

TEST_F(PageFetcherTest, FailureAfterTheHostWasFoundIsNotRepeated)
{
    QString refused;
    {
        // Once the probe closes at the end of this scope, its port is left with nothing listening.
        // A connect there is refused after an address that needs no lookup.
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost);
        refused = QStringLiteral("http://127.0.0.1:%1/").arg(probe.serverPort());
    }
    int retries = 0;
    PageFetcher::Request request = ask(refused);
    request.onRetry = [&] {
        ++retries;
        return request.url;
    };
    EXPECT_EQ(m_fetcher.fetch(request), PageFetcher::Outcome::Done);
    // A refused connection after the host was found ends as Done with no repeat and no spool
    // content, and the last display is state 11's.
    EXPECT_EQ(retries, 0);
    EXPECT_TRUE(spool().isEmpty());
    EXPECT_FALSE(ui::runFlags().lookupFailed);
    EXPECT_EQ(m_displays.last(), retrieval::transferDisplay(11, false));
}

TEST_F(PageFetcherTest, StopDuringASlowRequestAbandonsIt)
{
    stopAfter(300); // the site pauses 2 s before the body
    EXPECT_EQ(m_fetcher.fetch(ask(pageUrl("001"))), PageFetcher::Outcome::Stopped);
    EXPECT_LT(m_sinceStop.elapsed(), 250);
    // The transfer is no longer running, so the slow request was abandoned rather than left
    // behind.
    EXPECT_FALSE(m_transfer.stillExecuting());
    EXPECT_TRUE(spool().isEmpty());
}

TEST_F(PageFetcherTest, StopDuringThePauseAsksNothingMore)
{
    int retries = 0;
    PageFetcher::Request request = ask(pageUrl("005")); // every answer stops halfway
    request.onRetry = [&] {
        ++retries;
        return request.url;
    };
    // The first cut schedules a stop 100 ms into a pause of 500 ms, so the repeat is never asked
    // and the site sees one request.
    request.onTimeoutStatus = [&](const QString &) { stopAfter(100); };
    EXPECT_EQ(m_fetcher.fetch(request), PageFetcher::Outcome::Stopped);
    EXPECT_LT(m_sinceStop.elapsed(), 250);
    EXPECT_EQ(retries, 0);
    EXPECT_EQ(m_server.requestCount(), 1);
}

TEST_F(PageFetcherTest, StopBeforeTheResponseCompletesWritesNothing)
{
    QObject::connect(&m_transfer, &HttpTransfer::stateChanged, &m_fetcher, [](int state) {
        // Setting stop as the response arrives leaves the closing states to be shown with the stop
        // flag set.
        if (state == HttpTransfer::ResponseReceived) ui::runFlags().stop = true;
    });
    EXPECT_EQ(m_fetcher.fetch(ask(pageUrl("212"))), PageFetcher::Outcome::Stopped);
    EXPECT_TRUE(spool().isEmpty());
    const TransferDisplay waiting{QStringLiteral("Waiting for user input. . ."), true,
                                  TransferIcon::Request0};
    const QList<TransferDisplay> tail = {waiting, // 9
                                         {waiting.text, true, TransferIcon::None},
                                         {QString(), false, TransferIcon::Request0}};
    EXPECT_EQ(m_displays.mid(m_displays.size() - 3), tail);
}

TEST_F(PageFetcherTest, BusyTransferIsRefusedUnlessTheRequestMayTakeItOver)
{
    // Starts the site's slow page directly, leaving the transfer busy when fetch is called.
    m_transfer.execute(pageUrl("001"));
    EXPECT_EQ(m_fetcher.fetch(ask(pageUrl("212"))), PageFetcher::Outcome::Busy);
    EXPECT_TRUE(m_transfer.stillExecuting());

    PageFetcher::Request census = ask(pageUrl("213"));
    census.refuseWhenBusy = false;
    // With refuseWhenBusy cleared, the fetch takes over the busy transfer and still lands page 213
    // in the spool.
    EXPECT_EQ(m_fetcher.fetch(census), PageFetcher::Outcome::Done);
    EXPECT_EQ(spool(), pageBody("213"));
}

TEST_F(PageFetcherTest, WaitingForASlowSiteLeavesTheProcessorIdle)
{
    const double before = cpuSeconds();
    QElapsedTimer wall;
    wall.start();
    EXPECT_EQ(m_fetcher.fetch(ask(pageUrl("001"))), PageFetcher::Outcome::Done);
    // 1900 ms rather than 2000 allows for timer slack.
    EXPECT_GE(wall.elapsed(), 1900);
    // Under 0.1 s of processor time across about 2 s of waiting shows fetch blocks in the event
    // loop instead of polling.
    EXPECT_LT(cpuSeconds() - before, 0.1);
    EXPECT_EQ(spool(), pageBody("001"));
}

int main(int argc, char **argv)
{
    // The application object must exist before any test, because fetch, the timers and the
    // loopback sockets all depend on Qt's event loop.
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
