// Engine benchmarks: record set appends against a bare SQLite loop in the same run, committed appends
// per second, and opening a dynaset over a million rows. Usage: engine-bench [rows] [folder]
#include "listtable.h"

#include "sqlite.h"
#include "valuecodec.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <sqlite3.h>

#include <cstdio>

namespace {

const int PoolSize = 1000;

void appendRow(db::Recordset &rs, const QStringList &names, const bench::ListRow &row)
{
    rs.addNew();
    int t = 0;
    for (const QString &name : names) {
        if (name == QLatin1String("Date"))
            rs.setValue(name, row.retrieved);
        else
            rs.setValue(name, row.texts[t++]);
    }
    rs.update();
}

QStringList writtenColumns()
{
    QStringList names = bench::listColumns();
    names.removeAll(QStringLiteral("index"));
    return names;
}

double engineAppends(const QString &path, int rows, const QList<bench::ListRow> &pool)
{
    db::Workspace ws = db::Engine::instance().defaultWorkspace();
    db::Database database = ws.createDatabase(path);
    bench::createListTable(database, QStringLiteral("phonebook"));
    const QStringList names = writtenColumns();
    QElapsedTimer timer;
    timer.start();
    ws.beginTrans();
    db::Recordset rs = database.openRecordset(QStringLiteral("phonebook"));
    for (int i = 0; i < rows; ++i)
        appendRow(rs, names, pool[i % PoolSize]);
    ws.commitTrans();
    const double seconds = timer.nsecsElapsed() / 1e9;
    rs.close();
    database.close();
    return seconds;
}

double bareAppends(const QString &path, int rows, const QList<bench::ListRow> &pool)
{
    { // the same table, made by the engine, so both loops write the same columns and constraints
        db::Database database = db::Engine::instance().defaultWorkspace().createDatabase(path);
        bench::createListTable(database, QStringLiteral("phonebook"));
        database.close();
    }
    sqlite3 *raw = nullptr;
    sqlite3_open(path.toUtf8().constData(), &raw);
    sqlite3_exec(raw, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
    const QStringList names = writtenColumns();
    QStringList quoted, marks;
    for (const QString &n : names) {
        quoted << db::quoteName(n);
        marks << QStringLiteral("?");
    }
    const QByteArray sql = QStringLiteral("INSERT INTO phonebook (%1) VALUES (%2)")
                               .arg(quoted.join(", "), marks.join(", "))
                               .toUtf8();
    sqlite3_stmt *stmt = nullptr;
    sqlite3_prepare_v2(raw, sql.constData(), -1, &stmt, nullptr);
    QElapsedTimer timer;
    timer.start();
    sqlite3_exec(raw, "BEGIN", nullptr, nullptr, nullptr);
    for (int i = 0; i < rows; ++i) {
        const bench::ListRow &row = pool[i % PoolSize];
        int t = 0;
        for (int c = 0; c < names.size(); ++c) {
            if (names[c] == QLatin1String("Date")) {
                const QByteArray date = db::formatStoredDate(row.retrieved).toLatin1();
                sqlite3_bind_text(stmt, c + 1, date.constData(), int(date.size()), SQLITE_TRANSIENT);
            } else {
                const QByteArray text = row.texts[t++].toUtf8();
                sqlite3_bind_text(stmt, c + 1, text.constData(), int(text.size()), SQLITE_TRANSIENT);
            }
        }
        if (sqlite3_step(stmt) != SQLITE_DONE)
            std::fprintf(stderr, "bare insert failed: %s\n", sqlite3_errmsg(raw));
        sqlite3_reset(stmt);
    }
    sqlite3_exec(raw, "COMMIT", nullptr, nullptr, nullptr);
    const double seconds = timer.nsecsElapsed() / 1e9;
    sqlite3_finalize(stmt);
    sqlite3_close(raw);
    return seconds;
}

double committedAppendsPerSecond(const QString &path, int rows, const QList<bench::ListRow> &pool)
{
    db::Database database = db::Engine::instance().defaultWorkspace().createDatabase(path);
    bench::createListTable(database, QStringLiteral("phonebook"));
    const QStringList names = writtenColumns();
    db::Recordset rs = database.openRecordset(QStringLiteral("phonebook"));
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < rows; ++i)
        appendRow(rs, names, pool[i % PoolSize]);
    const double seconds = timer.nsecsElapsed() / 1e9;
    rs.close();
    database.close();
    return rows / seconds;
}

double openMoveLast(const QString &path, qint64 *count)
{
    QElapsedTimer timer;
    timer.start();
    db::Database database = db::Engine::instance().defaultWorkspace().openDatabase(path);
    db::Recordset rs = database.openRecordset(QStringLiteral("phonebook"), db::RecordsetType::Dynaset);
    rs.moveLast();
    *count = rs.recordCount();
    const QString last = rs.value(QStringLiteral("ln")).toString();
    const double seconds = timer.nsecsElapsed() / 1e9;
    if (last.isEmpty())
        std::fprintf(stderr, "last row unreadable\n");
    return seconds;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int rows = argc > 1 ? std::atoi(argv[1]) : 1000000;
    QTemporaryDir scratch;
    const QString folder = argc > 2 ? QString::fromLocal8Bit(argv[2]) : scratch.path();
    QDir().mkpath(folder);
    const QList<bench::ListRow> pool = bench::makeRowPool(PoolSize);
    for (const char *f : {"engine.mdb", "bare.mdb", "committed.mdb"}) {
        for (const char *suffix : {"", "-wal", "-shm"})
            QFile::remove(QDir(folder).filePath(QString::fromLatin1(f) + QLatin1String(suffix)));
    }

    try {
        const double bare = bareAppends(QDir(folder).filePath("bare.mdb"), rows, pool);
        const double engine = engineAppends(QDir(folder).filePath("engine.mdb"), rows, pool);
        std::printf("(a) %d appends in one transaction: record set %.2f s, bare SQLite loop %.2f s, ratio %.2f\n",
                    rows, engine, bare, engine / bare);

        const int committedRows = std::min(rows, 50000);
        const double perSecond = committedAppendsPerSecond(QDir(folder).filePath("committed.mdb"), committedRows, pool);
        std::printf("(b) %d appends, each committed by its Update: %.0f rows per second\n", committedRows, perSecond);

        qint64 count = 0;
        const double open = openMoveLast(QDir(folder).filePath("engine.mdb"), &count);
        std::printf("(c) open a dynaset over %lld rows, MoveLast, RecordCount: %.3f s\n", count, open);
    } catch (const db::EngineError &e) {
        std::fprintf(stderr, "Error %d: %s\n", e.number(), e.description().toUtf8().constData());
        return 1;
    }
    return 0;
}
