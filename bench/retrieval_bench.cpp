// A manual retrieval of one prefix through the real main window, against the sample site running as a
// separate process on loopback, and the same pages fetched, cut and stored the plain way in the same run.
//
//   retrieval-bench [rounds]
//
// The site gives every suffix 3 pages of 10 listings, so the run asks 400 pages (each suffix's fourth,
// empty page ends it) and stores 3,000 listings. The reference asks the very same 400 addresses one after
// another with QNetworkAccessManager, cuts the listings out of each body with a regular expression of its
// own, joins the same derived columns and stores them in the list table of a second master database
// through bare SQLite prepared statements, one transaction a page. Each round measures both; the best
// round of each is reported. At the end the listing columns of both list tables must give the same
// checksum, else the benchmark fails. CPU time is this process's own (user + system): the site's work is
// in the other process.
#include <getnumbers.h>
#include <maincontrols.h>
#include <statuswindow.h>

#include <dialogs.h>
#include <pagefetcher.h>
#include <engine.h>
#include <recordset.h>
#include <masterlayout.h>
#include <textholder.h>

#include "baresqlite.h"
#include "servicebench.h"

#include <QApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>

#include <algorithm>
#include <array>
#include <cstdio>

namespace {

// The sixteen values of a listing link, in link order, then the six columns the program joins from them.
const std::array<const char *, 16> LinkKeys = {"ln", "fn", "mi", "gs", "sn", "stnum", "stdir", "stnam",
                                               "ud", "un", "c",  "s",  "z",  "z4", "p",     "ac"};
const QStringList JoinedColumns = {QStringLiteral("name"),           QStringLiteral("firstname"),
                                   QStringLiteral("firstname spousename"), QStringLiteral("formated phone"),
                                   QStringLiteral("address"),        QStringLiteral("zip4")};

QStringList listingColumns()
{
    QStringList columns;
    for (const char *key : LinkKeys)
        columns << QString::fromLatin1(key);
    return columns + JoinedColumns;
}

// A whole listing link: the sixteen values in their order, none holding '&' or '"'.
const QRegularExpression &linkPattern()
{
    static const QRegularExpression pattern = [] {
        QString text = QStringLiteral("<A HREF=\"find_person_info\\.pl\\?");
        for (const char *key : LinkKeys)
            text += QString::fromLatin1(key) + QStringLiteral("=([^&\"]*)&");
        text.chop(1);
        return QRegularExpression(text + QStringLiteral("\">"));
    }();
    return pattern;
}

// The directory's escapes are read as the program reads them: each "%XX" stands for one blank.
QString decoded(QString value)
{
    static const QRegularExpression escape(QStringLiteral("%[0-9A-Fa-f]{2}"));
    return value.contains(QLatin1Char('%')) ? value.replace(escape, QStringLiteral(" ")) : value;
}

QString joined(const QStringList &parts, const QString &first)
{
    QString text = first;
    for (const QString &part : parts)
        if (!part.isEmpty())
            text += QLatin1Char(' ') + part;
    return text;
}

// The sixteen values and the six joined columns, in listingColumns() order.
QStringList plainListing(const QRegularExpressionMatch &link)
{
    QStringList v;
    for (int i = 1; i <= int(LinkKeys.size()); ++i)
        v << decoded(link.captured(i));
    const QString &fn = v[1], &mi = v[2], &gs = v[3], &sn = v[4], &stnum = v[5], &stdir = v[6], &stnam = v[7],
                  &ud = v[8], &un = v[9], &z = v[12], &z4 = v[13], &p = v[14], &ac = v[15];
    const QString spouse = sn.isEmpty() ? QString() : QStringLiteral(" & ") + sn;
    const QString firstname = joined({mi, gs}, fn);
    const bool numbered = !stnum.isEmpty() && stnum != QStringLiteral(" "); // one blank: an escaped nothing
    QString street = numbered ? stnum : QString();
    if (!stdir.isEmpty())
        street = numbered ? street + QLatin1Char(' ') + stdir : stdir;
    v << joined({fn, mi, gs}, v[0]) + spouse << firstname << firstname + spouse
      << (p.isEmpty() ? QString() : QStringLiteral("(%1) %2-%3").arg(ac, p.left(3), p.right(4)))
      << joined({stnam, ud, un}, street)
      << (z.isEmpty() ? QString() : z + QLatin1Char('-') + (z4.isEmpty() ? QStringLiteral("0000") : z4));
    return v;
}

// The reference's list table: a second master database, written by bare SQLite only.
class PlainStore
{
public:
    explicit PlainStore(const QString &path)
        : m_database(path)
        , m_insert(m_database, QStringLiteral("INSERT INTO phonebook (%1, \"Date\") VALUES (%2)")
                                   .arg(bench::quotedNames(listingColumns()),
                                        QStringLiteral("?, ").repeated(listingColumns().size()) + QLatin1Char('?')))
    {
    }

