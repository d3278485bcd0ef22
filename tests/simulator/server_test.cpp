// The server's HTTP side: methods, paths and bad requests, the request log, several clients at once,
// and the stand-alone program.
#include "listinglink.h"
#include "reservedcodes.h"
#include "serverfixture.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProcess>
#include <QTimer>

#include <memory>

TEST_F(ServerTest, AnswersOnlyGetOnKnownPaths)
{
    // Only GET is answered, HEAD included among the 405s; unknown paths give 404; the results path
    // gives 400 when values are missing or malformed: three-digit area code, five-digit prefix,
    // numeric page.
    const std::pair<const char *, int> cases[] = {
        {"GET /find_person_results.pl?fid=p&ac=212&p=55501&page=%201 HTTP/1.1", 200},
        {"GET /find_person_results.pl?fid=p&ac=212&p=55501&page=%201 HTTP/1.0", 200},
        {"HEAD /find_person_results.pl?fid=p&ac=212&p=55501&page=%201 HTTP/1.1", 405},
        {"POST /find_person_results.pl?fid=p HTTP/1.1", 405},
        {"BREW /find_person_results.pl HTTP/1.1", 405},
        {"GET / HTTP/1.1", 404},
        {"GET /find_person_info.pl?ln=SMITH HTTP/1.1", 404},
        {"GET /find_person_results.pl/more HTTP/1.1", 404},
        {"GET /find_person_results.pl HTTP/1.1", 400}, // the page itself, asked without values
        {"GET /find_person_results.pl?fid=p&ac=21&p=55501&page=1 HTTP/1.1", 400},
        {"GET /find_person_results.pl?fid=p&ac=2120&p=55501&page=1 HTTP/1.1", 400},
        {"GET /find_person_results.pl?fid=p&ac=212&p=5550&page=1 HTTP/1.1", 400},
        {"GET /find_person_results.pl?fid=p&ac=212&p=5550A&page=1 HTTP/1.1", 400},
        {"GET /find_person_results.pl?fid=p&ac=212&p=55501&page=two HTTP/1.1", 400},
        {"GET /find_person_results.pl?fid=p&ac=212&p=55501&page=-1 HTTP/1.1", 400},
        {"GET /find_person_results.pl?fid=p&p=55501&page=1 HTTP/1.1", 400},
        {"not a request at all", 400},
        {"GET nopath HTTP/1.1", 400},
    };
    for (const auto &[line, status] : cases) {
        // The Host header and the blank line end the request head.
        const RawAnswer answer = exchange(m_server.port(), QByteArray(line) + "\r\nHost: 127.0.0.1\r\n\r\n");
        EXPECT_EQ(answer.status, status) << line;
        // Error answers are framed like pages: body length equal to Content-Length, and the
        // connection closed afterwards.
        EXPECT_EQ(answer.body.size(), answer.contentLength) << line;
        EXPECT_TRUE(answer.head.contains("Connection: close")) << line;
        if (status == 405) {
            EXPECT_TRUE(answer.head.contains("Allow: GET")) << line;
        }
    }
}

TEST_F(ServerTest, AnOverlongRequestHeadIsRefused)
{
    // The head never ends, with a 40000-byte header, so the server must refuse it with 400 rather
    // than wait for the rest.
    const RawAnswer answer = exchange(
        m_server.port(), "GET /find_person_results.pl?fid=p HTTP/1.1\r\nX-Filler: " + QByteArray(40000, 'x'));
    EXPECT_EQ(answer.status, 400);
}

TEST_F(ServerTest, CountsRequestsPerPathAndKeepsTheirDecodedQueries)
{
    get(QStringLiteral("212"), QStringLiteral("55507"), 2);
    get(QStringLiteral("313"), QStringLiteral("55508"), 0);
    // The log keeps decoded values: %27y%27 is stored as 'y'.
    rawGet(m_server.port(), QStringLiteral("/elsewhere?x=%27y%27"));

    const QString path = QStringLiteral("/find_person_results.pl");
    // With no path, every request is counted, the one to an unknown path included.
    EXPECT_EQ(m_server.requestCount(), 3);
    EXPECT_EQ(m_server.requestCount(path), 2);
    EXPECT_EQ(m_server.requestCount(QStringLiteral("/elsewhere")), 1);
    const QList<simulator::QueryMap> queries = m_server.requests(path);
    ASSERT_EQ(queries.size(), 2);
    // Values are decoded but not trimmed: page 2 from get is logged as " 2".
    EXPECT_EQ(queries[0], (simulator::QueryMap{{"fid", "p"}, {"ac", "212"}, {"p", "55507"}, {"page", " 2"}}));
    EXPECT_EQ(queries[1].value(QStringLiteral("page")), QStringLiteral(" 0"));
    EXPECT_EQ(m_server.requests().last().value(QStringLiteral("x")), QStringLiteral("'y'"));

    // Clearing empties both the counts and the logged queries.
    m_server.clearRequests();
    EXPECT_EQ(m_server.requestCount(), 0);
    EXPECT_TRUE(m_server.requests().isEmpty());
}

