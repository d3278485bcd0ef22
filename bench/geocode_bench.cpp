// A geocoding run of 1,000 addresses and their tracts through the real main window, against the sample
// service running as a separate process on loopback, and the same work done by a plain HTTP client, plain
// cutting and bare SQLite in the same run.
//
//   geocode-bench [rounds]
//
// The list table holds 1,000 addresses: 25 houses on each of two streets of 20 ZIP codes. The run looks
// each up (about one in eight is not found) and fetches the four census pages of every tract found. The
// reference does the same work the plain way on a second master database holding the same list: it asks
// the same addresses one after another with QNetworkAccessManager, cuts each result with a regular
// expression of its own and writes it to the row with a bare SQLite statement, then lists the tracts
// found, asks their census pages and inserts their rows likewise. Each round resets the rows and census
// tables of both and measures both; the best round of each is reported. At the end the geocoded columns
// and the census tables of both databases must give the same checksums, else the benchmark fails. CPU time
// is this process's own (the service works in its own process).
#include <getnumbers.h>
#include <maincontrols.h>

#include <censuspage.h>
#include <dialogs.h>
#include <engine.h>
#include <masterlayout.h>
#include <recordset.h>
#include <requesturls.h>

#include "baresqlite.h"
#include "servicebench.h"

#include <QApplication>
#include <QHash>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <array>
#include <cstdio>
#include <memory>
#include <optional>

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

QString quoted(const QString &name)
{
    return bench::quotedNames({name});
}

// The list-table columns an address result fills, as the page labels them, in page order.
const QStringList AddressColumns = {QStringLiteral("Street Address"),     QStringLiteral("MSA Code"),
                                    QStringLiteral("City Name"),          QStringLiteral("State Code"),
                                    QStringLiteral("State Abbreviation"), QStringLiteral("County Code"),
                                    QStringLiteral("Zip Code"),           QStringLiteral("Tract / BNA Code")};
constexpr int MsaValue = 1;
const QString TractColumn = QStringLiteral("Tract / BNA Code");

// "column" = ? for each of AddressColumns.
QString assignments()
{
    QStringList assigned;
    for (const QString &column : AddressColumns)
        assigned << quoted(column) + QStringLiteral(" = ?");
    return assigned.join(QStringLiteral(", "));
}

// The eight values of an address result page, found by their labels (the padding before a value left
// out); nothing when the address was not found or a value is missing.
std::optional<QStringList> plainAddressValues(const QString &page)
{
    static const QRegularExpression labelled(
        QStringLiteral("<B>([^<]*) </B><td align=left><FONT COLOR=\"#[0-9A-Fa-f]{6}\"> *([^<]*)</FONT>"));
    QHash<QString, QString> byLabel;
    QRegularExpressionMatchIterator rows = labelled.globalMatch(page);
    while (rows.hasNext()) {
        const QRegularExpressionMatch row = rows.next();
        byLabel.insert(row.captured(1), row.captured(2));
    }
    QStringList values;
    for (const QString &column : AddressColumns) {
        const auto value = byLabel.constFind(column);
        if (value == byLabel.constEnd())
            return std::nullopt;
        values << *value;
    }
    if (values[MsaValue] == QLatin1String("N/A"))
        values[MsaValue] = QStringLiteral("9999"); // no MSA, stored as the program stores it
    return values;
}

QStringList plainCensusCells(const QString &page)
{
    static const QRegularExpression cell(QStringLiteral("<td align=right>([^<]*)</td>"));
    QStringList cells;
    QRegularExpressionMatchIterator found = cell.globalMatch(page);
    while (found.hasNext())
        cells << found.next().captured(1);
    return cells;
}

