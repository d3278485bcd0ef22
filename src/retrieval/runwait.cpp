#include "runwait.h"

#include "pagefetcher.h"

#include <dialogs.h>
#include <runflags.h>

#include <QEventLoop>
#include <QTimer>

namespace retrieval
{

namespace
{

// A nested loop asked to run after the application's exit gives this at once, without waiting.
constexpr int EndingExitCode = -1;

} // namespace

bool waitTurn(QEventLoop &loop)
{
    const ui::Dialogs::RunWait wait;
    if (loop.exec() != EndingExitCode) return true;
    ui::runFlags().stop = true;
    return false;
}

void quitOnStop(QTimer &poll, QEventLoop &loop)
{
    poll.setInterval(PageFetcher::StopPollMs);
    QObject::connect(&poll, &QTimer::timeout, &loop, [&loop] {
        if (ui::runFlags().stop) loop.quit();
    });
    poll.start();
}

bool pauseRun(int ms)
{
    QEventLoop loop;
    QTimer delay;
    delay.setSingleShot(true);
    QObject::connect(&delay, &QTimer::timeout, &loop, &QEventLoop::quit);
    QTimer stopPoll;
    quitOnStop(stopPoll, loop);
    delay.start(ms);
    while (delay.isActive() && !ui::runFlags().stop) {
        if (!waitTurn(loop)) break;
    }
    return !ui::runFlags().stop;
}

} // namespace retrieval
