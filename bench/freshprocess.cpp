#include "freshprocess.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>

namespace bench {

int measureInFreshProcess(const QString &folder)
{
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedChannels);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (!environment.contains(QStringLiteral("QT_QPA_PLATFORM")))
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    child.setProcessEnvironment(environment);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--measure"), folder});
    child.waitForFinished(-1);
    return child.exitCode();
}

int preparedBenchmark(int argc, char **argv, const Prepare &prepare, const Measure &measure)
{
    if (argc >= 3 && QByteArray(argv[1]) == "--measure")
        return measure(argc, argv, QString::fromLocal8Bit(argv[2]));

    QCoreApplication core(argc, argv);
    const qint64 rows = argc > 1 ? QByteArray(argv[1]).toLongLong() : 1000000;
    QTemporaryDir temporary;
    const QString folder = argc > 2 ? QString::fromLocal8Bit(argv[2]) : temporary.path();
    QElapsedTimer timer;
    timer.start();
    prepare(folder, rows);
    std::printf("preparing took %.1f s\n", timer.nsecsElapsed() / 1e9);
    std::fflush(stdout);
    return measureInFreshProcess(folder);
}

} // namespace bench
