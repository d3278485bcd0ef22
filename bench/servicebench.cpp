#include "servicebench.h"

#include <QElapsedTimer>
#include <QFile>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>

#include <sys/resource.h>

namespace bench {

double cpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval &t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

QString startSimulator(QProcess &site, const QStringList &arguments)
{
    site.start(QStringLiteral(SIMULATOR_BIN), QStringList{QStringLiteral("--port"), QStringLiteral("0")} + arguments);
    if (!site.waitForStarted() || !site.waitForReadyRead(10000))
        return QString();
    return QString::fromLatin1(site.readLine()).trimmed();
}

bool pointServicesAt(const QString &folder, const QString &base)
{
    QFile services(folder + QStringLiteral("/services.ini"));
    if (!services.open(QIODevice::WriteOnly))
        return false;
    const QByteArray text =
        QStringLiteral("directory=%1/find_person_results.pl?fid=p\ngeocoder=%1\n").arg(base).toUtf8();
    return services.write(text) == text.size();
}

Timing fetchWithPlainClient(const QStringList &urls, const std::function<void(const QByteArray &)> &onBody)
{
    QNetworkAccessManager manager;
    QElapsedTimer timer;
    const double cpu = cpuSeconds();
    timer.start();
    for (const QString &url : urls) {
        QNetworkReply *reply = manager.get(QNetworkRequest{QUrl(url)});
        QEventLoop loop;
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        loop.exec();
        onBody(reply->readAll());
        reply->deleteLater();
    }
    return {timer.nsecsElapsed() / 1e9, cpuSeconds() - cpu};
}

} // namespace bench
