// A manual retrieval of one prefix through the real main window, against the sample site running as a
// separate process on loopback, and the same pages fetched by a plain HTTP client in the same run.
//
//   retrieval-bench [rounds]
//
// The site gives every suffix 3 pages of 10 listings, so the run asks 400 pages (each suffix's fourth,
// empty page ends it) and stores 3,000 listings. The reference asks the very same 400 addresses one after
// another with QNetworkAccessManager and reads each body, storing nothing. Each round measures both;
// the best round of each is reported. CPU time is this process's own (user + system): the site's work is
// in the other process.
#include <getnumbers.h>
#include <maincontrols.h>
#include <statuswindow.h>

#include <dialogs.h>
#include <pagefetcher.h>
#include <engine.h>
#include <recordset.h>
#include <textholder.h>

#include "servicebench.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>
#include <cstdio>

namespace {

struct Measure {
    double wall = 1e9;
    double cpu = 1e9;
    int pages = 0;
    qint64 listings = 0;

    void keepBest(const Measure &other)
    {
        if (other.wall < wall)
            *this = other;
    }
};

qint64 listCount(const QString &master)
{
    db::Database database = db::Engine::instance().defaultWorkspace().openDatabase(master);
    db::Recordset rows = database.openRecordset(QStringLiteral("SELECT Count(*) FROM phonebook"),
                                                db::RecordsetType::Snapshot);
    return rows.value(0).toLongLong();
}

Measure runRetrieval(app::GetNumbers &window)
{
    const app::MainControls &c = window.controls();
    c.areaCode->setText(QStringLiteral("212"));
    c.prefix->setText(QStringLiteral("555"));
    const qint64 before = listCount(window.masterPath());
    int pages = 0;
    const QMetaObject::Connection counting =
        QObject::connect(c.requestUrl, &ui::TextHolder::textChanged, [&pages] { ++pages; });

    QElapsedTimer timer;
    const double cpu = bench::cpuSeconds();
    timer.start();
    c.retrieve->click(); // returns when the run has ended
    Measure m;
    m.wall = timer.nsecsElapsed() / 1e9;
    m.cpu = bench::cpuSeconds() - cpu;
    QObject::disconnect(counting);
    m.pages = pages;
    m.listings = listCount(window.masterPath()) - before;
    // "Finished !!" leaves the status window and the busy mark up until OK.
    window.statusWindow()->close();
    QApplication::processEvents();
    return m;
}

Measure runPlainClient(const QStringList &urls)
{
    Measure m;
    const bench::Timing t = bench::fetchWithPlainClient(urls, [&m](const QByteArray &body) {
        m.listings += body.count("find_person_info.pl?ln=");
        ++m.pages;
    });
    m.wall = t.wall;
    m.cpu = t.cpu;
    return m;
}

// The page fetcher alone: the same addresses into the spool file, nothing parsed or stored.
Measure runFetcher(retrieval::PageFetcher &fetcher, const QStringList &urls)
{
    Measure m;
    QElapsedTimer timer;
    const double cpu = bench::cpuSeconds();
    timer.start();
    for (const QString &url : urls) {
        retrieval::PageFetcher::Request request;
        request.url = url;
        fetcher.fetch(request);
        ++m.pages;
    }
    m.wall = timer.nsecsElapsed() / 1e9;
    m.cpu = bench::cpuSeconds() - cpu;
    return m;
}

void report(const char *name, const Measure &m)
{
    std::printf("%-14s %4d pages %5lld listings  %6.2f s  %6.1f pages/s  %7.0f listings/s  "
                "CPU %.2f ms/page\n",
                name, m.pages, static_cast<long long>(m.listings), m.wall, m.pages / m.wall,
                m.listings / m.wall, 1000.0 * m.cpu / m.pages);
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const int rounds = bench::roundsArgument(argc, argv);
    ui::Dialogs::instance().setScripted(true);

    const std::unique_ptr<bench::SiteSession> session =
        bench::openSiteSession({QStringLiteral("--shape"), QStringLiteral("3")});
    if (!session)
        return 1;
    app::GetNumbers &window = *session->window;
    const QString &base = session->base;

    // The addresses the run asks, in its order, for the plain client.
    QStringList urls;
    const app::MainControls &c = window.controls();
    const QMetaObject::Connection recording =
        QObject::connect(c.requestUrl, &ui::TextHolder::textChanged, [&urls](const QString &url) { urls << url; });
    Measure run;
    run.keepBest(runRetrieval(window));
    QObject::disconnect(recording);

    Measure plain = runPlainClient(urls);
    Measure fetcher = runFetcher(window.pageFetcher(), urls);
    for (int round = 1; round < rounds; ++round) {
        run.keepBest(runRetrieval(window));
        plain.keepBest(runPlainClient(urls));
        fetcher.keepBest(runFetcher(window.pageFetcher(), urls));
    }
    std::printf("site %s, best of %d rounds\n", qPrintable(base), rounds);
    report("retrieval run", run);
    report("plain client", plain);
    report("fetcher alone", fetcher);
    std::printf("wall time ratio %.2f (goal: at most 2)\n", run.wall / plain.wall);

    return 0;
}
