#pragma once

#include "processusage.h"

#include <getnumbers.h>

#include <QByteArray>
#include <QElapsedTimer>
#include <QNetworkAccessManager>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <memory>

// What the benchmarks against the sample site share: starting the site in its own process, the
// process's CPU time, and the reference's plain HTTP client asking addresses in turn.
namespace bench {


// Starts prospectra-simulator with the arguments; its first line of output is its address (empty when it
// did not start).
QString startSimulator(QProcess &site, const QStringList &arguments = {});

// Writes services.ini in folder so that both services are the site at base. False when it cannot.
bool pointServicesAt(const QString &folder, const QString &base);

struct Timing {
    double wall = 0;
    double cpu = 0;
};

// Wall and CPU time from its making.
class Stopwatch
{
public:
    Stopwatch();
    Timing elapsed() const;

private:
    QElapsedTimer m_wall;
    double m_cpu = 0;
};

// QNetworkAccessManager asking one address at a time.
class PlainClient
{
public:
    QByteArray get(const QString &url); // the body, empty when the request failed

private:
    QNetworkAccessManager m_manager;
};

// The program's main window over a fresh program folder whose services are the sample site, started in
// its own process (stopped when the session ends).
struct SiteSession {
    ~SiteSession();

    QProcess site;
    QString base; // the site's address
    QTemporaryDir folder;
    std::unique_ptr<app::GetNumbers> window;

    QString masterPath() const { return folder.filePath(QStringLiteral("masterlist.mdb")); }
};

// Starts the site with the arguments, makes the master database (handed to fill, when given, before
// the program sees it), points the services at the site, then loads and shows the main window with the
// first-use step done. Null, with the reason on standard error, when a step fails.
std::unique_ptr<SiteSession> openSiteSession(const QStringList &siteArguments = {},
                                             const std::function<void(const QString &master)> &fill = {});

// The rounds a benchmark was asked for ("NAME [rounds]"), five unless given.
int roundsArgument(int argc, char **argv);

} // namespace bench
