/*
 * Helpers that let the simulator tests talk to the server and check its pages. fetch drives Qt's
 * HTTP client and exchange drives a bare TCP socket. Each runs in a local event loop on the
 * calling thread and returns timings with the answer. rawGet builds a minimal GET text for
 * exchange, and pageTarget and pageUrl build result-page addresses. pageItems, listingLinks and
 * valuesOf turn a page and the expected listings into lists that can be compared, and findPrefix
 * picks a five-digit number whose page count suits a test.
 */
#include "testclient.h"

#include "listinglink.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QTcpSocket>
#include <QTimer>

#include <gtest/gtest.h>

namespace
{

// Upper bound in milliseconds on each wait, so a silent server ends the test instead of hanging
// it.
constexpr int guardMs = 30000;

// True when every '%' is followed by two hex digits: "%41" passes, while "a%2" or a trailing "%"
// fails because i + 2 reaches the size. Text without any '%' is true.
bool validEscapes(const QByteArray &value)
{
    for (qsizetype i = value.indexOf('%'); i >= 0; i = value.indexOf('%', i + 1)) {
        if (i + 2 >= value.size() || !isxdigit(static_cast<unsigned char>(value[i + 1])) ||
            !isxdigit(static_cast<unsigned char>(value[i + 2])))
            return false;
    }
    return true;
}

} // namespace

Fetched fetch(QNetworkAccessManager &manager, const QString &url)
{
    // fromEncoded in StrictMode keeps escapes exactly as written, so a "%20" reaches the server as
    // "%20".
    QNetworkRequest request(QUrl::fromEncoded(url.toLatin1(), QUrl::StrictMode));
    QElapsedTimer clock;
    clock.start();
    QNetworkReply *reply = manager.get(request);
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // The reply is the timer's context, so the abort is dropped once the reply is gone. An aborted
    // reply still emits finished, which ends the loop.
    QTimer::singleShot(guardMs, reply, &QNetworkReply::abort);
    // A reply that has already finished would never emit finished again, so the loop runs only
    // while the reply is pending.
    if (!reply->isFinished()) loop.exec();

    Fetched fetched;
    fetched.elapsedMs = clock.elapsed();
    // Status stays 0 when no HTTP answer arrived, for example after a connection error or the
    // guard's abort.
    fetched.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    fetched.error = reply->error();
    fetched.body = reply->readAll();
    reply->deleteLater();
    return fetched;
}

RawAnswer exchange(quint16 port, const QByteArray &request)
{
    RawAnswer answer;
    QTcpSocket socket;
    QByteArray received;
    QElapsedTimer clock;
    QEventLoop loop;
    // Timing starts on connect, so firstBytesMs and closedMs count from the moment the request is
    // written, not from the connect attempt.
    QObject::connect(&socket, &QTcpSocket::connected, [&] {
        clock.start();
        socket.write(request);
    });
    QObject::connect(&socket, &QTcpSocket::readyRead, [&] {
        // Only the first readyRead sets firstBytesMs; later chunks are just appended.
        if (answer.firstBytesMs < 0) answer.firstBytesMs = clock.elapsed();
        received += socket.readAll();
    });
    QObject::connect(&socket, &QTcpSocket::disconnected, &loop, &QEventLoop::quit);
    QObject::connect(&socket, &QTcpSocket::errorOccurred, &loop, &QEventLoop::quit);
    // Whichever comes first ends the loop: the server closing, a socket error, or the guard.
    QTimer::singleShot(guardMs, &loop, &QEventLoop::quit);
    socket.connectToHost(QHostAddress::LocalHost, port);
    loop.exec();
    // Bytes that came in with the close may not have been read by the readyRead handler yet, so
    // the buffer is drained once more.
    received += socket.readAll();
    // -1 when the socket never connected and the clock never started.
    answer.closedMs = clock.isValid() ? clock.elapsed() : -1;
    EXPECT_NE(socket.state(), QAbstractSocket::ConnectedState) << "the server did not close the connection";

    // Example: "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nhi" gives a head up to and including
    // the blank line, body "hi", status 200 from the second space-separated field, and
    // contentLength 2. With no blank line everything is head and the body is empty.
    const qsizetype end = received.indexOf("\r\n\r\n");
    answer.head = end < 0 ? received : received.left(end + 4);
    answer.body = end < 0 ? QByteArray() : received.mid(end + 4);
    const QList<QByteArray> statusLine = answer.head.left(answer.head.indexOf("\r\n")).split(' ');
    if (statusLine.size() >= 2) answer.status = statusLine[1].toInt();
    // Header names match case-insensitively. 15 is the length of "content-length:", and trimmed()
    // also drops the '\r' left by splitting on '\n'. If the header repeats, the last one wins.
    for (const QByteArray &line : answer.head.split('\n'))
        if (line.toLower().startsWith("content-length:"))
            answer.contentLength = line.mid(15).trimmed().toLongLong();
    return answer;
}

