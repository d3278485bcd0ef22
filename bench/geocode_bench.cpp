// A geocoding run of 1,000 addresses and their tracts through the real main window, against the sample
// service running as a separate process on loopback, and the same requests made by a plain HTTP client in
// the same run.
//
//   geocode-bench [rounds]
//
// The list table holds 1,000 addresses: 25 houses on each of two streets of 20 ZIP codes. The run looks
// each up (about one in eight is not found) and fetches the four census pages of every tract found. The
// reference asks the very same addresses and census pages one after another with QNetworkAccessManager and
// reads each body, storing nothing. Each round resets the rows and census tables and measures both; the
// best round of each is reported. CPU time is this process's own (the service works in its own process).
#include <getnumbers.h>
#include <maincontrols.h>

#include <censuspage.h>
#include <dialogs.h>
#include <engine.h>
#include <recordset.h>
#include <requesturls.h>

#include "servicebench.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>

#include <algorithm>
#include <cstdio>

namespace {

constexpr int Zips = 20;
constexpr int HousesPerStreet = 25;
const char *const Streets[] = {"Main St", "Oak  Avenue"};

struct Measure {
    double wall = 1e9;
    double cpu = 1e9;
    int addresses = 0;
    int requests = 0;

    void keepBest(const Measure &other)
    {
        if (other.wall < wall)
            *this = other;
    }
};

db::Database openMaster(const QString &path)
{
    return db::Engine::instance().defaultWorkspace().openDatabase(path);
}

void fillList(const QString &master)
{
    db::Database database = openMaster(master);
    db::Recordset rows = database.openRecordset(QStringLiteral("phonebook"));
    for (int zip = 0; zip < Zips; ++zip)
        for (const char *street : Streets)
            for (int house = 1; house <= HousesPerStreet; ++house) {
                rows.addNew();
                rows.setValue(QStringLiteral("address"), QStringLiteral("%1 %2").arg(house * 2).arg(street));
                rows.setValue(QStringLiteral("z"), QStringLiteral("%1").arg(10001 + zip * 37));
                rows.update();
            }
}

// Every row to be looked up again, every tract to be fetched again.
void reset(const QString &master)
{
    db::Database database = openMaster(master);
    database.execute(QStringLiteral("UPDATE phonebook SET [MSA Code] = Null, [Tract / BNA Code] = Null"));
    for (const geocode::CensusPage page : geocode::CensusPages)
        database.execute(QStringLiteral("DELETE FROM [") + geocode::censusPageLayout(page).table + "]");
}

// The requests a run makes: every address, then the four pages of every tract found.
QStringList runUrls(const QString &master, const QString &base)
{
    QStringList urls;
    db::Database database = openMaster(master);
    db::Recordset rows = database.openRecordset(QStringLiteral("SELECT address, z FROM phonebook"),
                                                db::RecordsetType::Snapshot);
    for (; !rows.eof(); rows.moveNext())
        urls << geocode::geocodeUrl(base, rows.value(0).toString(), rows.value(1).toString());
    db::Recordset tracts = database.openRecordset(
        QStringLiteral("SELECT [Tract / BNA Code], [MSA Code], [State Code], [County Code] FROM phonebook GROUP BY "
                       "[Tract / BNA Code], [MSA Code], [State Code], [County Code]"),
        db::RecordsetType::Snapshot);
    for (; !tracts.eof(); tracts.moveNext()) {
        const geocode::TractKey tract{tracts.value(1).toString(), tracts.value(2).toString(),
                                      tracts.value(3).toString(), tracts.value(0).toString()};
        if (tract.tractBnaCode.isEmpty())
            continue;
        for (const geocode::CensusPage page : geocode::CensusPages)
            urls << geocode::censusUrl(base, page, tract);
    }
    return urls;
}

Measure runGeocoding(app::GetNumbers &window, int requests)
{
    reset(window.masterPath());
    QElapsedTimer timer;
    const double cpu = bench::cpuSeconds();
    timer.start();
    window.controls().geocode->click(); // returns when the run has ended
    Measure m;
    m.wall = timer.nsecsElapsed() / 1e9;
    m.cpu = bench::cpuSeconds() - cpu;
    m.addresses = Zips * HousesPerStreet * int(std::size(Streets));
    m.requests = requests;
    return m;
}

Measure runPlainClient(const QStringList &urls, int addresses)
{
    Measure m;
    const bench::Timing t = bench::fetchWithPlainClient(urls, [&m](const QByteArray &) { ++m.requests; });
    m.wall = t.wall;
    m.cpu = t.cpu;
    m.addresses = addresses;
    return m;
}

void report(const char *name, const Measure &m)
{
    std::printf("%-14s %5d requests  %6.2f s  %7.0f addresses/s  %7.0f requests/s  CPU %.2f ms/request\n", name,
                m.requests, m.wall, m.addresses / m.wall, m.requests / m.wall, 1000.0 * m.cpu / m.requests);
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const int rounds = bench::roundsArgument(argc, argv);
    ui::Dialogs::instance().setScripted(true);

    const std::unique_ptr<bench::SiteSession> session = bench::openSiteSession({}, fillList);
    if (!session)
        return 1;
    app::GetNumbers &window = *session->window;
    const QString &base = session->base;
    const QString master = session->masterPath();

    // A first run tells the tracts, so the plain client asks the same requests.
    window.controls().geocode->click();
    const QStringList urls = runUrls(master, base);
    const int addresses = Zips * HousesPerStreet * int(std::size(Streets));

    Measure run;
    Measure plain;
    for (int round = 0; round < rounds; ++round) {
        run.keepBest(runGeocoding(window, int(urls.size())));
        plain.keepBest(runPlainClient(urls, addresses));
    }
    std::printf("service %s, %d addresses, %lld census pages, best of %d rounds\n", qPrintable(base), addresses,
                static_cast<long long>(urls.size() - addresses), rounds);
    report("geocoding run", run);
    report("plain client", plain);
    std::printf("wall time ratio %.2f (goal: at most 2)\n", run.wall / plain.wall);

    return 0;
}