// The reference: the same lookups and census pages asked with a plain client, cut with regular
// expressions of its own and written to a second master database by bare SQLite statements, each row
// committed by itself as the run commits it.
class PlainGeocoder
{
public:
    PlainGeocoder(const QString &path, const QString &base)
        : m_base(base)
        , m_database(path)
        , m_found(m_database, QStringLiteral("UPDATE phonebook SET %1 WHERE \"index\" = ?").arg(assignments()))
        , m_notFound(m_database, QStringLiteral("UPDATE phonebook SET \"MSA Code\" = '9999' WHERE \"index\" = ?"))
    {
        for (const geocode::CensusPage page : geocode::CensusPages) {
            const geocode::CensusPageLayout &layout = geocode::censusPageLayout(page);
            QStringList columns;
            for (const geocode::CellColumn &entry : layout.map)
                columns << entry.column;
            columns << TractColumn;
            m_census[size_t(page)] = std::make_unique<bench::BareStatement>(
                m_database, QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                .arg(quoted(layout.table), bench::quotedNames(columns),
                                     QStringLiteral("?, ").repeated(columns.size() - 1) + QLatin1Char('?')));
        }
    }

    // Looks up every address not yet looked up, then fetches the tracts not yet fetched; returns the
    // requests made.
    int run()
    {
        lookUpAddresses();
        fetchTracts();
        return m_requests;
    }

    bool failed() const
    {
        bool failed = m_failed || !m_database.isOpen() || m_found.failed() || m_notFound.failed();
        for (const auto &statement : m_census)
            failed = failed || statement->failed();
        return failed;
    }

private:
    void lookUpAddresses()
    {
        struct Row {
            qint64 index;
            QString address;
            QString zip;
        };
        QList<Row> rows;
        bench::BareStatement select(m_database, QStringLiteral("SELECT \"index\", address, z FROM phonebook "
                                                               "WHERE address <> '' AND (\"MSA Code\" IS NULL "
                                                               "OR \"MSA Code\" = '') ORDER BY \"index\""));
        while (select.next())
            rows.append({select.integer(0), select.text(1), select.text(2)});
        m_failed = m_failed || select.failed();
        for (const Row &row : rows)
            lookUp(row.index, row.address, row.zip);
    }

    void fetchTracts()
    {
        QList<geocode::TractKey> tracts;
        bench::BareStatement list(
            m_database, QStringLiteral("SELECT \"MSA Code\", \"State Code\", \"County Code\", %1 FROM phonebook "
                                       "GROUP BY %1, \"MSA Code\", \"State Code\", \"County Code\"")
                            .arg(quoted(TractColumn)));
        while (list.next())
            tracts.append({list.text(0), list.text(1), list.text(2), list.text(3)});
        // A tract whose income row exists is not fetched again, as in the run.
        QSet<QString> known;
        bench::BareStatement income(m_database,
                                    QStringLiteral("SELECT %1 FROM \"Income Data\"").arg(quoted(TractColumn)));
        while (income.next())
            known.insert(income.text(0));
        m_failed = m_failed || list.failed() || income.failed();
        for (const geocode::TractKey &tract : tracts) {
            if (!tract.tractBnaCode.isEmpty() && !known.contains(tract.tractBnaCode))
                fetchTract(tract, known);
        }
    }

    QString get(const QString &url)
    {
        ++m_requests;
        return QString::fromUtf8(m_client.get(url));
    }

    void lookUp(qint64 index, const QString &address, const QString &zip)
    {
        const std::optional<QStringList> values = plainAddressValues(get(geocode::geocodeUrl(m_base, address, zip)));
        if (!values) {
            m_notFound.bindInt(1, index);
            m_notFound.execute();
            return;
        }
        for (int i = 0; i < values->size(); ++i)
            m_found.bindText(i + 1, values->at(i));
        m_found.bindInt(int(values->size()) + 1, index);
        m_found.execute();
    }

    void fetchTract(const geocode::TractKey &tract, QSet<QString> &known)
    {
        for (const geocode::CensusPage page : geocode::CensusPages) {
            const QStringList cells = plainCensusCells(get(geocode::censusUrl(m_base, page, tract)));
            const QList<geocode::CellColumn> &map = geocode::censusPageLayout(page).map;
            const bool whole = !cells.isEmpty() && std::all_of(map.begin(), map.end(), [&](const auto &entry) {
                return entry.cell <= cells.size();
            });
            if (!whole)
                continue;
            bench::BareStatement &insert = *m_census[size_t(page)];
            int at = 1;
            for (const geocode::CellColumn &entry : map)
                insert.bindText(at++, cells[entry.cell - 1]);
            insert.bindText(at, tract.tractBnaCode);
            insert.execute();
            if (page == geocode::CensusPage::Income)
                known.insert(tract.tractBnaCode);
        }
    }

