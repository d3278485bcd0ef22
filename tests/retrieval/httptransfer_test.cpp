// The transfer control against the real sample site on loopback, and against a raw socket server for
// the framings and faults the site does not produce.
#include "httptransfer.h"

#include "httpmessage.h"
#include "server.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

using retrieval::HttpTransfer;

namespace
{

const QList<int> allStates = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12};
const QList<int> failedReading = {1, 2, 3, 4, 5, 6, 7, 11};

// Answers every path below /fixed/ with a body the test chose.
class FixedPages : public simulator::Handler
{
public:
    explicit FixedPages(QHash<QString, QByteArray> &pages) : m_pages(pages) {}
    simulator::HttpResponse answer(const simulator::HttpRequest &request, simulator::PageFault) override
    {
        simulator::HttpResponse response;
        response.body = m_pages.value(request.path);
        return response;
    }

private:
    QHash<QString, QByteArray> &m_pages;
};

// Sends the given pieces, a little apart so the client sees them in separate reads, once the request
// head is in; then closes unless told to keep the connection open.
class RawServer : public QObject
{
public:
    RawServer(QList<QByteArray> pieces, bool close) : m_pieces(std::move(pieces)), m_close(close)
    {
        m_server.listen(QHostAddress::LocalHost);
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            QTcpSocket *socket = m_server.nextPendingConnection();
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] {
                m_head += socket->readAll();
                if (m_head.contains("\r\n\r\n") && !m_answering) {
                    m_answering = true;
                    sendFrom(socket, 0);
                }
            });
        });
    }
    QString url() const { return QStringLiteral("http://127.0.0.1:%1/raw").arg(m_server.serverPort()); }

private:
    void sendFrom(QTcpSocket *socket, int index)
    {
        if (index == m_pieces.size()) {
            if (m_close) socket->disconnectFromHost();
            return;
        }
        socket->write(m_pieces[index]);
        socket->flush();
        QTimer::singleShot(15, socket, [this, socket, index] { sendFrom(socket, index + 1); });
    }

    QTcpServer m_server;
    QList<QByteArray> m_pieces;
    bool m_close;
    QByteArray m_head;
    bool m_answering = false;
};

struct Result {
    QList<int> states;
    QByteArray body;
    int status = 0;
    HttpTransfer::Error error = HttpTransfer::Error::None;
    bool finished = false;
};

// Runs one request to its end (state 11 or 12, or a generous guard time) and reads the body back.
Result run(HttpTransfer &transfer, const QString &url, int guardMs = 15000)
{
    Result result;
    QEventLoop loop;
    QObject::connect(&transfer, &HttpTransfer::stateChanged, &loop, [&](int state) {
        result.states << state;
        if (state == HttpTransfer::Failed || state == HttpTransfer::Completed) loop.quit();
    });
    QTimer::singleShot(guardMs, &loop, &QEventLoop::quit);
    transfer.execute(url);
    if (transfer.stillExecuting()) loop.exec();
    result.finished = !transfer.stillExecuting();
    for (QByteArray piece; !(piece = transfer.getChunk(100)).isEmpty();)
        result.body += piece;
    result.status = transfer.statusCode();
    result.error = transfer.error();
    return result;
}

class HttpTransferTest : public ::testing::Test
{
public: // the case table reaches the helpers
    void SetUp() override
    {
        ASSERT_TRUE(m_server.listen()) << qPrintable(m_server.errorString());
        m_server.router().add(QStringLiteral("/fixed/"), std::make_unique<FixedPages>(m_pages));
        // Host names are the test's own, so no case waits on the machine's name service.
        m_transfer.setHostLookup([this](const QString &host) -> std::optional<QList<QHostAddress>> {
            ++m_lookups;
            if (host == QLatin1String(SiteHost)) return QList<QHostAddress>{QHostAddress::LocalHost};
            if (host.endsWith(QLatin1String(".invalid"))) return QList<QHostAddress>();
            return std::nullopt;
        });
    }
    static constexpr const char *SiteHost = "sample-site.test";
    QString fixed(const QString &name, const QByteArray &body)
    {
        m_pages.insert(QStringLiteral("/fixed/") + name, body);
        // The site routes a path only when a query follows it.
        return m_server.baseUrl() + QStringLiteral("/fixed/") + name + QStringLiteral("?v=1");
    }
    QString directory(const QString &areaCode) const
    {
        return m_server.directoryUrl() + QStringLiteral("&ac=%1&p=55507&page=1").arg(areaCode);
    }
    static QString closedPort()
    {
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost);
        return QStringLiteral("http://127.0.0.1:%1/").arg(probe.serverPort()); // closed when probe goes
    }

    QHash<QString, QByteArray> m_pages;
    simulator::Server m_server;
    HttpTransfer m_transfer;
    int m_lookups = 0;
};

struct TransferCase {
    const char *name;
    std::function<QString(HttpTransferTest &)> url; // sets up the far side, gives the address
    QList<int> states;
    int status;
    QByteArray body;
    HttpTransfer::Error error;
    qint64 maxBody = HttpTransfer::DefaultMaxBodyBytes;
    int timeoutMs = HttpTransfer::DefaultTimeoutMs;
};

