#include "freshprocess.h"

#include <QCoreApplication>
#include <QProcess>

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

} // namespace bench
