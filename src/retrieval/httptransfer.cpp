#include "httptransfer.h"

#include <QHostInfo>
#include <QTcpSocket>
#include <QTimer>

#include <optional>

namespace retrieval
{

namespace
{

constexpr qsizetype maxHeadBytes = 64 * 1024;
constexpr qsizetype maxLineBytes = 8 * 1024; // a chunk size or trailer line

// Where the line that starts the data ends (past its LF), or -1 while it is incomplete.
qsizetype lineEnd(const QByteArray &data)
{
    const qsizetype lf = data.indexOf('\n');
    return lf < 0 ? -1 : lf + 1;
}

// Where the response head ends (past its blank line), or -1 while it is incomplete.
qsizetype headEnd(const QByteArray &data)
{
    const qsizetype crlf = data.indexOf("\r\n\r\n");
    const qsizetype lf = data.indexOf("\n\n");
    if (crlf >= 0 && (lf < 0 || crlf < lf)) return crlf + 4;
    return lf >= 0 ? lf + 2 : -1;
}

struct ResponseHead {
    int status = 0;
    bool chunked = false;
    std::optional<qint64> contentLength;
};

std::optional<qint64> parseLength(const QByteArray &text)
{
    if (text.isEmpty()) return std::nullopt;
    for (char c : text)
        if (c < '0' || c > '9') return std::nullopt;
    bool ok = false;
    const qint64 length = text.toLongLong(&ok);
    return ok ? std::optional<qint64>(length) : std::nullopt;
}

// The status line and the framing headers. Nothing when the head is not an HTTP/1.x response.
std::optional<ResponseHead> parseHead(const QByteArray &head)
{
    const QList<QByteArray> lines = head.split('\n');
    const QByteArray statusLine = lines.value(0).trimmed();
    if (!statusLine.startsWith("HTTP/1.") || statusLine.size() < 12 || statusLine[8] != ' ')
        return std::nullopt;
    const std::optional<qint64> status = parseLength(statusLine.mid(9, 3));
    if (!status || (statusLine.size() > 12 && statusLine[12] != ' ')) return std::nullopt;

    ResponseHead parsed;
    parsed.status = int(*status);
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines[i].trimmed();
        const qsizetype colon = line.indexOf(':');
        if (colon <= 0) continue;
        const QByteArray name = line.left(colon).trimmed().toLower();
        const QByteArray value = line.mid(colon + 1).trimmed();
        if (name == "transfer-encoding") {
            parsed.chunked = value.toLower().endsWith("chunked");
        } else if (name == "content-length") {
            const std::optional<qint64> length = parseLength(value);
            if (!length || (parsed.contentLength && *parsed.contentLength != *length)) return std::nullopt;
            parsed.contentLength = length;
        }
    }
    return parsed;
}

bool hasNoBody(int status)
{
    return status == 204 || status == 304;
}

} // namespace

HttpTransfer::HttpTransfer(QObject *parent) : QObject(parent), m_timeout(new QTimer(this))
{
    m_timeout->setSingleShot(true);
    connect(m_timeout, &QTimer::timeout, this, [this] { fail(Error::TimedOut); });
}

HttpTransfer::~HttpTransfer()
{
    cancel();
}

void HttpTransfer::execute(const QString &url)
{
    cancel();
    m_url = QUrl(url, QUrl::TolerantMode);
    m_error = Error::None;
    m_status = 0;
    m_body.clear();
    m_readPos = 0;
    m_buffer.clear();
    m_requestSent = false;
    m_receiving = false;
    m_executing = true;
    if (!report(Resolving)) return;

    if (!m_url.isValid() || m_url.scheme().toLower() != QLatin1String("http") || m_url.host().isEmpty()) {
        fail(Error::BadUrl);
        return;
    }
    m_phase = Phase::Lookup;
    if (m_hostLookup) {
        if (std::optional<QList<QHostAddress>> addresses = m_hostLookup(m_url.host())) {
            const quint64 serial = m_serial;
            QTimer::singleShot(0, this, [this, serial, found = std::move(*addresses)] {
                if (serial == m_serial && m_phase == Phase::Lookup) addressesFound(found);
            });
            return;
        }
    }
    const int id = QHostInfo::lookupHost(m_url.host(), this, &HttpTransfer::hostLookedUp);
    if (m_phase == Phase::Lookup) m_lookupId = id;
}

void HttpTransfer::cancel()
{
    ++m_serial;
    m_executing = false;
    m_phase = Phase::Idle;
    m_timeout->stop();
    if (m_lookupId >= 0) QHostInfo::abortHostLookup(m_lookupId);
    m_lookupId = -1;
    release();
}

