#pragma once

#include "transferstate.h"

#include <QFile>
#include <QObject>
#include <QString>

#include <functional>

class QEventLoop;

namespace retrieval
{

class HttpTransfer;

// The pause before the `attempt`-th repeat of a request (1 for the first repeat): 0.5 s, doubling up to
// 15 s, so an unreachable site is not hammered while the user decides to stop.
int retryDelayMs(int attempt);

// Fetches one page into the spool file and waits for it with the user interface live: the wait is a
// nested event loop woken by the transfer's states, a short stop-flag poll and the retry pause, so
// nothing spins. Also handles the transfer's states: flags, the body into the spool, and the display,
// which the owner shows through displayChanged.
class PageFetcher : public QObject
{
    Q_OBJECT

public:
    static constexpr int StopPollMs = 50;

    PageFetcher(HttpTransfer &transfer, QString spoolPath, QObject *parent = nullptr);

    enum class Outcome {
        Done,    // the spool holds what the last response gave (empty after a failure that is not retried)
        Busy,    // the transfer was still executing an earlier request; nothing was asked
        Stopped, // the stop flag ended the wait; the request was abandoned
    };

    struct Request {
        QString url;
        bool refuseWhenBusy = true;       // directory and geocoding requests; census: false
        std::function<QString()> onRetry; // before each repeat: the URL to ask (may update windows)
        std::function<void(const QString &)> onTimeoutStatus; // "Request timed out. Please Wait will retry."
    };

    // Returns with the spool file closed.
    Outcome fetch(const Request &request);
    QString spoolPath() const { return m_spoolPath; }

signals:
    void displayChanged(const retrieval::TransferDisplay &display); // for Text1 and the seven icons

private:
    Outcome wait(QEventLoop &loop, const Request &request);
    void recreateSpool();
    void stateChanged(int state);
    bool appendBody();
    void readFailed();

    HttpTransfer &m_transfer;
    QString m_spoolPath;
    QFile m_spool;
    const Request *m_request = nullptr;
    bool m_fetching = false;
};

} // namespace retrieval
