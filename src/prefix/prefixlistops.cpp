#include "prefixlistops.h"

#include <engine.h>
#include <guarded.h>
#include <workspacetransaction.h>

namespace prefix {

namespace {

db::Recordset openQuery(const db::Database &master, const QString &query)
{
    try {
        db::Recordset source = master.openRecordset(query, db::RecordsetType::Dynaset);
        for (const char *column : {"NPA", "NXX"}) {
            if (source.fieldIndex(QLatin1String(column)) < 0)
                throw QueryRefused(db::Err::ItemNotFound, db::errorDescription(db::Err::ItemNotFound));
        }
        return source;
    } catch (const QueryRefused &) {
        throw;
    } catch (const db::EngineError &e) {
        throw QueryRefused(e.number(), e.description(), e.source());
    }
}

struct FieldValue {
    QString field;
    QVariant value;
};

// What Reset writes: retrieval starts the row afresh. Empty texts, not Nulls.
QList<FieldValue> resetValues()
{
    return {{QStringLiteral("XX"), QStringLiteral("")},
            {QStringLiteral("page"), QStringLiteral("")},
            {QStringLiteral("done"), false}};
}

// Edits the current row, skipping fields that cannot be set; false (the row unchanged) when it is not saved.
bool saveRow(db::Recordset &rows, const QList<FieldValue> &values)
{
    if (!ui::guarded([&] { rows.edit(); }))
        return false;
    for (const FieldValue &v : values)
        ui::guarded([&] { rows.setValue(v.field, v.value); });
    if (ui::guarded([&] { rows.update(); }))
        return true;
    ui::guarded([&] { rows.cancelUpdate(); });
    return false;
}

} // namespace

PrefixListOps::PrefixListOps(db::Database master, QString table)
    : m_master(std::move(master)), m_table(std::move(table))
{
}

db::Recordset PrefixListOps::openTable(db::RecordsetType type) const
{
    // Opened by its name, never spliced into SQL: whatever the name holds cannot change the statement.
    const db::TableDefs tables = m_master.tableDefs();
    if (!tables.contains(m_table) || tables[m_table].attributes() != 0)
        db::raise(db::Err::TableNotFound, m_table);
    return m_master.openRecordset(tables[m_table].name(), type);
}

qint64 PrefixListOps::append(const QString &query, const Progress &progress)
{
    db::Recordset source = openQuery(m_master, query);
    db::Recordset target = openTable(db::RecordsetType::Dynaset);
    const int npa = source.fieldIndex(QStringLiteral("NPA"));
    const int nxx = source.fieldIndex(QStringLiteral("NXX"));
    qint64 count = 0;
    db::WorkspaceTransaction transaction;
    for (; !source.eof(); source.moveNext()) {
        target.addNew();
        target.setValue(QStringLiteral("ac"), source.value(npa));
        target.setValue(QStringLiteral("pre"), source.value(nxx));
        target.setValue(QStringLiteral("done"), false);
        target.update();
        ++count;
        if (progress)
            progress(count);
    }
    transaction.commit();
    return count;
}

qint64 PrefixListOps::count() const
{
    db::Recordset rows = openTable(db::RecordsetType::Dynaset);
    return rows.recordCount();
}

qint64 PrefixListOps::clear(const Progress &progress)
{
    db::Recordset rows = openTable(db::RecordsetType::Dynaset);
    qint64 count = 0;
    db::WorkspaceTransaction transaction;
    for (; !rows.eof(); rows.moveNext()) {
        rows.deleteCurrent();
        ++count;
        if (progress)
            progress(count);
    }
    transaction.commit();
    return count;
}

void PrefixListOps::reset()
{
    db::Recordset rows = openTable(db::RecordsetType::Table);
    qint64 count = 0;
    ui::guarded([&] { rows.moveLast(); });
    ui::guarded([&] { count = rows.recordCount(); });
    ui::guarded([&] { rows.moveFirst(); });
    db::WorkspaceTransaction transaction;
    for (qint64 row = 0; row < count && !rows.eof(); ++row) {
        if (!saveRow(rows, resetValues())) {
            // The engine checks a row as a whole when it is saved: save field by field so that only the
            // field it refuses keeps its old value.
            for (const FieldValue &value : resetValues())
                saveRow(rows, {value});
        }
        if (!ui::guarded([&] { rows.moveNext(); }))
            break;
    }
    transaction.commit();
}

} // namespace prefix
