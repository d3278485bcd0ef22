#include "appendrows.h"

#include <database.h>
#include <engineerror.h>
#include <workspacetransaction.h>

namespace query {

namespace {

// Source and destination column of each pair that is set.
struct ColumnPair {
    int source;
    int destination;
};

QList<ColumnPair> columnPairs(const db::Recordset &from, const db::Recordset &to, const QList<FieldPair> &pairs)
{
    QList<ColumnPair> columns;
    for (const FieldPair &pair : pairs) {
        const int source = from.fieldIndex(pair.source);
        const int destination = to.fieldIndex(pair.destination);
        if (source < 0)
            db::raise(db::Err::ItemNotFound, pair.source);
        if (destination < 0)
            db::raise(db::Err::ItemNotFound, pair.destination);
        if (!to.column(destination).autoIncrement)
            columns << ColumnPair{source, destination};
    }
    return columns;
}

// One source row into a new destination row; false when the destination refused it.
bool copyRow(const db::Recordset &from, db::Recordset &to, const QList<ColumnPair> &columns)
{
    try {
        to.addNew();
        for (const ColumnPair &column : columns)
            to.setValue(column.destination, from.value(column.source));
        to.update();
        return true;
    } catch (const db::EngineError &) {
        if (to.editMode() != db::EditMode::None)
            to.cancelUpdate();
        return false;
    }
}

} // namespace

qint64 appendRows(const db::Database &database, const QString &source, const QString &destination,
                  const QList<FieldPair> &pairs, const AppendProgress &progress)
{
    // A forward-only stream reads the rows as it goes, fastest; a source that reads the destination
    // itself is read as a dynaset instead, whose rows are fixed at open, so the rows added are not met.
    bool readsDestination = false;
    for (const QString &table : database.tablesRead(source))
        readsDestination = readsDestination || db::sameName(table, destination);
    db::Recordset from = database.openRecordset(
        source, readsDestination ? db::RecordsetType::Dynaset : db::RecordsetType::ForwardOnly);
    db::Recordset to = database.openRecordset(destination, db::RecordsetType::Dynaset);
    const QList<ColumnPair> columns = columnPairs(from, to, pairs);
    const qint64 rows = readsDestination ? from.recordCount() : database.countRows(source);
    if (progress.started)
        progress.started(rows);

    db::WorkspaceTransaction transaction;
    qint64 added = 0;
    for (qint64 row = 0; row < rows && !from.eof(); ++row) {
        if (copyRow(from, to, columns))
            ++added;
        try {
            from.moveNext();
        } catch (const db::EngineError &) {
        }
        if (progress.rowDone)
            progress.rowDone(row);
    }
    transaction.commit();
    return added;
}

QStringList destinationTables(const db::Database &database)
{
    QStringList names;
    for (const db::TableDef &table : database.tableDefs().items()) {
        if (table.attributes() == 0)
            names << table.name();
    }
    return names;
}

} // namespace query