RawAnswer rawGet(quint16 port, const QString &target)
{
    // An HTTP/1.1 request with no Connection header, so the answer counts as complete only because
    // exchange reads until the server closes.
    return exchange(port, "GET " + target.toLatin1() + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
}

QString pageTarget(const QString &areaCode, const QString &prefix5, int page)
{
    // The %20 survives because each arg call fills only the lowest-numbered markers: first %1 and
    // %2, then %3, which leaves %20 as literal text.
    return QStringLiteral("/find_person_results.pl?fid=p&ac=%1&p=%2&page=%20%3")
        .arg(areaCode, prefix5)
        .arg(page);
}

QString pageUrl(const QString &directoryUrl, const QString &areaCode, const QString &prefix5, int page)
{
    // The same query tail as pageTarget. It begins with '&', so it joins a query already present
    // in directoryUrl.
    return directoryUrl + QStringLiteral("&ac=%1&p=%2&page=%20%3").arg(areaCode, prefix5).arg(page);
}

QList<QByteArray> pageItems(const QByteArray &page)
{
    QList<QByteArray> items;
    qsizetype start = 0;
    // i runs one past the end so the text after the last separator also becomes an item. For
    // example, "a,b\r\n" yields "a", "b", "" (between \r and \n) and "" (after \n).
    for (qsizetype i = 0; i <= page.size(); ++i) {
        if (i < page.size() && page[i] != ',' && page[i] != '\r' && page[i] != '\n') continue;
        const QByteArray item = page.mid(start, i - start);
        const QByteArray leading = item.trimmed();
        if (leading.startsWith('"')) {
            ADD_FAILURE() << "an item starts with a double quote: " << item.left(80).constData();
            return {};
        }
        items.append(item);
        start = i + 1;
    }
    return items;
}

QList<QStringList> listingLinks(const QByteArray &page)
{
    const QByteArray marker(simulator::listingMarker);
    const auto &keys = simulator::Listing::keys();
    QList<QStringList> links;
    // Searching again from at + 1 finds every occurrence of the marker.
    for (qsizetype at = page.indexOf(marker); at >= 0; at = page.indexOf(marker, at + 1)) {
        const qsizetype start = at + marker.size();
        const qsizetype end = page.indexOf("\">", start);
        if (end < 0) continue;
        const QByteArray inner = page.mid(start, end - start);
        // A link that holds a quote, a line end or a comma is skipped, because the program's item
        // split would break it apart.
        if (inner.contains('"') || inner.contains('\n') || inner.contains('\r') || inner.contains(','))
            continue;
        const QList<QByteArray> pairs = inner.split('&');
        if (pairs.size() != 16) continue;
        QStringList values;
        for (qsizetype i = 0; i < pairs.size(); ++i) {
            // The first pair is taken whole, with no name to match. Each later pair must start
            // with the listing key at the same position followed by '='.
            const QByteArray expectedName = i == 0 ? QByteArray() : QByteArray(keys[size_t(i)]) + '=';
            // A mismatch or a bad escape stops the inner loop early, which leaves fewer than 16
            // values, so the link is dropped below.
            if (!pairs[i].startsWith(expectedName) || !validEscapes(pairs[i])) break;
            values.append(
                QString::fromLatin1(QByteArray::fromPercentEncoding(pairs[i].mid(expectedName.size()))));
        }
        if (values.size() == 16) links.append(values);
    }
    return links;
}

QList<QStringList> valuesOf(const QList<simulator::Listing> &listings)
{
    QList<QStringList> values;
    for (const simulator::Listing &listing : listings)
        values.append(listing.values());
    return values;
}

QString findPrefix(const simulator::DirectoryData &data, const QString &areaCode, int minPages, int maxPages)
{
    // Every number in this range has five digits. The first whose page count lies within
    // [minPages, maxPages] is returned, and an empty string means none did.
    for (int number = 55500; number <= 99999; ++number) {
        const QString prefix5 = QString::number(number);
        const int pages = data.pageCount(areaCode, prefix5);
        if (pages >= minPages && pages <= maxPages) return prefix5;
    }
    return {};
}
