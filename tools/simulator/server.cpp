/*
 * Answers local HTTP requests with misbehaviour that can be set per server or per request. The
 * constructor registers the directory and geocode handlers in the router, keeping a plain pointer
 * to the directory so setShape and directoryData can reach it. Each accepted socket becomes a
 * Connection whose callback is respond(). respond() logs the request, routes it, chooses the
 * misbehaviour, applies the failFirst count kept in m_hitsPerUrl, and then sets the delay and cut.
 * clearRequests() resets both the log and those counts.
 */
#include "server.h"

#include "connection.h"
#include "directoryhandler.h"
#include "geocodehandler.h"

#include <QTcpServer>
#include <QTcpSocket>

namespace simulator
{

namespace
{

// ErrorStatus sends a whole response whose status carries the failure, so it maps to no cut, as
// None does.
HttpResponse::Cut cutFor(TransportFault fault)
{
    switch (fault) {
    case TransportFault::DropAfterHeaders:
        return HttpResponse::Cut::AfterHeaders;
    case TransportFault::DropMidBody:
        return HttpResponse::Cut::MidBody;
    case TransportFault::TruncatedBody:
        return HttpResponse::Cut::Truncated;
    case TransportFault::None:
    case TransportFault::ErrorStatus:
        break;
    }
    return HttpResponse::Cut::None;
}

} // namespace

Server::Server(QObject *parent) : QObject(parent), m_server(new QTcpServer(this))
{
    auto directory = std::make_unique<DirectoryHandler>();
    // The pointer is taken before the move; the router then owns the handler, so the pointer stays
    // valid as long as the Server's router does.
    m_directory = directory.get();
    m_router.add(QString::fromLatin1(DirectoryHandler::path), std::move(directory));
    m_router.add(QString::fromLatin1(GeocodeHandler::route), std::make_unique<GeocodeHandler>());
    connect(m_server, &QTcpServer::newConnection, this, &Server::acceptConnections);
}

Server::~Server() = default;

bool Server::listen(quint16 port)
{
    return m_server->listen(QHostAddress::LocalHost, port);
}

QString Server::errorString() const
{
    return m_server->errorString();
}

quint16 Server::port() const
{
    return m_server->serverPort();
}

QString Server::baseUrl() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(port());
}

QString Server::directoryUrl() const
{
    return baseUrl() + QString::fromLatin1(DirectoryHandler::path) + QStringLiteral("?fid=p");
}

void Server::setMisbehaviour(const Misbehaviour &misbehaviour)
{
    m_misbehaviour = misbehaviour;
}

void Server::setShape(const DirectoryShape &shape)
{
    m_directory->setShape(shape);
}

const DirectoryData &Server::directoryData() const
{
    return m_directory->data();
}

int Server::requestCount(const QString &path) const
{
    return m_log.count(path);
}

QList<QueryMap> Server::requests(const QString &path) const
{
    return m_log.queries(path);
}

void Server::clearRequests()
{
    m_log.clear();
    m_hitsPerUrl.clear();
}

void Server::acceptConnections()
{
    // The loop drains every pending socket, because one newConnection signal can stand for several
    // connections.
    while (QTcpSocket *socket = m_server->nextPendingConnection())
        new Connection(
            socket, [this](const HttpRequest &request) { return respond(request); }, this);
}

HttpResponse Server::respond(const HttpRequest &request)
{
    // Logging comes before the method and route checks, so rejected requests count in
    // requestCount() too.
    m_log.record(request);
    if (request.method != "GET")
        return HttpResponse::error(405, QStringLiteral("Only GET is answered here."));
    Handler *handler = m_router.find(request.path);
    if (!handler) return HttpResponse::error(404, QStringLiteral("No such page: ") + request.path);

    // A handler's own misbehaviour, when it asks for one, replaces the server-wide setting as a
    // whole.
    const Misbehaviour misbehaviour = handler->requestedMisbehaviour(request).value_or(m_misbehaviour);
    TransportFault transport = misbehaviour.transport;
    // The count is kept per request target and only when failFirst is above 0. With failFirst 2,
    // the first two hits get failWith and the third gets the normal transport, until
    // clearRequests().
    if (misbehaviour.failFirst > 0 && ++m_hitsPerUrl[request.target] <= misbehaviour.failFirst)
        transport = misbehaviour.failWith;

    // An error status replaces the handler's answer entirely; otherwise the handler builds the
    // page that was asked for.
    HttpResponse response =
        transport == TransportFault::ErrorStatus
            ? HttpResponse::error(misbehaviour.errorStatus, QStringLiteral("Please try again later."))
            : handler->answer(request, misbehaviour.page);
    // The delay and the cut also apply to error responses, so a 503 can arrive late or broken.
    response.delayMs = misbehaviour.delayMs;
    response.cut = cutFor(transport);
    return response;
}

} // namespace simulator
