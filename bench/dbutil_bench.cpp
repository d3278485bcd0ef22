// The database utility's catalogue over a file of 200 tables, each of 32 fields and 2 indexes, three of
// them holding a million rows.
//
//   dbutil-bench [rows] [folder]
//
// The tables are made through the engine and the three large ones filled through SQLite directly (the
// run measures reading the catalogue). Then, best of three: opening the file exclusively as the utility
// does, dbutil::buildHierarchy over it, and the first dbutil::showProperties of a million-row table after
// a fresh build (which counts its records). The tree must hold every table, field and index node and the
// properties must show the row count; otherwise the benchmark exits with 1. The file is kept in the
// folder and used again when it is there.
#include "baresqlite.h"

#include <hierarchy.h>

#include <engine.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include <algorithm>
#include <cstdio>

namespace {

const int Tables = 200;
const int Fields = 32;
const int LargeTables[] = {0, 99, 199};

QString tableName(int i)
{
    return QStringLiteral("Table%1").arg(i, 3, 10, QLatin1Char('0'));
}

QString fieldName(int i)
{
    return QStringLiteral("f%1").arg(i, 2, 10, QLatin1Char('0'));
}

// Field 0 a number with the primary index, field 1 a text with an index; then numbers, texts and doubles.
db::FieldType fieldType(int i)
{
    if (i == 0)
        return db::FieldType::Long;
    static const db::FieldType cycle[] = {db::FieldType::Text, db::FieldType::Long, db::FieldType::Double};
    return cycle[(i - 1) % 3];
}

QString valueExpression(int i)
{
    if (i == 0)
        return QStringLiteral("n");
    switch (fieldType(i)) {
    case db::FieldType::Text:
        return QStringLiteral("'v' || (n % %1)").arg(97 + i);
    case db::FieldType::Long:
        return QStringLiteral("n % %1").arg(1000 + i);
    default:
        return QStringLiteral("n / %1.0").arg(i);
    }
}

bool prepare(const QString &path, qint64 rows)
{
    if (QFile::exists(path))
        return true;
    {
        db::Database database = db::Engine::instance().defaultWorkspace().createDatabase(path);
        for (int t = 0; t < Tables; ++t) {
            db::TableDef table = database.createTableDef(tableName(t));
            for (int f = 0; f < Fields; ++f)
                table.fields().append(table.createField(fieldName(f), fieldType(f), fieldType(f) == db::FieldType::Text ? 20 : -1));
            db::Index key = table.createIndex(QStringLiteral("PrimaryKey"));
            key.setFields(QStringLiteral("+f00"));
            key.setPrimary(true);
            key.setUnique(true);
            table.indexes().append(key);
            db::Index byText = table.createIndex(QStringLiteral("ByF01"));
            byText.setFields(QStringLiteral("-f01;+f00"));
            table.indexes().append(byText);
            database.tableDefs().append(table);
        }
        database.close();
    }
    bench::BareDatabase bare(path);
    QStringList columns, values;
    for (int f = 0; f < Fields; ++f) {
        columns << fieldName(f);
        values << valueExpression(f);
    }
    for (int t : LargeTables) {
        const QString sql = QStringLiteral("WITH RECURSIVE c(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM c WHERE n < %1) "
                                           "INSERT INTO \"%2\" (%3) SELECT %4 FROM c")
                                .arg(rows)
                                .arg(tableName(t), bench::quotedNames(columns), values.join(QStringLiteral(", ")));
        if (!bare.exec(sql))
            return false;
    }
    return true;
}

struct Timed {
    double best = 1e9;
    QList<double> runs;
    void add(double seconds)
    {
        runs << seconds;
        best = std::min(best, seconds);
    }
    QString text() const
    {
        QStringList parts;
        for (double r : runs)
            parts << QString::number(r, 'f', 3);
        return parts.join(QStringLiteral(", ")) + QStringLiteral(" s (best %1 s)").arg(best, 0, 'f', 3);
    }
};

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const qint64 rows = argc > 1 ? QString::fromLocal8Bit(argv[1]).toLongLong() : 1000000;
    const QString folder = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QDir::tempPath();
    const QString path = QDir(folder).filePath(QStringLiteral("dbutil_bench_%1.mdb").arg(rows));

    QElapsedTimer clock;
    clock.start();
    if (!prepare(path, rows)) {
        std::printf("MISMATCH: the file could not be prepared\n");
        return 1;
    }
    std::printf("file %s ready in %.1f s\n", qPrintable(path), clock.elapsed() / 1000.0);

    const int expectedNodes = 1 + Tables * (1 + Fields + 2);
    const QString largeKeyText = QStringLiteral("No. of Records");
    Timed open, build, properties;
    bool ok = true;
    for (int run = 0; run < 3; ++run) {
        clock.restart();
        db::Database database = db::Engine::instance().defaultWorkspace().openDatabase(path, true);
        open.add(clock.nsecsElapsed() / 1e9);

        dbutil::CatalogueSnapshot snapshot;
        clock.restart();
        const QList<dbutil::HierarchyNode> nodes = dbutil::buildHierarchy(database, QStringLiteral("bench.mdb"), snapshot);
        build.add(clock.nsecsElapsed() / 1e9);
        if (nodes.size() != expectedNodes) {
            std::printf("MISMATCH: %lld nodes, expected %d\n", qint64(nodes.size()), expectedNodes);
            ok = false;
        }

        const QString tableKey = [&] {
            for (const dbutil::HierarchyNode &n : nodes) {
                if (n.text == tableName(LargeTables[run]))
                    return n.key;
            }
            return QString();
        }();
        clock.restart();
        const dbutil::Properties shown = dbutil::showProperties(snapshot, tableKey, database, QStringLiteral("bench.mdb"));
        properties.add(clock.nsecsElapsed() / 1e9);
        const bool counted = std::any_of(shown.rows.begin(), shown.rows.end(), [&](const dbutil::PropertyRow &r) {
            return r.property == largeKeyText && r.value == QString::number(rows);
        });
        if (!counted) {
            std::printf("MISMATCH: %s shows no record count of %lld\n", qPrintable(tableKey), rows);
            ok = false;
        }
        database.close();
    }
    std::printf("open exclusively:                 %s\n", qPrintable(open.text()));
    std::printf("buildHierarchy (%d nodes):      %s  goal under 1 s\n", expectedNodes, qPrintable(build.text()));
    std::printf("first showProperties, %lld rows: %s  goal under 0.5 s\n", rows, qPrintable(properties.text()));
    return ok ? 0 : 1;
}