void PrintTo(const TransferCase &c, std::ostream *out)
{
    *out << c.name;
}

class TransferCases : public HttpTransferTest, public ::testing::WithParamInterface<TransferCase>
{
};

// Raw servers made by the cases live until the test ends.
std::vector<std::unique_ptr<RawServer>> rawServers;

QString raw(QList<QByteArray> pieces, bool close = true)
{
    rawServers.push_back(std::make_unique<RawServer>(std::move(pieces), close));
    return rawServers.back()->url();
}

const QByteArray page = "<HTML><P>Residential listings, page 1</P>\r\n</HTML>\r\n";
const QByteArray errorPage =
    simulator::HttpResponse::error(500, QStringLiteral("Please try again later.")).body;

using E = HttpTransfer::Error;

const TransferCase transferCases[] = {
    {"Page", [](auto &t) { return t.fixed("page", page); }, allStates, 200, page, E::None},
    {"EmptyBody", [](auto &t) { return t.fixed("empty", ""); }, allStates, 200, "", E::None},
    {"ErrorStatusIsAPage", [](auto &t) { return t.directory("002"); }, allStates, 500, errorPage, E::None},
    {"DropAfterHeaders", [](auto &t) { return t.directory("004"); }, failedReading, 200, "", E::Dropped},
    {"DropMidBody", [](auto &t) { return t.directory("005"); }, failedReading, 200, "", E::Dropped},
    {"ShortOfContentLength", [](auto &t) { return t.directory("006"); }, failedReading, 200, "", E::Dropped},
    {"Refused", [](auto &t) { return t.closedPort(); }, {1, 2, 3, 11}, 0, "", E::ConnectFailed},
    {"UnresolvableHost",
     [](auto &) { return QStringLiteral("http://no-such-host.invalid/x"); },
     {1, 11},
     0,
     "",
     E::HostNotFound},
    {"HostNamedByTheLookup",
     [](auto &t) {
         return t.fixed("named", page).replace(QStringLiteral("127.0.0.1"), QLatin1String(HttpTransferTest::SiteHost));
     },
     allStates, 200, page, E::None},
    {"NotHttp", [](auto &) { return QStringLiteral("ftp://127.0.0.1/x"); }, {1, 11}, 0, "", E::BadUrl},
    {"TimedOutWaitingForBody", [](auto &t) { return t.directory("001"); }, failedReading, 200, "",
     E::TimedOut, HttpTransfer::DefaultMaxBodyBytes, 300},
    {"LengthOverBound", [](auto &t) { return t.fixed("big", QByteArray(2000, 'x')); }, failedReading, 200, "",
     E::BodyTooLarge, 1999},
    {"LengthAtBound", [](auto &t) { return t.fixed("big", QByteArray(2000, 'x')); }, allStates, 200,
     QByteArray(2000, 'x'), E::None, 2000},
    // Chunk size lines, data and the trailer split across reads; completes without waiting for the close.
    {"Chunked",
     [](auto &) {
         return raw({"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nhel", "lo\r\n7;ext=1\r\n, w",
                     "orld\r", "\n0\r\nX-Trailer: t\r\n", "\r\n"},
                    false);
     },
     allStates, 200, "hello, world", E::None},
    {"ChunkedOverBound",
     [](auto &) {
         return raw({"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n8\r\n12345678\r\n", "3\r\n"});
     },
     failedReading, 200, "", E::BodyTooLarge, 10},
    {"ChunkedCutShort",
     [](auto &) { return raw({"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nhel"}); },
     failedReading, 200, "", E::Dropped},
    {"BadChunkSize",
     [](auto &) { return raw({"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\n"}, false); },
     failedReading, 200, "", E::BadResponse},
    {"ReadToClose",
     [](auto &) {
         return raw({"HTTP/1.0 200 OK\n\nall of", " this"});
     },
     allStates, 200, "all of this", E::None},
    {"ReadToCloseOverBound",
     [](auto &) {
         return raw({"HTTP/1.0 200 OK\r\n\r\nall of", " this"});
     },
     failedReading, 200, "", E::BodyTooLarge, 8},
    {"InterimAnswerSkipped",
     [](auto &) {
         return raw({"HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 404 Not Found\r\nContent-Length: 3\r\n\r\nno!"},
                    false);
     },
     allStates, 404, "no!", E::None},
    {"NoStatusLine", [](auto &) { return raw({"SSH-2.0-OpenSSH\r\n\r\n"}, false); }, failedReading, 0, "",
     E::BadResponse},
    {"ClosedBeforeAnswer", [](auto &) { return raw({}); }, {1, 2, 3, 4, 5, 6, 11}, 0, "", E::Dropped},
};

} // namespace

namespace retrieval
{
void PrintTo(HttpTransfer::Error error, std::ostream *out)
{
    *out << "Error(" << int(error) << ")";
}
} // namespace retrieval

