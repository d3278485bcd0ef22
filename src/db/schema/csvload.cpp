#include "csvload.h"

#include "engine.h"
#include "engineerror.h"
#include "formats/csvrecords.h"

#include <QFileInfo>

#include <algorithm>

namespace schema {

namespace {

QString located(const QString &csvPath, qint64 line, const QString &what)
{
    return QStringLiteral("%1 line %2: %3").arg(QFileInfo(csvPath).fileName()).arg(line).arg(what);
}

[[noreturn]] void badLine(const QString &csvPath, qint64 line, const QString &what)
{
    throw db::EngineError(db::Err::ExternalFormat, located(csvPath, line, what));
}

bool blankLine(const QStringList &fields)
{
    return fields.size() == 1 && fields.first().isEmpty();
}

// The record set's field index of each CSV column, checked against the table.
QList<int> columnMap(const db::Recordset &rows, const QStringList &header, const QString &csvPath, qint64 line)
{
    QList<int> map;
    for (const QString &name : header) {
        const int at = rows.fieldIndex(name.trimmed());
        if (at < 0)
            badLine(csvPath, line, QStringLiteral("no column '%1' in the table").arg(name));
        if (map.contains(at))
            badLine(csvPath, line, QStringLiteral("column '%1' named twice").arg(name));
        map << at;
    }
    return map;
}

qint64 appendRows(db::Database &database, const QString &table, const QString &csvPath)
{
    db::formats::CsvRecords records(csvPath);
    // A record the reader cannot split (a quote that never closes, bytes that are no UTF-8) is named by
    // its line like any other fault.
    const auto next = [&](QStringList &fields) {
        try {
            return records.next(fields);
        } catch (const db::EngineError &e) {
            const qint64 line = std::max<qint64>(records.line(), 1);
            throw db::EngineError(e.number(), located(csvPath, line, e.description()));
        }
    };
    QStringList fields;
    if (!next(fields) || blankLine(fields))
        badLine(csvPath, 1, QStringLiteral("no header row"));
    db::Recordset rows = database.openRecordset(table);
    const QList<int> map = columnMap(rows, fields, csvPath, records.line());
    qint64 added = 0;
    while (next(fields)) {
        if (blankLine(fields))
            continue;
        if (fields.size() != map.size())
            badLine(csvPath, records.line(),
                    QStringLiteral("%1 fields where the header names %2").arg(fields.size()).arg(map.size()));
        try {
            rows.addNew();
            for (qsizetype i = 0; i < map.size(); ++i)
                rows.setValue(map[i], fields[i].isEmpty() ? QVariant() : QVariant(fields[i]));
            rows.update();
        } catch (const db::EngineError &e) {
            throw db::EngineError(e.number(), located(csvPath, records.line(), e.description()));
        }
        ++added;
    }
    return added;
}

} // namespace

qint64 loadCsv(const QString &databasePath, const QString &table, const QString &csvPath)
{
    db::Workspace workspace = db::Engine::instance().defaultWorkspace();
    db::Database database = workspace.openDatabase(databasePath);
    workspace.beginTrans();
    try {
        const qint64 added = appendRows(database, table, csvPath);
        workspace.commitTrans();
        database.close();
        return added;
    } catch (...) {
        workspace.rollback();
        database.close();
        throw;
    }
}

} // namespace schema
