#include "servicebench.h"

#include <masterlayout.h>

#include <runflags.h>

#include <QApplication>

#include <QFile>
#include <QEventLoop>
#include <QNetworkReply>

#include <algorithm>
#include <cstdio>

#include <sys/resource.h>

namespace bench {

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

Stopwatch::Stopwatch()
    : m_cpu(cpuSeconds())
{
    m_wall.start();
}

Timing Stopwatch::elapsed() const
{
    return {m_wall.nsecsElapsed() / 1e9, cpuSeconds() - m_cpu};
}

QByteArray PlainClient::get(const QString &url)
{
    QNetworkReply *reply = m_manager.get(QNetworkRequest{QUrl(url)});
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    loop.exec();
    QByteArray body = reply->readAll();
    reply->deleteLater();
    return body;
}

SiteSession::~SiteSession()
{
    window.reset();
    site.kill();
    site.waitForFinished();
}

std::unique_ptr<SiteSession> openSiteSession(const QStringList &siteArguments,
                                             const std::function<void(const QString &master)> &fill)
{
    auto session = std::make_unique<SiteSession>();
    session->base = startSimulator(session->site, siteArguments);
    if (session->base.isEmpty()) {
        std::fprintf(stderr, "the sample site did not start\n");
        return nullptr;
    }
    schema::createMasterDatabase(session->masterPath());
    if (fill)
        fill(session->masterPath());
    if (!pointServicesAt(session->folder.path(), session->base)) {
        std::fprintf(stderr, "services.ini could not be written\n");
        return nullptr;
    }
    session->window = std::make_unique<app::GetNumbers>(app::ProgramFolder(session->folder.path()));
    if (!session->window->load()) {
        std::fprintf(stderr, "the main window did not load\n");
        return nullptr;
    }
    session->window->show();
    ui::runFlags().firstUse = true; // no welcome window in the measure
    QApplication::processEvents();
    return session;
}

int roundsArgument(int argc, char **argv)
{
    return argc > 1 ? std::max(1, QByteArray(argv[1]).toInt()) : 5;
}

} // namespace bench
