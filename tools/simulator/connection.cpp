#include "connection.h"

#include <QTcpSocket>
#include <QTimer>

namespace simulator
{

namespace
{

constexpr qsizetype maxHeadBytes = 16 * 1024;

qsizetype headEnd(const QByteArray &data)
{
    const qsizetype crlf = data.indexOf("\r\n\r\n");
    if (crlf >= 0) return crlf + 4;
    const qsizetype lf = data.indexOf("\n\n");
    return lf >= 0 ? lf + 2 : -1;
}

} // namespace

Connection::Connection(QTcpSocket *socket, Responder responder, QObject *parent)
    : QObject(parent), m_socket(socket), m_responder(std::move(responder))
{
    m_socket->setParent(this);
    connect(m_socket, &QTcpSocket::readyRead, this, &Connection::readRequest);
    // A client that goes away early also ends here: Qt closes the socket after a remote close or error.
    connect(m_socket, &QTcpSocket::disconnected, this, &QObject::deleteLater);
    readRequest(); // bytes may have arrived before we connected
}

void Connection::readRequest()
{
    if (m_answered) {
        m_socket->readAll(); // one request per connection; the rest is ignored
        return;
    }
    m_head += m_socket->readAll();
    const qsizetype end = headEnd(m_head);
    if (end < 0) {
        if (m_head.size() > maxHeadBytes)
            send(HttpResponse::error(400, QStringLiteral("Request head too long.")));
        return;
    }
    const std::optional<HttpRequest> request = HttpRequest::parse(m_head.left(end));
    send(request ? m_responder(*request)
                 : HttpResponse::error(400, QStringLiteral("Malformed request line.")));
}

void Connection::send(const HttpResponse &response)
{
    m_answered = true;
    m_socket->write(response.head());
    const QByteArray body = response.sentBody();
    if (response.delayMs <= 0) {
        sendBody(body);
        return;
    }
    m_socket->flush();
    // A coarse timer may fire up to 5% early; the pause is a promise to the client.
    QTimer::singleShot(response.delayMs, Qt::PreciseTimer, this, [this, body] { sendBody(body); });
}

void Connection::sendBody(const QByteArray &body)
{
    if (m_socket->state() != QAbstractSocket::ConnectedState) return;
    m_socket->write(body);
    m_socket->disconnectFromHost(); // closes once everything written has gone out
}

} // namespace simulator
