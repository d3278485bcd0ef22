/*
 * Helpers that work on the master database's tables: listing the plain tables, running the column
 * check that gates retrieval, and making a new list table shaped like phonebook. Each call opens
 * the master afresh through the engine's default workspace. Only local objects hold the database,
 * so no handle is kept between calls.
 */
#include "listtables.h"

#include <engine.h>
#include <engineerror.h>

namespace app {

namespace {

db::Database openMaster(const QString &masterPath)
{
    return db::Engine::instance().defaultWorkspace().openDatabase(masterPath);
}

} // namespace

QStringList userTableNames(const db::Database &database)
{
    QStringList names;
    for (const db::TableDef &table : database.tableDefs().items()) {
        // A table with any attribute bit set is left out of the list.
        if (table.attributes() == 0)
            names << table.name();
    }
    return names;
}

QString listColumnsSql(const QString &listTable)
{
    // The brackets let names with spaces or slashes, such as [Tract / BNA Code], and words such as
    // [Date] and [index] be used as column names.
    return QStringLiteral(
               "SELECT [ln], [fn], [mi], [gs], [sn], [stnum], [stdir], [stnam], [ud], [un], [c], [s], "
               "[z], [z4], [p], [ac], [Date], [Street Address], [City Name], [State Abbreviation], "
               "[Zip Code], [MSA Code], [State Code], [County Code], [Tract / BNA Code], [name], "
               "[firstname], [firstname spousename], [formated phone], [address], [zip4], [index] "
               "FROM [") +
           listTable + QStringLiteral("];");
}

QString prefixColumnsSql(const QString &prefixTable)
{
    return QStringLiteral("SELECT ac, pre, done, [Last Update], XX, page FROM [") + prefixTable +
           QStringLiteral("];");
}

bool checkFields(const QString &masterPath, const QString &listTable, const QString &prefixTable)
{
    try {
        const db::Database master = openMaster(masterPath);
        // Opening is the check: a missing table or column fails here. Forward-only reads no rows.
        db::Recordset list = master.openRecordset(listColumnsSql(listTable), db::RecordsetType::ForwardOnly);
        db::Recordset prefix =
            master.openRecordset(prefixColumnsSql(prefixTable), db::RecordsetType::ForwardOnly);
        // Both texts opened without error, so every column is present; false leaves the retrieval
        // commands enabled.
        return false;
    } catch (const db::EngineError &) {
        return true;
    }
}

void createListTable(const QString &masterPath, const QString &name)
{
    db::Database master = openMaster(masterPath);
    const db::Recordset templateTable =
        master.openRecordset(QStringLiteral("phonebook"), db::RecordsetType::ForwardOnly);
    db::TableDef table = master.createTableDef(name);
    for (int i = 0; i < templateTable.fieldCount(); ++i) {
        const db::ColumnInfo &column = templateTable.column(i);
        db::Field field = table.createField(column.name, column.type);
        // Only the column matched as index gets auto-increment. Every other column, whatever its
        // type, is set to allow zero-length values.
        if (db::sameName(column.name, QStringLiteral("index")))
            field.setAttributes(field.attributes() | db::FieldAttr::AutoIncrement);
        else
            field.setAllowZeroLength(true);
        table.fields().append(field);
    }
    // The table reaches the catalogue only here, after all its fields have been added.
    master.tableDefs().append(table);
}

} // namespace app