    // Cuts the listings out of one page and stores them in one transaction; returns how many.
    int storePage(const QByteArray &body)
    {
        const QString page = QString::fromLatin1(body);
        int stored = 0;
        m_failed = !m_database.exec(QStringLiteral("BEGIN")) || m_failed;
        QRegularExpressionMatchIterator links = linkPattern().globalMatch(page);
        while (links.hasNext()) {
            const QStringList values = plainListing(links.next());
            for (int i = 0; i < values.size(); ++i)
                m_insert.bindText(i + 1, values[i]);
            m_insert.bindText(int(values.size()) + 1,
                              QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")));
            m_insert.execute();
            ++stored;
        }
        m_failed = !m_database.exec(QStringLiteral("COMMIT")) || m_failed;
        return stored;
    }

    bool failed() const { return m_failed || !m_database.isOpen() || m_insert.failed(); }

private:
    bench::BareDatabase m_database;
    bench::BareStatement m_insert;
    bool m_failed = false;
};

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

// Fetch, cut and store, as the run does, into the reference's list table.
Measure runPlainClient(const QStringList &urls, const QString &storePath, bool &failed)
{
    Measure m;
    bench::PlainClient client;
    const bench::Stopwatch stopwatch;
    PlainStore store(storePath);
    for (const QString &url : urls) {
        m.listings += store.storePage(client.get(url));
        ++m.pages;
    }
    const bench::Timing t = stopwatch.elapsed();
    m.wall = t.wall;
    m.cpu = t.cpu;
    failed = failed || store.failed();
    return m;
}

// The listing columns of both list tables, every row, in a canonical order.
bool sameListings(const QString &master, const QString &reference)
{
    const QString select = QStringLiteral("SELECT %1 FROM phonebook").arg(bench::quotedNames(listingColumns()));
    const bench::RowSet run = bench::sortedRows(bench::BareDatabase(master), select);
    const bench::RowSet plain = bench::sortedRows(bench::BareDatabase(reference), select);
    std::printf("stored rows: run %lld, plain client %lld\n", static_cast<long long>(run.rows),
                static_cast<long long>(plain.rows));
    if (run.failed || plain.failed || run.rows == 0) {
        std::fprintf(stderr, "stored listings: MISMATCH, the list tables could not be read or are empty\n");
        return false;
    }
    return bench::sameChecksum("stored listings", run.checksum, plain.checksum) && run.rows == plain.rows;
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

    // The reference stores into a master database of its own, made as the program's was.
    const QString reference = session->folder.filePath(QStringLiteral("reference.mdb"));
    schema::createMasterDatabase(reference).close();
    bool storeFailed = false;
    Measure plain = runPlainClient(urls, reference, storeFailed);
    Measure fetcher = runFetcher(window.pageFetcher(), urls);
    for (int round = 1; round < rounds; ++round) {
        run.keepBest(runRetrieval(window));
        plain.keepBest(runPlainClient(urls, reference, storeFailed));
        fetcher.keepBest(runFetcher(window.pageFetcher(), urls));
    }
    std::printf("site %s, best of %d rounds\n", qPrintable(base), rounds);
    report("retrieval run", run);
    report("plain client", plain);
    report("fetcher alone", fetcher);
    std::printf("wall time ratio %.2f (goal: at most 2)\n", run.wall / plain.wall);

    return !storeFailed && sameListings(session->masterPath(), reference) ? 0 : 1;
}