// A slow answer must not hold up the others: every connection is handled by events on one thread.
TEST_F(ServerTest, StaysResponsiveWhileOneClientWaits)
{
    // A separate manager for each client, so Qt does not queue these requests behind one another
    // on a shared connection pool.
    QNetworkAccessManager slowClient;
    const QString slowUrl =
        pageUrl(m_server.directoryUrl(), QStringLiteral("001"), QStringLiteral("55501"), 1);
    QNetworkReply *slow = slowClient.get(QNetworkRequest(QUrl::fromEncoded(slowUrl.toLatin1())));
    QElapsedTimer waitForSlow;
    waitForSlow.start();
    // Waits until the slow request has been logged, so the others are certainly sent while it is
    // pending; capped at 10 s.
    while (m_server.requestCount() == 0 && waitForSlow.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    ASSERT_EQ(m_server.requestCount(), 1) << "the slow request never arrived";
    QElapsedTimer clock;
    clock.start();

    struct Client {
        std::unique_ptr<QNetworkAccessManager> manager = std::make_unique<QNetworkAccessManager>();
        QNetworkReply *reply = nullptr;
        QString prefix5;
    };
    std::vector<Client> clients(8);
    QEventLoop loop;
    int finished = 0;
    for (size_t i = 0; i < clients.size(); ++i) {
        // Suffixes 55500 to 55507, one per client.
        clients[i].prefix5 = QStringLiteral("555%1").arg(i, 2, 10, QChar(u'0'));
        const QString url = pageUrl(m_server.directoryUrl(), QStringLiteral("212"), clients[i].prefix5, 1);
        clients[i].reply = clients[i].manager->get(QNetworkRequest(QUrl::fromEncoded(url.toLatin1())));
        QObject::connect(clients[i].reply, &QNetworkReply::finished, &loop, [&] {
            if (++finished == int(clients.size())) loop.quit();
        });
    }
    // A 20 s timer ends the loop if the server stalls, rather than hanging the test.
    QTimer::singleShot(20000, &loop, &QEventLoop::quit);
    loop.exec();

    EXPECT_EQ(finished, int(clients.size()));
    // Together these prove the others finished while the slow answer was still pending.
    EXPECT_LT(clock.elapsed(), simulator::reservedSlowDelayMs) << "the others waited for the slow one";
    EXPECT_FALSE(slow->isFinished()) << "the slow answer came first, or the others waited for it";
    for (const Client &client : clients) {
        EXPECT_EQ(client.reply->error(), QNetworkReply::NoError);
        EXPECT_EQ(listingLinks(client.reply->readAll()),
                  valuesOf(expected(QStringLiteral("212"), client.prefix5, 1)));
    }

    QEventLoop slowLoop;
    QObject::connect(slow, &QNetworkReply::finished, &slowLoop, &QEventLoop::quit);
    QTimer::singleShot(20000, &slowLoop, &QEventLoop::quit);
    // Exec only if it is not finished yet, because a finished signal that has already fired will
    // not fire again.
    if (!slow->isFinished()) slowLoop.exec();
    EXPECT_EQ(slow->error(), QNetworkReply::NoError);
    // Eight clients plus the slow request.
    EXPECT_EQ(m_server.requestCount(), int(clients.size()) + 1);
    delete slow;
}

TEST(SimulatorProgram, ServesTheChosenShapeOnThePrintedAddress)
{
    QProcess program;
    // Port 0 lets the system pick a port; the program prints its base address as its first line.
    program.start(QStringLiteral(SIMULATOR_BIN), {"--port", "0", "--shape", "2/3"});
    ASSERT_TRUE(program.waitForStarted());
    ASSERT_TRUE(program.waitForReadyRead(10000));
    const QString base = QString::fromLatin1(program.readLine()).trimmed();
    ASSERT_TRUE(base.startsWith(QStringLiteral("http://127.0.0.1:"))) << qPrintable(base);

    QNetworkAccessManager client;
    const QString directory = base + QStringLiteral("/find_person_results.pl?fid=p");
    const Fetched last = fetch(client, pageUrl(directory, QStringLiteral("617"), QStringLiteral("44412"), 2));
    const Fetched past = fetch(client, pageUrl(directory, QStringLiteral("617"), QStringLiteral("44412"), 3));
    program.kill();
    program.waitForFinished();

    // An independent DirectoryData of the same shape is the reference: page 2 is the last and
    // holds 3 listings, and page 3 is empty but still answered 200.
    const simulator::DirectoryData data(simulator::DirectoryShape::fixed(2, 3));
    EXPECT_EQ(listingLinks(last.body),
              valuesOf(data.listings(QStringLiteral("617"), QStringLiteral("44412"), 2)));
    EXPECT_EQ(listingLinks(last.body).size(), 3);
    EXPECT_TRUE(listingLinks(past.body).isEmpty());
    EXPECT_EQ(past.status, 200);
}

TEST(SimulatorProgram, RefusesBadOptionsWithAMessage)
{
    // An out-of-range port, a non-numeric port, an unreadable shape and a negative delay: each
    // must exit with code 2 and a message prefixed by the program name.
    const QStringList cases[] = {
        {"--port", "70000"},
        {"--port", "x"},
        {"--shape", "lots"},
        {"--delay", "-5"},
    };
    for (const QStringList &arguments : cases) {
        QProcess program;
        program.start(QStringLiteral(SIMULATOR_BIN), arguments);
        ASSERT_TRUE(program.waitForFinished(10000));
        EXPECT_EQ(program.exitCode(), 2) << qPrintable(arguments.join(u' '));
        EXPECT_TRUE(program.readAllStandardError().contains("prospectra-simulator:"));
    }
}
