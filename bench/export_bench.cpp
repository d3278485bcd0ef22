// Exporting a million-row list table with the export wizard's statement.
//
//   export-bench [rows] [folder]
//
// Prepares the program folder: a master database whose phonebook holds the rows, and a table "sample" of
// 60,000 of them for the sheet and page formats. Then measures in a fresh process, each export the
// wizard's statement for every list field run through Database::execute, in this order:
//   `sqlite3 -csv` dumping the phonebook; Text; dBASE III; an engine file, against the `sqlite3` shell
//   copying the rows into a new file with the table declaration the export wrote; the dump again.
//   The sample dumped the same way; Excel 97 and HTML, each against `ssconvert` converting that dump.
// Text and dBASE III are compared with the faster dump. Checks (exit code 1 and a MISMATCH line
// otherwise): the Text file's lines, the dBASE header's record count and the file's size, the engine
// file's rows counted by `sqlite3`, the workbook's rows as `ssconvert` reads them back and the page's
// table rows, each against the source's row count.
#include "baresqlite.h"
#include "freshprocess.h"
#include "listtable.h"
#include "usamaster.h"

#include <exporttypes.h>
#include <masterlayout.h>

#include <engine.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

using bench::masterOf;
using bench::seconds;

const QString Sample = QStringLiteral("sample");
const qint64 SampleRows = 60000;

void prepare(const QString &folder, qint64 rows)
{
    const QString master = masterOf(folder);
    QFile::remove(master);
    schema::createMasterDatabase(master).close();
    db::Database database = db::Engine::instance().defaultWorkspace().openDatabase(master);
    const QList<bench::ListRow> pool = bench::makeRowPool(5000);
    bench::fillListTable(database, schema::ListTable, pool, rows);
    bench::createListTable(database, Sample);
    bench::fillListTable(database, Sample, pool, std::min(rows, SampleRows));
    std::printf("prepared %lld rows and a sample of %lld in %s\n",
                static_cast<long long>(database.countRows(schema::ListTable)),
                static_cast<long long>(database.countRows(Sample)), qPrintable(master));
    database.close();
}

const transfer::ExportType &typeNamed(const char *name)
{
    for (const transfer::ExportType &type : transfer::exportTypes())
        if (std::strcmp(type.name, name) == 0)
            return type;
    std::fprintf(stderr, "no export type \"%s\"\n", name);
    std::exit(1);
}

// Runs a program to its end; standard output goes to outFile when one is given. Returns the seconds,
// or -1 when it fails.
double runTimed(const QString &program, const QStringList &arguments, const QString &outFile = {})
{
    QProcess process;
    if (!outFile.isEmpty())
        process.setStandardOutputFile(outFile);
    else
        process.setStandardOutputFile(QProcess::nullDevice());
    QElapsedTimer timer;
    timer.start();
    process.start(program, arguments);
    if (!process.waitForFinished(-1) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        std::fprintf(stderr, "%s failed: %s\n", qPrintable(program), process.readAllStandardError().constData());
        return -1;
    }
    return seconds(timer);
}

// What the `sqlite3` shell prints for one query, trimmed.
QString sqliteAnswer(const QString &file, const QString &sql)
{
    QProcess process;
    process.start(QStringLiteral("sqlite3"), {file, sql});
    process.waitForFinished(-1);
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

qint64 countInFile(const QString &path, const QByteArray &needle)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    qint64 count = 0;
    QByteArray carry;
    while (!file.atEnd()) {
        const QByteArray block = carry + file.read(1 << 20);
        for (qsizetype at = block.indexOf(needle); at >= 0; at = block.indexOf(needle, at + needle.size()))
            ++count;
        carry = block.right(needle.size() - 1);
    }
    return count;
}

