// prospectra-compact [--restart PROGRAM] [MASTER.mdb]: checks a database file and compacts it in place.
// Without a file it works on the program folder's master database. Prints one line saying how it went;
// exit code 0 when the file was compacted, 1 when it was left as it was. With --restart (as the main
// window starts it) it first waits for the program to let go of the file, and when done starts PROGRAM
// again with the outcome on its command line, so the user learns what was done.

#include "compactoutcome.h"

#include "compact.h"
#include "engineerror.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QThread>

#include <cstdio>

namespace {

// The program folder: $PROSPECTRA_HOME, else $XDG_DATA_HOME/prospectra, else ~/.local/share/prospectra.
QString programFolder()
{
    const QString home = qEnvironmentVariable("PROSPECTRA_HOME");
    if (!home.isEmpty())
        return home;
    QString data = qEnvironmentVariable("XDG_DATA_HOME");
    if (data.isEmpty())
        data = QDir::home().filePath(QStringLiteral(".local/share"));
    return QDir(data).filePath(QStringLiteral("prospectra"));
}

// How long the program that started us may take to end and close the file.
constexpr int ReleaseWaitMs = 15000;
constexpr int ReleasePollMs = 200;

compact::CompactOutcome compactFile(const QString &path, bool waitForRelease)
{
    const qint64 before = QFileInfo(path).size();
    const QDeadlineTimer deadline(waitForRelease ? ReleaseWaitMs : 0);
    for (;;) {
        try {
            db::compactDatabase(path);
            return compact::CompactOutcome::done(before, QFileInfo(path).size());
        } catch (const db::EngineError &e) {
            if (e.number() != db::Err::FileInUse || deadline.hasExpired())
                return compact::CompactOutcome::failed(e.number(), e.description());
        }
        QThread::msleep(ReleasePollMs);
    }
}

int usage()
{
    std::fprintf(stderr, "usage: prospectra-compact [--restart PROGRAM] [MASTER.mdb]\n");
    return 1;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    QStringList args = QCoreApplication::arguments().mid(1);
    QString restart;
    if (args.value(0) == QLatin1String("--restart")) {
        if (args.size() < 2)
            return usage();
        restart = args[1];
        args = args.mid(2);
    }
    if (args.size() > 1)
        return usage();
    const QString path =
        args.isEmpty() ? QDir(programFolder()).filePath(QStringLiteral("masterlist.mdb")) : args.first();

    const compact::CompactOutcome outcome = compactFile(path, !restart.isEmpty());
    if (outcome.compacted)
        std::printf("Compacted %s: %lld KB before, %lld KB after.\n", qPrintable(QDir::toNativeSeparators(path)),
                    outcome.bytesBefore / 1024, outcome.bytesAfter / 1024);
    else
        std::printf("Not compacted: Error %d: %s\n", outcome.errorNumber, qPrintable(outcome.errorDescription));
    std::fflush(stdout);
    if (!restart.isEmpty() && !QProcess::startDetached(restart, outcome.arguments()))
        std::fprintf(stderr, "prospectra-compact: could not start %s again\n", qPrintable(restart));
    return outcome.compacted ? 0 : 1;
}
