#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

class QHostInfo;
class QTcpSocket;
class QTimer;

namespace retrieval
{

// The transfer control (objectName "Inet1", set by the owner): one asynchronous HTTP/1.1 GET at a time
// over a plain socket, so that every state it reports really happened. States, in order:
//   1 resolving, 2 resolved, 3 connecting, 4 connected, 5 requesting, 6 request sent, 7 receiving,
//   8 response received, 9 disconnecting, 10 disconnected, 12 response completed;
//   11 error instead, on any transport failure (see error()).
// Any HTTP status is a completed response; its body is the page. The body is framed by Content-Length,
// chunked transfer coding or the close of the connection, and is bounded in size.
class HttpTransfer : public QObject
{
    Q_OBJECT

public:
    enum State {
        Resolving = 1,
        Resolved = 2,
        Connecting = 3,
        Connected = 4,
        Requesting = 5,
        RequestSent = 6,
        Receiving = 7,
        ResponseReceived = 8,
        Disconnecting = 9,
        Disconnected = 10,
        Failed = 11,
        Completed = 12,
    };

    // Why the last request reported state 11.
    enum class Error {
        None,
        BadUrl,        // not an http:// address with a host
        HostNotFound,  // the name did not resolve
        ConnectFailed, // refused or unreachable
        BadResponse,   // no HTTP status line, or malformed framing
        BodyTooLarge,  // more than maxBodyBytes()
        Dropped,       // the connection closed before the response was complete
        TimedOut,      // no progress within the request time-out
    };

    static constexpr int DefaultTimeoutMs = 60000;
    static constexpr qint64 DefaultMaxBodyBytes = 32 * 1024 * 1024;

    explicit HttpTransfer(QObject *parent = nullptr);
    ~HttpTransfer() override;

    // Starts a GET of `url` at once (state 1 is reported before this returns); the rest follows on the
    // event loop. A request still under way is abandoned silently first.
    void execute(const QString &url);
    bool stillExecuting() const { return m_executing; }
    // Abandons the request; no further state is reported for it.
    void cancel();

    // The next piece of the completed body, at most `size` bytes; empty at its end.
    QByteArray getChunk(int size);
    int statusCode() const { return m_status; }
    Error error() const { return m_error; }
    // True when the last failure happened while the response was being read (dropped or timed out after
    // the request went out): a try again may well succeed.
    bool failedWhileReading() const;

    // Time allowed without any progress before the request fails (state 11).
    void setRequestTimeout(int ms);
    int requestTimeout() const { return m_timeoutMs; }
    void setMaxBodyBytes(qint64 bytes) { m_maxBody = bytes; }

    // A host lookup of the owner's: the addresses of a name (an empty list when it does not resolve), or
    // nothing to leave the name to the system's asynchronous lookup. Its answer is taken on the event
    // loop, as the system's is.
    using HostLookup = std::function<std::optional<QList<QHostAddress>>(const QString &host)>;
    void setHostLookup(HostLookup lookup) { m_hostLookup = std::move(lookup); }
    qint64 maxBodyBytes() const { return m_maxBody; }

signals:
    void stateChanged(int state);

private:
    enum class Phase {
        Idle,
        Lookup,
        Connect,
        Send,
        Head,
        LengthBody,
        ChunkSize,
        ChunkData,
        ChunkEnd,
        Trailer,
        ToClose,
    };

    bool report(int state);
    void progress();
    void fail(Error error);
    void finish();
    void release();
    void hostLookedUp(const QHostInfo &info);
    void addressesFound(const QList<QHostAddress> &addresses);
    void connectNext();
    void socketConnected();
    void socketWritten();
    void socketReadable();
    void socketError();
    void socketClosed();
    void parse();
    bool parseStep();
    bool chunkLine(const QByteArray &line);
    bool takeBody(qint64 count);

    QTcpSocket *m_socket = nullptr;
    QTimer *m_timeout;
    int m_lookupId = -1;
    quint64 m_serial = 0; // raised by every execute and cancel, so stale callbacks are ignored
    bool m_executing = false;
    bool m_requestSent = false;
    bool m_receiving = false;
    Phase m_phase = Phase::Idle;
    Error m_error = Error::None;
    QUrl m_url;
    QList<QHostAddress> m_addresses;
    int m_nextAddress = 0;
    QByteArray m_buffer;
    QByteArray m_body;
    qint64 m_remaining = 0;
    qsizetype m_readPos = 0;
    int m_status = 0;
    int m_timeoutMs = DefaultTimeoutMs;
    qint64 m_maxBody = DefaultMaxBodyBytes;
    HostLookup m_hostLookup;
};

} // namespace retrieval
