/*
 * Reads the request line of an HTTP request and writes responses as text. parse takes only the
 * first line and splits the target at '?' into a percent-decoded path and a query map from
 * decodeQuery. error builds a small HTML page for a status. head and sentBody both follow the
 * response's cut, so the Content-Length announced and the bytes actually sent disagree in the way
 * each cut is meant to fake.
 */
#include "httpmessage.h"

#include <QList>
#include <QPair>

namespace simulator
{

std::optional<HttpRequest> HttpRequest::parse(const QByteArray &head)
{
    // Without a newline the whole head is the line. trimmed also drops the '\r' of a CRLF ending.
    qsizetype lineEnd = head.indexOf('\n');
    const QByteArray line = (lineEnd < 0 ? head : head.left(lineEnd)).trimmed();
    const QList<QByteArray> parts = line.split(' ');
    // The line must split into exactly three parts at single blanks. "GET  / HTTP/1.1", with two
    // blanks, splits into four parts and is rejected, and so is any target that does not start
    // with '/'.
    if (parts.size() != 3 || parts[0].isEmpty() || !parts[1].startsWith('/') || !parts[2].startsWith("HTTP/"))
        return std::nullopt;

    HttpRequest request;
    request.method = parts[0];
    request.target = parts[1];
    const qsizetype mark = request.target.indexOf('?');
    // The query is cut off before decoding, so an encoded "%3F" in the path never starts a query.
    request.path = QString::fromLatin1(
        QByteArray::fromPercentEncoding(mark >= 0 ? request.target.left(mark) : request.target));
    if (mark >= 0) request.query = decodeQuery(request.target.mid(mark + 1));
    return request;
}

QueryMap decodeQuery(const QByteArray &query)
{
    QueryMap map;
    // Pairs are split before decoding, so "%26" stays inside a value. "a=1&&b" gives a = "1" and b
    // = "", and the empty pair is skipped.
    for (const QByteArray &pair : query.split('&')) {
        if (pair.isEmpty()) continue;
        const qsizetype equals = pair.indexOf('=');
        const QByteArray name = equals < 0 ? pair : pair.left(equals);
        const QByteArray value = equals < 0 ? QByteArray() : pair.mid(equals + 1);
        map.insert(QString::fromLatin1(QByteArray::fromPercentEncoding(name)),
                   QString::fromLatin1(QByteArray::fromPercentEncoding(value)));
    }
    return map;
}

QByteArray reasonPhrase(int status)
{
    static const QList<QPair<int, QByteArray>> phrases = {
        {200, "OK"},
        {400, "Bad Request"},
        {404, "Not Found"},
        {405, "Method Not Allowed"},
        {500, "Internal Server Error"},
        {502, "Bad Gateway"},
        {503, "Service Unavailable"},
    };
    for (const auto &[code, phrase] : phrases)
        if (code == status) return phrase;
    // An unlisted status still gets a phrase, so 418 is written as "418 Status".
    return "Status";
}

HttpResponse HttpResponse::error(int status, const QString &detail)
{
    HttpResponse response;
    response.status = status;
    const QByteArray title = QByteArray::number(status) + ' ' + reasonPhrase(status);
    response.body = "<HTML><HEAD><TITLE>" + title + "</TITLE></HEAD>\r\n<BODY><H1>" + title + "</H1>\r\n";
    // The detail is HTML-escaped before it joins the body, so text from a request cannot add
    // markup.
    if (!detail.isEmpty()) response.body += "<P>" + detail.toHtmlEscaped().toLatin1() + "</P>\r\n";
    response.body += "</BODY></HTML>\r\n";
    return response;
}

QByteArray HttpResponse::head() const
{
    // A truncated answer promises more than it will send.
    const qsizetype length = cut == Cut::Truncated ? body.size() + 4096 : body.size();
    QByteArray text = "HTTP/1.1 " + QByteArray::number(status) + ' ' + reasonPhrase(status) + "\r\n";
    text += "Content-Type: " + contentType + "\r\n";
    // The header uses the adjusted length. A 1000-byte body cut as Truncated announces 5096, while
    // sentBody still sends all 1000 bytes.
    text += "Content-Length: " + QByteArray::number(length) + "\r\n";
    if (status == 405) text += "Allow: GET\r\n";
    text += "Connection: close\r\n\r\n";
    return text;
}

QByteArray HttpResponse::sentBody() const
{
    // AfterHeaders sends no body at all. MidBody sends the first half rounded down, so 7 bytes
    // send 3. None and Truncated send the whole body.
    switch (cut) {
    case Cut::AfterHeaders:
        return {};
    case Cut::MidBody:
        return body.left(body.size() / 2);
    case Cut::None:
    case Cut::Truncated:
        break;
    }
    return body;
}

} // namespace simulator
