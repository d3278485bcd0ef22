// Dialect benchmarks over a million-row list table: the dupe finder's query, the simple query's default
// query joined with a 42,000-row ZIP table, and the cost of translating the program's texts against the
// same queries written by hand for SQLite. Usage: dialect-bench [rows] [folder]
#include "checksum.h"
#include "listtable.h"

#include "engine.h"
#include "sqlite.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <sqlite3.h>

#include <cstdio>

namespace {

const int ZipCount = 42000;

QString zipOf(int i)
{
    return QStringLiteral("%1").arg(10000 + i * 2, 5, 10, QChar('0'));
}

// Fills phonebook and USA through SQLite directly: these runs measure reading, not writing.
void fill(const QString &path, int rows)
{
    {
        db::Database database = db::Engine::instance().defaultWorkspace().createDatabase(path);
        bench::createListTable(database, QStringLiteral("phonebook"));
        database.execute(QStringLiteral("CREATE TABLE USA (zip TEXT(5), city TEXT(50), state TEXT(2), county TEXT(50))"));
        database.execute(QStringLiteral("CREATE INDEX zip ON USA (zip)"));
        database.close();
    }
    sqlite3 *raw = nullptr;
    sqlite3_open(path.toUtf8().constData(), &raw);
    sqlite3_exec(raw, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt *usa = nullptr;
    sqlite3_prepare_v2(raw, "INSERT INTO USA VALUES (?, ?, ?, ?)", -1, &usa, nullptr);
    for (int i = 0; i < ZipCount; ++i) {
        const QByteArray zip = zipOf(i).toLatin1();
        const QByteArray city = QStringLiteral("City %1").arg(i / 7).toLatin1();
        const QByteArray county = QStringLiteral("County %1").arg(i / 13).toLatin1();
        sqlite3_bind_text(usa, 1, zip.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(usa, 2, city.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(usa, 3, i % 2 ? "IL" : "MO", -1, SQLITE_STATIC);
        sqlite3_bind_text(usa, 4, county.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_step(usa);
        sqlite3_reset(usa);
    }
    sqlite3_finalize(usa);
    sqlite3_stmt *list = nullptr;
    sqlite3_prepare_v2(raw,
                       "INSERT INTO phonebook (ln, fn, mi, gs, sn, stnum, stdir, stnam, ud, un, c, s, z, z4, p, ac) "
                       "VALUES (?, ?, ?, '', ?, ?, 'N', ?, '', '', ?, 'IL', ?, ?, ?, '217')",
                       -1, &list, nullptr);
    QRandomGenerator random(42);
    for (int i = 0; i < rows; ++i) {
        // About 4,000 surnames and 250 first names: some listings share a name, most do not.
        const QByteArray ln = QStringLiteral("Name%1").arg(random.bounded(4000)).toLatin1();
        const QByteArray fn = QStringLiteral("First%1").arg(random.bounded(250)).toLatin1();
        const QByteArray stnum = QByteArray::number(random.bounded(9999));
        const QByteArray zip = zipOf(random.bounded(ZipCount + 500)).toLatin1(); // a few ZIPs not in USA
        const QByteArray z4 = QStringLiteral("%1").arg(random.bounded(10000), 4, 10, QChar('0')).toLatin1();
        const QByteArray p = QByteArray::number(5550000 + random.bounded(10000));
        const QByteArray values[] = {ln, fn, "A", "Pat", stnum, "Main St", "Springfield", zip, z4, p};
        for (int k = 0; k < 10; ++k)
            sqlite3_bind_text(list, k + 1, values[k].constData(), int(values[k].size()), SQLITE_TRANSIENT);
        sqlite3_step(list);
        sqlite3_reset(list);
    }
    sqlite3_finalize(list);
    sqlite3_exec(raw, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(raw);
}

// Runs a query of the dialect through the engine, reading every cell of every row.
double engineRun(db::Database &database, const QString &sql, qint64 *count, bench::Checksum &sum)
{
    QElapsedTimer timer;
    timer.start();
    db::Recordset rs = database.openRecordset(sql, db::RecordsetType::ForwardOnly);
    qint64 n = 0;
    while (!rs.eof()) {
        for (int i = 0; i < rs.fieldCount(); ++i)
            sum.addVariant(rs.value(i));
        ++n;
        rs.moveNext();
    }
    *count = n;
    return timer.nsecsElapsed() / 1e9;
}

// The same query written for SQLite, through a bare prepared statement, reading the same cells.
double bareRun(sqlite3 *raw, const QString &sql, qint64 *count, bench::Checksum &sum)
{
    QElapsedTimer timer;
    timer.start();
    sqlite3_stmt *stmt = nullptr;
    if (sqlite3_prepare_v2(raw, sql.toUtf8().constData(), -1, &stmt, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "bare query failed: %s\n", sqlite3_errmsg(raw));
        return -1;
    }
    qint64 n = 0;
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        for (int i = 0; i < sqlite3_column_count(stmt); ++i) {
            switch (sqlite3_column_type(stmt, i)) {
            case SQLITE_TEXT:
                sum.addText(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, i)),
                                              sqlite3_column_bytes(stmt, i)));
                break;
            case SQLITE_INTEGER:
                sum.addInt(sqlite3_column_int64(stmt, i));
                break;
            case SQLITE_FLOAT:
                sum.addDouble(sqlite3_column_double(stmt, i));
                break;
            default:
                sum.addNull();
            }
        }
        ++n;
    }
    sqlite3_finalize(stmt);
    *count = n;
    return timer.nsecsElapsed() / 1e9;
}

struct Pair {
    const char *what;
    const char *dialect;
    const char *sqlite;
};

const Pair pairs[] = {
    {"dupe finder (ln, fn)",
     "SELECT [phonebook].[ln], [phonebook].[fn] FROM [phonebook] WHERE ((([phonebook].[ln]) IN (SELECT [ln] FROM "
     "[phonebook] AS Tmp GROUP BY [ln], [fn] HAVING Count(*)>1  AND [ln]=[phonebook].[ln] AND [fn]=[phonebook].[fn]))) "
     "ORDER BY [phonebook].[ln], [phonebook].[fn];",
     "SELECT ln, fn FROM phonebook WHERE (ln, fn) IN (SELECT ln, fn FROM phonebook GROUP BY ln, fn HAVING count(*) > 1) "
     "ORDER BY ln, fn"},
    {"simple query default",
     "SELECT phonebook.ln AS [Last Name], [fn]+'  '+[mi]+'  '+[gs]+'  '+[sn] AS [First Name], "
     "phonebook.[stnum]+' '+[stdir]+' '+[stnam]+' '+[ud]+' '+[un] AS Address, phonebook.c AS City, phonebook.s AS State, "
     "[zip]+'-'+[phonebook].[z4] AS [Zip Code], '('+[ac]+') '+Left$([p],3)+'-'+Right$([p],4) AS Phone, USA.county "
     "FROM phonebook INNER JOIN USA ON phonebook.z = USA.zip;",
     "SELECT phonebook.ln, fn || '  ' || mi || '  ' || gs || '  ' || sn, stnum || ' ' || stdir || ' ' || stnam || ' ' || "
     "ud || ' ' || un, phonebook.c, phonebook.s, zip || '-' || phonebook.z4, '(' || ac || ') ' || substr(p, 1, 3) || '-' "
     "|| substr(p, -4), USA.county FROM phonebook INNER JOIN USA ON phonebook.z = USA.zip"},
    {"county picker",
     "SELECT USA.county FROM phonebook INNER JOIN USA ON phonebook.z = USA.zip GROUP BY USA.county;",
     "SELECT USA.county FROM phonebook INNER JOIN USA ON phonebook.z = USA.zip GROUP BY USA.county"},
    {"state filter",
     "SELECT [ln], [fn] FROM [phonebook] WHERE [s] = 'il' AND [ln] LIKE 'name1*' ORDER BY [ln]",
     "SELECT ln, fn FROM phonebook WHERE s = 'il' COLLATE NOCASE AND ln LIKE 'name1%' ORDER BY ln"},
    {"unmatched (left join)",
     "SELECT [phonebook].[ln], [phonebook].[fn] FROM [phonebook] LEFT JOIN [USA] ON [phonebook].[z] = [USA].[zip] "
     "WHERE ((([USA].[zip]) IS NULL));",
     "SELECT phonebook.ln, phonebook.fn FROM phonebook LEFT JOIN USA ON phonebook.z = USA.zip WHERE USA.zip IS NULL"},
    {"designer join, criterion",
     "SELECT [phonebook].[ln], [USA].[county] FROM ([phonebook] INNER JOIN [USA] ON [phonebook].[z] = [USA].[zip]) "
     "WHERE (([USA].[state] = 'IL')) ORDER BY [phonebook].[ln];",
     "SELECT phonebook.ln, USA.county FROM phonebook INNER JOIN USA ON phonebook.z = USA.zip WHERE USA.state = 'IL' "
     "ORDER BY phonebook.ln"},
    {"census tract list",
     "SELECT [Tract / BNA Code], [MSA Code], [State Code], [County Code] FROM phonebook GROUP BY [Tract / BNA Code], "
     "[MSA Code], [State Code], [County Code];",
     "SELECT \"Tract / BNA Code\", \"MSA Code\", \"State Code\", \"County Code\" FROM phonebook GROUP BY 1, 2, 3, 4"},
};

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int rows = argc > 1 ? std::atoi(argv[1]) : 1000000;
    QTemporaryDir scratch;
    const QString folder = argc > 2 ? QString::fromLocal8Bit(argv[2]) : scratch.path();
    QDir().mkpath(folder);
    const QString path = QDir(folder).filePath(QStringLiteral("dialect-%1.mdb").arg(rows));
    try {
        if (!QFile::exists(path))
            fill(path, rows);
        db::Database database = db::Engine::instance().defaultWorkspace().openDatabase(path);
        sqlite3 *raw = nullptr;
        sqlite3_open(path.toUtf8().constData(), &raw);
        std::printf("%d listings, %d ZIP codes\n", rows, ZipCount);
        std::printf("%-24s %10s %10s %8s %10s\n", "query", "dialect s", "sqlite s", "ratio", "rows");
        bool mismatch = false;
        qint64 simpleQueryRows = -1;
        for (const Pair &pair : pairs) {
            // The best of three alternating runs of each, so that a busy moment of the machine does not count.
            qint64 a = 0, b = 0;
            double bare = 1e9, engine = 1e9;
            bool agree = true;
            for (int round = 0; round < 3; ++round) {
                bench::Checksum fromBare, fromEngine;
                bare = std::min(bare, bareRun(raw, QString::fromUtf8(pair.sqlite), &b, fromBare));
                engine = std::min(engine, engineRun(database, QString::fromUtf8(pair.dialect), &a, fromEngine));
                agree = agree && a == b && fromBare == fromEngine;
            }
            std::printf("%-24s %10.3f %10.3f %8.2f %10lld\n", pair.what, engine, bare, engine / bare, a);
            if (&pair == &pairs[1])
                simpleQueryRows = b;
            if (!agree) {
                std::fprintf(stderr, "%s: the dialect and the hand-written query gave different rows\n", pair.what);
                mismatch = true;
            }
        }
        // What the simple query window does with its text: open it as a dynaset, count, show a screenful.
        double shown = 1e9;
        qint64 counted = 0;
        for (int round = 0; round < 3; ++round) {
            QElapsedTimer timer;
            timer.start();
            db::Recordset rs = database.openRecordset(QString::fromUtf8(pairs[1].dialect), db::RecordsetType::Dynaset);
            rs.moveLast();
            counted = rs.recordCount();
            rs.moveFirst();
            for (int row = 0; row < 40 && !rs.eof(); ++row, rs.moveNext()) {
                for (int i = 0; i < rs.fieldCount(); ++i)
                    rs.value(i);
            }
            shown = std::min(shown, timer.nsecsElapsed() / 1e9);
        }
        std::printf("simple query default as a dynaset: open, MoveLast, %lld rows counted, 40 rows read: %.3f s\n",
                    counted, shown);
        if (counted != simpleQueryRows) {
            std::fprintf(stderr, "the dynaset counted %lld rows, the hand-written query gave %lld\n", counted,
                         simpleQueryRows);
            mismatch = true;
        }
        sqlite3_close(raw);
        if (mismatch)
            return 1;
    } catch (const db::EngineError &e) {
        std::fprintf(stderr, "Error %d: %s\n", e.number(), e.description().toUtf8().constData());
        return 1;
    }
    return 0;
}