QByteArray HttpTransfer::getChunk(int size)
{
    if (m_executing || size <= 0) return {};
    const QByteArray piece = m_body.mid(m_readPos, size);
    m_readPos += piece.size();
    if (m_readPos >= m_body.size()) { // all read: let the memory go
        m_body.clear();
        m_readPos = 0;
    }
    return piece;
}

bool HttpTransfer::failedWhileReading() const
{
    return m_requestSent && (m_error == Error::Dropped || m_error == Error::TimedOut);
}

void HttpTransfer::setRequestTimeout(int ms)
{
    m_timeoutMs = qMax(1, ms);
    if (m_timeout->isActive()) m_timeout->start(m_timeoutMs);
}

bool HttpTransfer::report(int state)
{
    const quint64 serial = m_serial;
    progress();
    emit stateChanged(state);
    // A handler may have cancelled or started another request meanwhile.
    return serial == m_serial && m_executing;
}

void HttpTransfer::progress()
{
    if (m_executing) m_timeout->start(m_timeoutMs);
}

void HttpTransfer::fail(Error error)
{
    const bool wasLookup = m_phase == Phase::Lookup;
    m_error = error;
    m_executing = false;
    m_phase = Phase::Idle;
    m_timeout->stop();
    if (wasLookup && m_lookupId >= 0) QHostInfo::abortHostLookup(m_lookupId);
    m_lookupId = -1;
    m_body.clear();
    m_buffer.clear();
    release();
    emit stateChanged(Failed);
}

void HttpTransfer::finish()
{
    m_phase = Phase::Idle;
    m_buffer.clear();
    if (!report(ResponseReceived)) return;
    if (!report(Disconnecting)) return;
    release();
    if (!report(Disconnected)) return;
    m_executing = false;
    m_timeout->stop();
    emit stateChanged(Completed);
}

void HttpTransfer::release()
{
    if (!m_socket) return;
    m_socket->disconnect(this);
    m_socket->abort();
    m_socket->deleteLater();
    m_socket = nullptr;
}

void HttpTransfer::hostLookedUp(const QHostInfo &info)
{
    if (m_phase != Phase::Lookup || (m_lookupId >= 0 && info.lookupId() != m_lookupId)) return;
    m_lookupId = -1;
    addressesFound(info.error() == QHostInfo::NoError ? info.addresses() : QList<QHostAddress>());
}

void HttpTransfer::addressesFound(const QList<QHostAddress> &addresses)
{
    if (addresses.isEmpty()) {
        fail(Error::HostNotFound);
        return;
    }
    m_addresses = addresses;
    m_nextAddress = 0;
    m_phase = Phase::Connect;
    if (!report(Resolved) || !report(Connecting)) return;
    connectNext();
}

void HttpTransfer::connectNext()
{
    release();
    if (m_nextAddress >= m_addresses.size()) {
        fail(Error::ConnectFailed);
        return;
    }
    m_socket = new QTcpSocket(this);
    connect(m_socket, &QTcpSocket::connected, this, &HttpTransfer::socketConnected);
    connect(m_socket, &QTcpSocket::bytesWritten, this, &HttpTransfer::socketWritten);
    connect(m_socket, &QTcpSocket::readyRead, this, &HttpTransfer::socketReadable);
    connect(m_socket, &QTcpSocket::errorOccurred, this, &HttpTransfer::socketError);
    connect(m_socket, &QTcpSocket::disconnected, this, &HttpTransfer::socketClosed);
    m_socket->connectToHost(m_addresses[m_nextAddress++], m_url.port(80));
}

void HttpTransfer::socketConnected()
{
    if (!report(Connected) || !report(Requesting)) return;
    QByteArray target = m_url.path(QUrl::FullyEncoded).toLatin1();
    if (target.isEmpty()) target = "/";
    if (m_url.hasQuery()) target += '?' + m_url.query(QUrl::FullyEncoded).toLatin1();
    const QByteArray host = m_url.adjusted(QUrl::RemoveUserInfo).authority(QUrl::FullyEncoded).toLatin1();
    m_phase = Phase::Send;
    m_socket->write("GET " + target + " HTTP/1.1\r\nHost: " + host +
                    "\r\nUser-Agent: Prospectra\r\nAccept: */*\r\nConnection: close\r\n\r\n");
}

void HttpTransfer::socketWritten()
{
    progress();
    if (m_phase != Phase::Send || m_socket->bytesToWrite() > 0) return;
    m_phase = Phase::Head;
    m_requestSent = true;
    report(RequestSent);
}

void HttpTransfer::socketReadable()
{
    if (m_phase == Phase::Send) { // the answer came before the written-signal
        m_phase = Phase::Head;
        m_requestSent = true;
        if (!report(RequestSent)) return;
    }
    if (!m_receiving) {
        m_receiving = true;
        if (!report(Receiving)) return;
    }
    progress();
    m_buffer += m_socket->readAll();
    parse();
}

