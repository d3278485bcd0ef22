#pragma once

#include "directorydata.h"
#include "httpmessage.h"
#include "misbehaviour.h"
#include "requestlog.h"
#include "router.h"

#include <QHash>
#include <QObject>
#include <QString>

class QTcpServer;

namespace simulator
{

class DirectoryHandler;

// The sample site: an HTTP/1.1 server on 127.0.0.1 that runs on the event loop of the thread that
// made it (all socket work asynchronous, so it can live on the user-interface thread). Each
// connection carries one GET and is closed after the answer; other methods get 405, unknown paths
// 404. Sites are handlers in its router; the directory is one of them.
class Server : public QObject
{
    Q_OBJECT

public:
    explicit Server(QObject *parent = nullptr);
    ~Server() override;

    // Listens on `port`, or on a free port when 0. False, with errorString(), when that fails.
    bool listen(quint16 port = 0);
    QString errorString() const;
    quint16 port() const;
    QString baseUrl() const;      // http://127.0.0.1:PORT
    QString directoryUrl() const; // the directory's results address, ending in "?fid=p"

    // Applies to every request that does not ask for its own (reserved area codes).
    void setMisbehaviour(const Misbehaviour &misbehaviour);
    Misbehaviour misbehaviour() const { return m_misbehaviour; }

    void setShape(const DirectoryShape &shape);
    const DirectoryData &directoryData() const;

    Router &router() { return m_router; }

    // Requests received for `path` (all paths when empty), and their decoded queries.
    int requestCount(const QString &path = QString()) const;
    QList<QueryMap> requests(const QString &path = QString()) const;
    // Forgets the requests, and the counts of failFirst.
    void clearRequests();

    // The answer to one request, before it goes on the wire.
    HttpResponse respond(const HttpRequest &request);

private:
    void acceptConnections();

    QTcpServer *m_server;
    Router m_router;
    DirectoryHandler *m_directory;
    Misbehaviour m_misbehaviour;
    RequestLog m_log;
    QHash<QByteArray, int> m_hitsPerUrl; // only counted while some request asks for failFirst
};

} // namespace simulator
