// Engine benchmarks: record set appends against a bare SQLite loop in the same run, committed appends
// per second, opening a dynaset over a million rows, reading every cell through a forward-only record
// set against a bare statement, and exporting the table to Text against the sqlite3 shell's CSV.
// Usage: engine-bench [rows] [folder]
#include "baresqlite.h"
#include "checksum.h"
#include "listtable.h"

#include "sqlite.h"
#include "valuecodec.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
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

double openMoveLast(const QString &path, qint64 *count, QString *last)
{
    QElapsedTimer timer;
    timer.start();
    db::Database database = db::Engine::instance().defaultWorkspace().openDatabase(path);
    db::Recordset rs = database.openRecordset(QStringLiteral("phonebook"), db::RecordsetType::Dynaset);
    rs.moveLast();
    *count = rs.recordCount();
    *last = rs.value(QStringLiteral("ln")).toString();
    return timer.nsecsElapsed() / 1e9;
}

QString bareLastName(const QString &path)
{
    const bench::BareDatabase database(path);
    bench::BareStatement last(database, QStringLiteral("SELECT ln FROM phonebook ORDER BY _rowid_ DESC LIMIT 1"));
    return last.next() ? last.text(0) : QString();
}

double engineRead(const QString &path, bench::Checksum &sum, qint64 *rows)
{
    db::Database database = db::Engine::instance().defaultWorkspace().openDatabase(path);
    QElapsedTimer timer;
    timer.start();
    db::Recordset rs = database.openRecordset(QStringLiteral("phonebook"), db::RecordsetType::ForwardOnly);
    const int columns = rs.fieldCount();
    qint64 n = 0;
    for (; !rs.eof(); rs.moveNext(), ++n) {
        for (int i = 0; i < columns; ++i)
            sum.addVariant(rs.value(i));
    }
    const double seconds = timer.nsecsElapsed() / 1e9;
    *rows = n;
    return seconds;
}

int digitsAt(const char *p, int count)
{
    int value = 0;
    for (int i = 0; i < count; ++i)
        value = value * 10 + (p[i] - '0');
    return value;
}

// The reference: what a program reading the same cells with SQLite alone does, text into QString and
// the stored date text into a date and a clock.
double bareRead(const QString &path, bench::Checksum &sum, qint64 *rows)
{
    sqlite3 *raw = nullptr;
    sqlite3_open(path.toUtf8().constData(), &raw);
    QElapsedTimer timer;
    timer.start();
    sqlite3_stmt *stmt = nullptr;
    sqlite3_prepare_v2(raw, "SELECT * FROM phonebook", -1, &stmt, nullptr);
    const int columns = sqlite3_column_count(stmt);
    const int dateColumn = int(bench::listColumns().indexOf(QStringLiteral("Date")));
    qint64 n = 0;
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        for (int i = 0; i < columns; ++i) {
            switch (sqlite3_column_type(stmt, i)) {
            case SQLITE_INTEGER:
                sum.addInt(sqlite3_column_int64(stmt, i));
                break;
            case SQLITE_TEXT: {
                const char *text = reinterpret_cast<const char *>(sqlite3_column_text(stmt, i));
                const int size = sqlite3_column_bytes(stmt, i);
                if (i == dateColumn && size == 19) {
                    const QDate date(digitsAt(text, 4), digitsAt(text + 5, 2), digitsAt(text + 8, 2));
                    sum.addClock(date, digitsAt(text + 11, 2), digitsAt(text + 14, 2), digitsAt(text + 17, 2));
                } else {
                    sum.addText(QString::fromUtf8(text, size));
                }
                break;
            }
            case SQLITE_NULL:
                sum.addNull();
                break;
            default:
                sum.addText(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, i))));
            }
        }
        ++n;
    }
    sqlite3_finalize(stmt);
    const double seconds = timer.nsecsElapsed() / 1e9;
    sqlite3_close(raw);
    *rows = n;
    return seconds;
}

// The values of a CSV file, dates written at midnight without their clock counted as the full stored
// form, so the engine's and the shell's files compare by what they say.
bench::Checksum csvValues(const QString &path, qint64 *lines)
{
    bench::Checksum sum;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return sum;
    *lines = 0;
    while (!file.atEnd()) {
        QByteArray line = file.readLine();
        while (line.endsWith('\n') || line.endsWith('\r'))
            line.chop(1);
        bool quoted = false;
        QByteArray field;
        const auto flush = [&] {
            if (field.size() == 10 && field[4] == '-' && field[7] == '-')
                field += " 00:00:00";
            sum.addBytes(field.constData(), size_t(field.size()));
            sum.addInt(-1);
            field.clear();
        };
        for (qsizetype i = 0; i < line.size(); ++i) {
            const char c = line[i];
            if (quoted && c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
                field += '"';
                ++i;
            } else if (c == '"') {
                quoted = !quoted;
            } else if (c == ',' && !quoted) {
                flush();
            } else {
                field += c;
            }
        }
        flush();
        ++*lines;
    }
    return sum;
}