// The record count of a dBASE file's header, or -1 when its size disagrees with the header's layout
// (header, records, end mark).
qint64 dbaseRecords(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray header = file.read(12);
    if (header.size() < 12)
        return -1;
    const auto byte = [&](int i) { return qint64(quint8(header[i])); };
    const qint64 records = byte(4) | byte(5) << 8 | byte(6) << 16 | byte(7) << 24;
    const qint64 headerLength = byte(8) | byte(9) << 8;
    const qint64 recordLength = byte(10) | byte(11) << 8;
    const qint64 body = headerLength + records * recordLength;
    if (file.size() != body && file.size() != body + 1)
        return -1;
    return records;
}

struct Check {
    bool ok = true;
    void rows(const char *what, qint64 found, qint64 expected)
    {
        std::printf("  %s: %lld rows\n", what, static_cast<long long>(found));
        if (found != expected) {
            std::fprintf(stderr, "%s: MISMATCH, %lld rows, the source %lld\n", what, static_cast<long long>(found),
                         static_cast<long long>(expected));
            ok = false;
        }
    }
    void ran(const char *what, double took)
    {
        if (took < 0) {
            std::fprintf(stderr, "%s: MISMATCH, it failed\n", what);
            ok = false;
        }
    }
};

int measure(int argc, char **argv, const QString &folder)
{
    QCoreApplication application(argc, argv);
    const QString master = masterOf(folder);
    const QString out = folder + QStringLiteral("/out");
    QDir(out).removeRecursively();
    QDir().mkpath(out);
    db::Database database = db::Engine::instance().defaultWorkspace().openDatabase(master);
    const QString table = schema::ListTable;
    const QStringList fields = bench::listColumns();
    const qint64 rows = database.countRows(table);
    const qint64 sampleRows = database.countRows(Sample);
    Check check;

    const auto exportTo = [&](const char *typeName, const QString &source, const QString &target) {
        const QString sql = transfer::exportStatement(source, fields, typeNamed(typeName), target);
        QElapsedTimer timer;
        timer.start();
        try {
            database.execute(sql);
        } catch (const std::exception &error) {
            std::fprintf(stderr, "%s: MISMATCH, the export failed: %s\n", typeName, error.what());
            check.ok = false;
            return -1.0;
        }
        const double took = seconds(timer);
        std::printf("%s: %.3f s\n", typeName, took);
        std::fflush(stdout);
        return took;
    };
    const QString select = QStringLiteral("SELECT %1 FROM \"%2\"").arg(bench::quotedNames(fields));
    const auto dump = [&](const QString &source, const QString &file) {
        const double took = runTimed(QStringLiteral("sqlite3"),
                                     {QStringLiteral("-csv"), QStringLiteral("-header"), master, select.arg(source)}, file);
        check.ran("sqlite3 -csv", took);
        std::printf("sqlite3 -csv dumping %s: %.3f s\n", qPrintable(source), took);
        std::fflush(stdout);
        return took;
    };

    std::printf("%lld rows, %lld fields\n", static_cast<long long>(rows), static_cast<long long>(fields.size()));
    const QString dumpFile = folder + QStringLiteral("/dump.csv");
    const double dumpBefore = dump(table, dumpFile);
    QFile::remove(dumpFile);

    const double text = exportTo("Delimited ASCII Text", table, out);
    check.rows("Text, lines after the name line", countInFile(out + '/' + table + QStringLiteral(".txt"), "\n") - 1, rows);
    QFile::remove(out + '/' + table + QStringLiteral(".txt"));

    const double dbase = exportTo("dBASE III", table, out);
    check.rows("dBASE III, the header's record count", dbaseRecords(out + '/' + table + QStringLiteral(".dbf")), rows);
    QFile::remove(out + '/' + table + QStringLiteral(".dbf"));

    const QString engineFile = out + QStringLiteral("/list.mdb");
    const double engine = exportTo("Microsoft ACCESS", table, engineFile);
    check.rows("engine file, counted by sqlite3",
               sqliteAnswer(engineFile, QStringLiteral("SELECT count(*) FROM \"%1\"").arg(table)).toLongLong(), rows);
    const QString declaration = sqliteAnswer(
        engineFile, QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'table' AND name = '%1'").arg(table));
    QFile::remove(engineFile);
    const QString copyFile = out + QStringLiteral("/reference.mdb");
    // The engine's journal settings, the export's declaration, one transaction.
    const QString copySql = QStringLiteral("PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; ATTACH '%1' AS source; "
                                           "BEGIN; %2; INSERT INTO main.\"%3\" SELECT %4 FROM source.\"%3\"; COMMIT;")
                                .arg(master, declaration, table, bench::quotedNames(fields));
    const double copy = runTimed(QStringLiteral("sqlite3"), {copyFile, copySql});
    check.ran("sqlite3 copying", copy);
    std::printf("sqlite3 copying into a new file: %.3f s\n", copy);
    check.rows("the copy, counted by sqlite3",
               sqliteAnswer(copyFile, QStringLiteral("SELECT count(*) FROM \"%1\"").arg(table)).toLongLong(), rows);
    for (const QString &suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")})
        QFile::remove(copyFile + suffix);

    const double dumpAfter = dump(table, dumpFile);
    QFile::remove(dumpFile);
    const double fastestDump = std::min(dumpBefore, dumpAfter);

    const QString sampleCsv = folder + QStringLiteral("/sample.csv");
    const double sampleDump = dump(Sample, sampleCsv);
    const double excel = exportTo("Microsoft Excel 97", Sample, out + QStringLiteral("/sample.xls"));
    const double ssExcel = runTimed(QStringLiteral("ssconvert"), {sampleCsv, out + QStringLiteral("/reference.xls")});
    check.ran("ssconvert to xls", ssExcel);
    std::printf("ssconvert, CSV to xls: %.3f s\n", ssExcel);
    const QString readBack = folder + QStringLiteral("/readback.csv");
    runTimed(QStringLiteral("ssconvert"), {out + QStringLiteral("/sample.xls"), readBack});
    check.rows("Excel 97, read back by ssconvert, after the name row", countInFile(readBack, "\n") - 1, sampleRows);
    QFile::remove(readBack);

    const double html = exportTo("HTML", Sample, out);
    const double ssHtml = runTimed(QStringLiteral("ssconvert"), {sampleCsv, out + QStringLiteral("/reference.html")});
    check.ran("ssconvert to html", ssHtml);
    std::printf("ssconvert, CSV to HTML: %.3f s\n", ssHtml);
    check.rows("HTML, table rows after the name row", countInFile(out + '/' + Sample + QStringLiteral(".htm"), "<tr>") - 1,
               sampleRows);

    std::printf("\nsummary (%lld rows; sample %lld)\n", static_cast<long long>(rows), static_cast<long long>(sampleRows));
    std::printf("sqlite3 -csv dump: %.3f s and %.3f s\n", dumpBefore, dumpAfter);
    std::printf("Text %.3f s: %.2fx the faster dump (goal at most 1.5x)\n", text, text / fastestDump);
    std::printf("dBASE III %.3f s: %.2fx the faster dump (goal at most 1.5x)\n", dbase, dbase / fastestDump);
    std::printf("engine file %.3f s: %.2fx the sqlite3 copy %.3f s (goal at most 1.5x)\n", engine, engine / copy, copy);
    std::printf("sample dump %.3f s\n", sampleDump);
    std::printf("Excel 97 %.3f s: ssconvert %.3f s, %.1fx faster (goal at least 10x)\n", excel, ssExcel, ssExcel / excel);
    std::printf("HTML %.3f s: ssconvert %.3f s, %.1fx faster (goal at least 10x)\n", html, ssHtml, ssHtml / html);
    database.close();
    QFile::remove(sampleCsv);
    QDir(out).removeRecursively();
    return check.ok ? 0 : 1;
}

} // namespace

int main(int argc, char **argv)
{
    return bench::preparedBenchmark(argc, argv, prepare, measure);
}
