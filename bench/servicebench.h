#pragma once

#include <QByteArray>
#include <QStringList>

#include <functional>

class QProcess;

// What the benchmarks against the sample site share: starting the site in its own process, the
// process's CPU time, and the reference path, a plain HTTP client asking the same addresses in turn.
namespace bench {

double cpuSeconds(); // this process's user and system time

// Starts prospectra-simulator with the arguments; its first line of output is its address (empty when it
// did not start).
QString startSimulator(QProcess &site, const QStringList &arguments = {});

// Writes services.ini in folder so that both services are the site at base. False when it cannot.
bool pointServicesAt(const QString &folder, const QString &base);

struct Timing {
    double wall = 0;
    double cpu = 0;
};

// Asks every address in turn with QNetworkAccessManager and hands each body to onBody.
Timing fetchWithPlainClient(const QStringList &urls, const std::function<void(const QByteArray &)> &onBody);

} // namespace bench