void HttpTransfer::socketError()
{
    const QAbstractSocket::SocketError error = m_socket->error();
    if (m_phase == Phase::Connect) {
        connectNext(); // refused or unreachable: the next address, if any
        return;
    }
    if (error == QAbstractSocket::RemoteHostClosedError) {
        socketClosed();
        return;
    }
    fail(Error::Dropped);
}

void HttpTransfer::socketClosed()
{
    if (m_phase == Phase::Connect) {
        connectNext();
        return;
    }
    const quint64 serial = m_serial;
    if (m_socket->bytesAvailable() > 0) socketReadable();
    if (serial != m_serial || !m_executing || m_phase == Phase::Idle) return;
    if (m_phase == Phase::ToClose)
        finish();
    else
        fail(Error::Dropped);
}

void HttpTransfer::parse()
{
    const quint64 serial = m_serial;
    while (serial == m_serial && m_executing && parseStep()) {
    }
}

// One step of reading the buffered response; false when it needs more data or the response ended.
bool HttpTransfer::parseStep()
{
    switch (m_phase) {
    case Phase::Head: {
        const qsizetype end = headEnd(m_buffer);
        if (end < 0) {
            if (m_buffer.size() > maxHeadBytes) fail(Error::BadResponse);
            return false;
        }
        const std::optional<ResponseHead> head = parseHead(m_buffer.left(end));
        m_buffer.remove(0, end);
        if (!head) {
            fail(Error::BadResponse);
            return false;
        }
        if (head->status >= 100 && head->status < 200) return true; // an interim answer; the real one follows
        m_status = head->status;
        if (head->chunked) {
            m_phase = Phase::ChunkSize;
        } else if (head->contentLength || hasNoBody(m_status)) {
            m_remaining = head->contentLength.value_or(0);
            if (m_remaining > m_maxBody) {
                fail(Error::BodyTooLarge);
                return false;
            }
            m_body.reserve(m_remaining);
            m_phase = Phase::LengthBody;
        } else {
            m_phase = Phase::ToClose;
        }
        return true;
    }
    case Phase::LengthBody:
    case Phase::ChunkData: {
        if (!takeBody(qMin(m_remaining, qint64(m_buffer.size())))) return false;
        if (m_remaining > 0) return false;
        if (m_phase == Phase::ChunkData) {
            m_phase = Phase::ChunkEnd;
            return true;
        }
        finish();
        return false;
    }
    case Phase::ToClose:
        takeBody(m_buffer.size());
        return false;
    case Phase::ChunkSize:
    case Phase::ChunkEnd:
    case Phase::Trailer: {
        const qsizetype end = lineEnd(m_buffer);
        if (end < 0) {
            if (m_buffer.size() > maxLineBytes) fail(Error::BadResponse);
            return false;
        }
        const QByteArray line = m_buffer.left(end).trimmed();
        m_buffer.remove(0, end);
        return chunkLine(line);
    }
    case Phase::Idle:
    case Phase::Lookup:
    case Phase::Connect:
    case Phase::Send:
        break;
    }
    return false;
}

// A line of the chunked coding: a chunk's size, the line end after its data, or a trailer.
bool HttpTransfer::chunkLine(const QByteArray &line)
{
    switch (m_phase) {
    case Phase::ChunkSize: {
        const qsizetype extension = line.indexOf(';');
        const QByteArray digits = (extension < 0 ? line : line.left(extension)).trimmed();
        bool ok = !digits.isEmpty();
        const qint64 size = ok ? digits.toLongLong(&ok, 16) : 0;
        if (!ok || size < 0) {
            fail(Error::BadResponse);
            return false;
        }
        if (size > m_maxBody - m_body.size()) {
            fail(Error::BodyTooLarge);
            return false;
        }
        m_remaining = size;
        m_phase = size == 0 ? Phase::Trailer : Phase::ChunkData;
        return true;
    }
    case Phase::ChunkEnd:
        if (!line.isEmpty()) {
            fail(Error::BadResponse);
            return false;
        }
        m_phase = Phase::ChunkSize;
        return true;
    default: // a trailer line; the blank one ends the response
        if (!line.isEmpty()) return true;
        finish();
        return false;
    }
}

bool HttpTransfer::takeBody(qint64 count)
{
    if (m_body.size() + count > m_maxBody) {
        fail(Error::BodyTooLarge);
        return false;
    }
    m_body += m_buffer.left(count);
    m_buffer.remove(0, count);
    m_remaining -= count;
    return true;
}

} // namespace retrieval