double engineExport(const QString &path, const QString &folder, const QString &name)
{
    db::Database database = db::Engine::instance().defaultWorkspace().openDatabase(path);
    QElapsedTimer timer;
    timer.start();
    database.execute(QStringLiteral("SELECT * INTO [Text;DATABASE=%1].[%2] FROM phonebook").arg(folder, name));
    return timer.nsecsElapsed() / 1e9;
}

double shellExport(const QString &path, const QString &target)
{
    QElapsedTimer timer;
    timer.start();
    QProcess shell;
    shell.setStandardOutputFile(target);
    shell.start(QStringLiteral("sqlite3"), {QStringLiteral("-csv"), QStringLiteral("-header"), path,
                                            QStringLiteral("SELECT * FROM phonebook")});
    if (!shell.waitForFinished(-1) || shell.exitCode() != 0) {
        std::fprintf(stderr, "sqlite3 -csv failed: %s\n", shell.readAllStandardError().constData());
        return -1;
    }
    return timer.nsecsElapsed() / 1e9;
}

bool reportMismatch(const char *what, const bench::Checksum &a, const bench::Checksum &b, qint64 rowsA,
                    qint64 rowsB)
{
    if (rowsA != rowsB) {
        std::fprintf(stderr, "%s: MISMATCH, %lld rows against the reference's %lld\n", what, rowsA, rowsB);
        return true;
    }
    return !bench::sameChecksum(what, a, b);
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

    const QString enginePath = QDir(folder).filePath("engine.mdb");
    const QString barePath = QDir(folder).filePath("bare.mdb");
    bool mismatch = false;
    try {
        const double bare = bareAppends(barePath, rows, pool);
        const double engine = engineAppends(enginePath, rows, pool);
        std::printf("(a) %d appends in one transaction: record set %.2f s, bare SQLite loop %.2f s, ratio %.2f\n",
                    rows, engine, bare, engine / bare);
        {
            bench::Checksum written, reference;
            qint64 a = 0, b = 0;
            bareRead(enginePath, written, &a);
            bareRead(barePath, reference, &b);
            mismatch |= reportMismatch("(a) appends", written, reference, a, b);
        }

        const int committedRows = std::min(rows, 50000);
        const double perSecond = committedAppendsPerSecond(QDir(folder).filePath("committed.mdb"), committedRows, pool);
        std::printf("(b) %d appends, each committed by its Update: %.0f rows per second\n", committedRows, perSecond);

        qint64 count = 0;
        QString last;
        const double open = openMoveLast(enginePath, &count, &last);
        std::printf("(c) open a dynaset over %lld rows, MoveLast, RecordCount: %.3f s\n", count, open);
        {
            bench::Checksum shown, reference;
            shown.addText(last);
            reference.addText(bareLastName(enginePath));
            mismatch |= reportMismatch("(c) last row", shown, reference, count, rows);
        }

        // Best of three alternating runs of each, so that a busy moment of the machine does not count.
        double engineSeconds = 1e9, bareSeconds = 1e9;
        for (int round = 0; round < 3; ++round) {
            bench::Checksum fromEngine, fromBare;
            qint64 a = 0, b = 0;
            bareSeconds = std::min(bareSeconds, bareRead(enginePath, fromBare, &b));
            engineSeconds = std::min(engineSeconds, engineRead(enginePath, fromEngine, &a));
            mismatch |= reportMismatch("(d) reading", fromEngine, fromBare, a, b);
        }
        std::printf("(d) read %d rows cell by cell: forward-only record set %.2f s, bare statement %.2f s, ratio %.2f\n",
                    rows, engineSeconds, bareSeconds, engineSeconds / bareSeconds);

        double exportSeconds = 1e9, shellSeconds = 1e9;
        for (int round = 0; round < 3; ++round) {
            const QString name = QStringLiteral("export%1.txt").arg(round);
            const QString shellFile = QDir(folder).filePath(QStringLiteral("shell%1.csv").arg(round));
            QFile::remove(QDir(folder).filePath(name));
            shellSeconds = std::min(shellSeconds, shellExport(enginePath, shellFile));
            exportSeconds = std::min(exportSeconds, engineExport(enginePath, folder, name));
            qint64 a = 0, b = 0;
            const bench::Checksum exported = csvValues(QDir(folder).filePath(name), &a);
            const bench::Checksum reference = csvValues(shellFile, &b);
            mismatch |= reportMismatch("(e) export", exported, reference, a, b);
            QFile::remove(QDir(folder).filePath(name));
            QFile::remove(shellFile);
        }
        std::printf("(e) export %d rows to Text: engine %.2f s, sqlite3 -csv %.2f s, ratio %.2f\n", rows,
                    exportSeconds, shellSeconds, exportSeconds / shellSeconds);
    } catch (const db::EngineError &e) {
        std::fprintf(stderr, "Error %d: %s\n", e.number(), e.description().toUtf8().constData());
        return 1;
    }
    return mismatch ? 1 : 0;
}