    QString m_base;
    bench::PlainClient m_client;
    bench::BareDatabase m_database;
    bench::BareStatement m_found;
    bench::BareStatement m_notFound;
    std::array<std::unique_ptr<bench::BareStatement>, std::size(geocode::CensusPages)> m_census;
    int m_requests = 0;
    bool m_failed = false;
};

// The reference's rows back as they were before its first run.
void resetPlain(const QString &path)
{
    bench::BareDatabase database(path);
    database.exec(QStringLiteral("UPDATE phonebook SET \"MSA Code\" = NULL, %1 = NULL").arg(quoted(TractColumn)));
    for (const geocode::CensusPage page : geocode::CensusPages)
        database.exec(QStringLiteral("DELETE FROM ") + quoted(geocode::censusPageLayout(page).table));
}

Measure runGeocoding(app::GetNumbers &window)
{
    reset(window.masterPath());
    const bench::Stopwatch stopwatch;
    window.controls().geocode->click(); // returns when the run has ended
    const bench::Timing t = stopwatch.elapsed();
    Measure m;
    m.wall = t.wall;
    m.cpu = t.cpu;
    m.addresses = Zips * HousesPerStreet * int(std::size(Streets));
    return m;
}

Measure runPlainClient(const QString &reference, const QString &base, int addresses, bool &failed)
{
    resetPlain(reference);
    const bench::Stopwatch stopwatch;
    PlainGeocoder geocoder(reference, base);
    Measure m;
    m.requests = geocoder.run();
    const bench::Timing t = stopwatch.elapsed();
    m.wall = t.wall;
    m.cpu = t.cpu;
    m.addresses = addresses;
    failed = failed || geocoder.failed();
    return m;
}

// The geocoded columns of the list table and every census table, both databases, in a canonical order.
bool sameResults(const QString &master, const QString &reference)
{
    QList<std::pair<QString, QString>> checks = {
        {QStringLiteral("list table"),
         QStringLiteral("SELECT \"index\", address, z, %1 FROM phonebook").arg(bench::quotedNames(AddressColumns))}};
    for (const geocode::CensusPage page : geocode::CensusPages) {
        const QString &table = geocode::censusPageLayout(page).table;
        checks.append({table, QStringLiteral("SELECT * FROM ") + quoted(table)});
    }
    const bench::BareDatabase run(master);
    const bench::BareDatabase plain(reference);
    bool same = true;
    for (const auto &[name, select] : checks) {
        const bench::RowSet ran = bench::sortedRows(run, select);
        const bench::RowSet asked = bench::sortedRows(plain, select);
        const QByteArray what = name.toUtf8() + " (" + QByteArray::number(ran.rows) + " rows, plain client " +
                                QByteArray::number(asked.rows) + ")";
        if (ran.failed || asked.failed || ran.rows == 0 || ran.rows != asked.rows) {
            std::fprintf(stderr, "%s: MISMATCH, unreadable, empty or of different sizes\n", what.constData());
            same = false;
            continue;
        }
        same = bench::sameChecksum(what.constData(), ran.checksum, asked.checksum) && same;
    }
    return same;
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
    const int addresses = Zips * HousesPerStreet * int(std::size(Streets));
    // The reference writes to a master database of its own holding the same list.
    const QString reference = session->folder.filePath(QStringLiteral("reference.mdb"));
    schema::createMasterDatabase(reference).close();
    fillList(reference);

    Measure run;
    Measure plain;
    bool storeFailed = false;
    for (int round = 0; round < rounds; ++round) {
        run.keepBest(runGeocoding(window));
        plain.keepBest(runPlainClient(reference, base, addresses, storeFailed));
    }
    run.requests = plain.requests; // the same requests, as the stored results below show
    std::printf("service %s, %d addresses, %d census pages, best of %d rounds\n", qPrintable(base), addresses,
                plain.requests - addresses, rounds);
    report("geocoding run", run);
    report("plain client", plain);
    std::printf("wall time ratio %.2f (goal: at most 2)\n", run.wall / plain.wall);

    return !storeFailed && sameResults(session->masterPath(), reference) ? 0 : 1;
}