TEST_P(TransferCases, ReportsStatesAndBody)
{
    const TransferCase &c = GetParam();
    m_transfer.setMaxBodyBytes(c.maxBody);
    m_transfer.setRequestTimeout(c.timeoutMs);
    const Result result = run(m_transfer, c.url(*this));
    rawServers.clear();
    ASSERT_TRUE(result.finished);
    EXPECT_EQ(result.states, c.states);
    EXPECT_EQ(result.error, c.error);
    EXPECT_EQ(result.status, c.status);
    EXPECT_EQ(result.body, c.body);
    EXPECT_EQ(m_transfer.failedWhileReading(),
              (c.error == E::Dropped && c.states.contains(6)) || c.error == E::TimedOut);
}

INSTANTIATE_TEST_SUITE_P(, TransferCases, ::testing::ValuesIn(transferCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(HttpTransferTest, LookupAnswersComeOnTheEventLoopAndOnlyForTheLatestRequest)
{
    QList<int> states;
    QObject::connect(&m_transfer, &HttpTransfer::stateChanged, &m_transfer,
                     [&](int state) { states << state; });
    m_transfer.execute(QStringLiteral("http://no-such-host.invalid/x"));
    EXPECT_EQ(states, QList<int>{HttpTransfer::Resolving}); // the rest follows later, as a real lookup
    EXPECT_TRUE(m_transfer.stillExecuting());
    // A request started meanwhile hears nothing of the first one's lookup.
    const Result result =
        run(m_transfer, fixed("latest", page).replace(QStringLiteral("127.0.0.1"), QLatin1String(SiteHost)));
    EXPECT_EQ(states, QList<int>{1} + allStates);
    EXPECT_EQ(result.body, page);
    EXPECT_EQ(m_lookups, 2);

    // A cancelled lookup reports nothing more.
    states.clear();
    m_transfer.execute(QStringLiteral("http://no-such-host.invalid/x"));
    m_transfer.cancel();
    QCoreApplication::processEvents();
    EXPECT_EQ(states, QList<int>{HttpTransfer::Resolving});
    EXPECT_EQ(m_transfer.error(), E::None);
}

TEST_F(HttpTransferTest, AsksForTheAddressGiven)
{
    const Result result =
        run(m_transfer, m_server.directoryUrl() + QStringLiteral("&ac=212&p=55507&page=%202"));
    ASSERT_EQ(result.status, 200);
    const QList<simulator::QueryMap> requests = m_server.requests(QStringLiteral("/find_person_results.pl"));
    ASSERT_EQ(requests.size(), 1);
    const simulator::QueryMap expected = {{"fid", "p"}, {"ac", "212"}, {"p", "55507"}, {"page", " 2"}};
    EXPECT_EQ(requests[0], expected);
}

TEST_F(HttpTransferTest, BodyComesInPiecesOfTheSizeAskedThenEmpty)
{
    const QByteArray body = QByteArray(120, 'a') + QByteArray(130, 'b');
    QEventLoop loop;
    QObject::connect(&m_transfer, &HttpTransfer::stateChanged, &loop, [&](int state) {
        if (state == HttpTransfer::Completed || state == HttpTransfer::Failed) loop.quit();
    });
    m_transfer.execute(fixed("pieces", body));
    EXPECT_TRUE(m_transfer.getChunk(100).isEmpty()); // nothing before the response is complete
    loop.exec();
    ASSERT_EQ(m_transfer.statusCode(), 200);

    QList<QByteArray> pieces;
    for (QByteArray piece; !(piece = m_transfer.getChunk(100)).isEmpty();)
        pieces << piece;
    EXPECT_EQ(pieces, (QList<QByteArray>{body.left(100), body.mid(100, 100), body.mid(200)}));
    EXPECT_TRUE(m_transfer.getChunk(100).isEmpty());
}

TEST_F(HttpTransferTest, CancelReportsNothingMoreAndTheNextRequestRuns)
{
    QList<int> states;
    bool cancelled = false;
    QObject::connect(&m_transfer, &HttpTransfer::stateChanged, &m_transfer, [&](int state) {
        states << state;
        if (state == HttpTransfer::Receiving && !cancelled) { // the 2 s pause before the body follows
            cancelled = true;
            m_transfer.cancel();
        }
    });
    m_transfer.execute(directory("001"));
    QEventLoop loop;
    QTimer::singleShot(2500, &loop, &QEventLoop::quit);
    loop.exec();
    EXPECT_EQ(states, (QList<int>{1, 2, 3, 4, 5, 6, 7}));
    EXPECT_FALSE(m_transfer.stillExecuting());
    EXPECT_TRUE(m_transfer.getChunk(100).isEmpty());

    states.clear();
    const Result result = run(m_transfer, fixed("after", page));
    EXPECT_EQ(states, allStates);
    EXPECT_EQ(result.body, page);
}

TEST_F(HttpTransferTest, ExecuteAbandonsTheRequestUnderWay)
{
    QList<int> states;
    QObject::connect(&m_transfer, &HttpTransfer::stateChanged, &m_transfer,
                     [&](int state) { states << state; });
    m_transfer.execute(directory("001"));
    const Result result = run(m_transfer, fixed("second", page));
    EXPECT_EQ(states, QList<int>{1} + allStates);
    EXPECT_EQ(result.body, page);
}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
