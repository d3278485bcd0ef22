#include "pagefetcher.h"

#include "httptransfer.h"
#include "runflags.h"
#include "runwait.h"

#include <QEventLoop>
#include <QTimer>

namespace retrieval
{

namespace
{

constexpr int firstRetryDelayMs = 500;
constexpr int longestRetryDelayMs = 15000;
constexpr int bodyPieceSize = 100;
const char *const timedOutStatus = "Request timed out. Please Wait will retry.";

} // namespace

int retryDelayMs(int attempt)
{
    int delay = firstRetryDelayMs;
    for (int i = 1; i < attempt && delay < longestRetryDelayMs; ++i)
        delay *= 2;
    return qMin(delay, longestRetryDelayMs);
}

PageFetcher::PageFetcher(HttpTransfer &transfer, QString spoolPath, QObject *parent)
    : QObject(parent), m_transfer(transfer), m_spoolPath(std::move(spoolPath)), m_spool(m_spoolPath)
{
    connect(&m_transfer, &HttpTransfer::stateChanged, this, &PageFetcher::stateChanged);
}

PageFetcher::Outcome PageFetcher::fetch(const Request &request)
{
    if (m_fetching) return Outcome::Busy; // an outer fetch is still waiting on the same spool
    recreateSpool();
    if (request.refuseWhenBusy && m_transfer.stillExecuting()) {
        m_spool.close();
        return Outcome::Busy;
    }

    m_fetching = true;
    m_request = &request;
    QEventLoop loop;
    // Wakes the wait on every state, and at a Stop.
    connect(&m_transfer, &HttpTransfer::stateChanged, &loop, &QEventLoop::quit);
    QTimer stopPoll;
    quitOnStop(stopPoll, loop);

    const Outcome outcome = wait(loop, request);

    m_request = nullptr;
    m_fetching = false;
    m_spool.close();
    return outcome;
}

PageFetcher::Outcome PageFetcher::wait(QEventLoop &loop, const Request &request)
{
    ui::RunFlags &flags = ui::runFlags();
    if (flags.stop) return Outcome::Stopped; // nothing is asked once the user stopped
    QString url = request.url;
    m_transfer.execute(url);
    for (int repeat = 1;; ++repeat) {
        while (m_transfer.stillExecuting()) {
            if (flags.stop) {
                m_transfer.cancel();
                return Outcome::Stopped;
            }
            // After the application's end the wait gives up as after a Stop, at the check above.
            waitTurn(loop);
        }
        if (flags.stop) return Outcome::Stopped;
        if (flags.lookupFailed) flags.retry = true;
        // A failure after the host was found that is no read failure is not repeated: the caller reads
        // what the spool holds.
        if (!flags.retry) return Outcome::Done;

        // Unlike an immediate repeat, a growing pause keeps an unreachable site from being hammered, and
        // a Stop during the pause ends the fetch at once, without a further request.
        if (!pauseRun(retryDelayMs(repeat))) return Outcome::Stopped;
        recreateSpool();
        if (request.onRetry) url = request.onRetry();
        m_transfer.execute(url);
    }
}

void PageFetcher::recreateSpool()
{
    m_spool.close();
    QFile::remove(m_spoolPath);
    // A spool that cannot be opened fails its first write, which repeats the request like a read failure.
    m_spool.open(QIODevice::WriteOnly | QIODevice::Append);
}

void PageFetcher::stateChanged(int state)
{
    ui::RunFlags &flags = ui::runFlags();
    const bool stop = flags.stop;
    bool failed = false;
    if (m_fetching) {
        switch (state) {
        case HttpTransfer::Resolving:
            if (!stop) flags.hostFound = false;
            break;
        case HttpTransfer::Resolved:
            if (!stop) {
                flags.hostFound = true;
                flags.lookupFailed = false;
            }
            break;
        case HttpTransfer::Failed:
            if (!flags.hostFound) flags.lookupFailed = true;
            failed = m_transfer.failedWhileReading();
            break;
        case HttpTransfer::Completed:
            if (!stop) {
                flags.retry = false;
                failed = !appendBody();
            }
            break;
        default:
            break;
        }
    }
    emit displayChanged(transferDisplay(state, stop));
    if (failed) readFailed();
}

bool PageFetcher::appendBody()
{
    for (;;) {
        if (ui::runFlags().stop) return true;
        const QByteArray piece = m_transfer.getChunk(bodyPieceSize);
        if (piece.isEmpty()) return m_spool.flush();
        if (m_spool.write(piece) != piece.size()) return false;
    }
}

// The response could not be read whole: say so and ask for it again.
void PageFetcher::readFailed()
{
    emit displayChanged({QString(), false, TransferIcon::Error});
    if (m_request && m_request->onTimeoutStatus)
        m_request->onTimeoutStatus(QString::fromLatin1(timedOutStatus));
    ui::runFlags().retry = true;
}

} // namespace retrieval
