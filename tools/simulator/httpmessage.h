#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>

#include <optional>

namespace simulator
{

using QueryMap = QMap<QString, QString>;

struct HttpRequest {
    QByteArray method;
    QByteArray target; // as sent: path and query
    QString path;
    QueryMap query; // names and values percent-decoded, '+' left alone

    // Parses the request line of a request head (headers are not needed). Nothing when malformed.
    static std::optional<HttpRequest> parse(const QByteArray &head);
};

// Splits a query text at '&' and '=' and percent-decodes both sides; a later name wins.
QueryMap decodeQuery(const QByteArray &query);

struct HttpResponse {
    // How much of the answer reaches the client before the connection closes.
    enum class Cut { None, AfterHeaders, MidBody, Truncated };

    int status = 200;
    QByteArray contentType = "text/html; charset=ISO-8859-1";
    QByteArray body;
    int delayMs = 0; // between the head and the body
    Cut cut = Cut::None;

    // A short HTML page naming the status, with `detail` under it.
    static HttpResponse error(int status, const QString &detail = QString());

    // Status line and headers, ending with the blank line. Always "Connection: close".
    QByteArray head() const;
    // The part of the body that is sent.
    QByteArray sentBody() const;
};

QByteArray reasonPhrase(int status);

} // namespace simulator
