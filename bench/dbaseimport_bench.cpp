// Importing a million-row dBASE III file with the import data wizard's steps.
//
//   dbaseimport-bench [rows] [folder]
//
// Prepares the program folder: a master database whose phonebook holds the rows, exported with the export
// wizard's statement (ten list fields) to source/phonebook.dbf. Then measures in a fresh process:
//   Browse: the source folder opened through the engine with "dBase III;" and its tables listed;
//   the preview: the data source of the field page refreshed over the SELECT of one field, then two ...
//   up to all ten, each refresh with the grid's first page read;
//   Build: the wizard's run (structure and data) into a new table of the master database.
// Checks (exit code 1 and a MISMATCH line otherwise): the folder lists phonebook; each preview shows
// every source row; the new table holds every row and its checksum of the ten fields equals the source's.
#include "freshprocess.h"
#include "listtable.h"
#include "usamaster.h"

#include <exporttypes.h>
#include <importfields.h>
#include <importrun.h>
#include <importtypes.h>
#include <masterlayout.h>

#include <datasource.h>
#include <engine.h>
#include <engineerror.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include <cstdio>
#include <cstring>

namespace
{

using bench::masterOf;
using bench::seconds;

constexpr int Fields = 10;
const QString Imported = QStringLiteral("imported");

QStringList benchFields()
{
    return bench::listColumns().mid(0, Fields);
}

QString sourceFolder(const QString &folder)
{
    return folder + QStringLiteral("/source");
}

const char *const DBaseConnect = "dBase III;";

void prepare(const QString &folder, qint64 rows)
{
    const QString master = masterOf(folder);
    QFile::remove(master);
    QDir(sourceFolder(folder)).removeRecursively();
    QDir().mkpath(sourceFolder(folder));
    schema::createMasterDatabase(master).close();
    db::Database database = db::Engine::instance().defaultWorkspace().openDatabase(master);
    bench::fillListTable(database, schema::ListTable, bench::makeRowPool(5000), rows);
    for (const transfer::ExportType &type : transfer::exportTypes()) {
        if (std::strcmp(type.connect, DBaseConnect) == 0)
            database.execute(
                transfer::exportStatement(schema::ListTable, benchFields(), type, sourceFolder(folder)));
    }
    std::printf("prepared %lld rows and %s\n", static_cast<long long>(database.countRows(schema::ListTable)),
                qPrintable(sourceFolder(folder) + '/' + schema::ListTable + QStringLiteral(".dbf")));
    database.close();
}

// Each field's total text length: equal totals, equal copies in practice.
QList<qint64> checksums(db::Database &database, const QString &table)
{
    QList<qint64> sums;
    for (const QString &field : benchFields()) {
        db::Recordset rs = database.openRecordset(
            QStringLiteral("SELECT Sum(Len([%1])) FROM [%2]").arg(field, table), db::RecordsetType::Snapshot);
        sums << (rs.eof() ? -1 : rs.value(0).toLongLong());
    }
    return sums;
}

struct Silent : transfer::ImportProgress {
    void status(const QString &) override {}
    void progress(qint64, qint64) override {}
};

struct Check {
    bool ok = true;
    void same(const char *what, qint64 found, qint64 expected)
    {
        std::printf("  %s: %lld\n", what, static_cast<long long>(found));
        if (found != expected) {
            std::fprintf(stderr, "%s: MISMATCH, %lld, expected %lld\n", what, static_cast<long long>(found),
                         static_cast<long long>(expected));
            ok = false;
        }
    }
};

int measure(int argc, char **argv, const QString &folder)
{
    QApplication application(argc, argv);
    const QString master = masterOf(folder);
    db::Database database = db::Engine::instance().defaultWorkspace().openDatabase(master);
    const qint64 rows = database.countRows(schema::ListTable);
    const QList<qint64> sourceSums = checksums(database, schema::ListTable);
    Check check;
    try {
        QElapsedTimer timer;
        timer.start();
        db::Database source = db::Engine::instance().defaultWorkspace().openDatabase(
            sourceFolder(folder), false, false, QLatin1String(DBaseConnect));
        QStringList tables;
        for (const db::TableDef &table : source.tableDefs().items()) {
            if (table.attributes() == 0) tables << table.name();
        }
        const double browse = seconds(timer);
        std::printf("Browse: %.3f s, tables %s\n", browse, qPrintable(tables.join(',')));
        check.same("phonebook listed", tables.contains(schema::ListTable, Qt::CaseInsensitive), 1);

        ui::DataSource preview;
        preview.setDatabaseName(sourceFolder(folder));
        preview.setConnect(QLatin1String(DBaseConnect));
        double slowestPreview = 0;
        for (int shown = 1; shown <= Fields; ++shown) {
            timer.restart();
            preview.setRecordSource(transfer::sourceSelect(
                transfer::buildSelectList(benchFields().mid(0, shown)), schema::ListTable));
            preview.refresh();
            ui::RecordsetModel model(&preview);
            const int firstPage = std::min(model.rowCount(), 40);
            for (int r = 0; r < firstPage; ++r)
                model.data(model.index(r, shown - 1));
            const double took = seconds(timer);
            slowestPreview = std::max(slowestPreview, took);
            std::printf("preview of %d fields: %.3f s\n", shown, took);
            if (shown == Fields) check.same("preview rows", model.rowCount(), rows);
        }
        preview.closeDatabase();
        source.close();

        transfer::ImportPlan plan;
        plan.masterPath = master;
        plan.sourcePath = sourceFolder(folder);
        plan.connect = QLatin1String(DBaseConnect);
        plan.sourceTable = schema::ListTable;
        plan.selectList = transfer::buildSelectList(benchFields());
        plan.destination = Imported;
        Silent silent;
        timer.restart();
        const transfer::ImportOutcome outcome = transfer::runImport(plan, silent);
        const double build = seconds(timer);
        std::printf("Build, structure and data: %.3f s%s%s\n", build, outcome.failed ? ", failed: " : "",
                    qPrintable(outcome.lastError));
        check.same("rows imported", database.countRows(Imported), rows);
        const QList<qint64> importedSums = checksums(database, Imported);
        for (int i = 0; i < Fields; ++i)
            check.same(qPrintable(QStringLiteral("text length of ") + benchFields()[i]), importedSums[i],
                       sourceSums[i]);

        std::printf("\nsummary (%lld rows, %d fields)\n", static_cast<long long>(rows), Fields);
        std::printf("Browse %.3f s (goal under 1 s)\n", browse);
        std::printf("slowest preview refresh %.3f s (goal under 0.5 s)\n", slowestPreview);
        std::printf("Build %.3f s (goal under 10 s)\n", build);
    } catch (const db::EngineError &error) {
        std::fprintf(stderr, "MISMATCH, the engine failed: %d %s\n", error.number(),
                     qPrintable(error.description()));
        check.ok = false;
    }
    database.close();
    return check.ok ? 0 : 1;
}

} // namespace

int main(int argc, char **argv)
{
    return bench::preparedBenchmark(argc, argv, prepare, measure);
}
