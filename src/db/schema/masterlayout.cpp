/*
 * Describes the master database's tables as data: column names, types, text sizes, a counter flag
 * and the columns to index. createTable turns one such description into a table definition on an
 * open database. masterLayout() lists eight tables, four of them census tables from censusTable.
 * createMasterDatabase applies the layout to a new file and removes the file if that fails.
 * listTableColumns reads the same column list, so its names always match the created list table.
 */
#include "masterlayout.h"

#include "engine.h"

#include <QFile>

namespace schema {

namespace {

using db::FieldType;

struct ColumnDef {
    const char *name;
    FieldType type;
    int size; // text length; ignored for other types
    // Set only on the list table's "index" column, which becomes auto-incrementing.
    bool counter = false;
};

struct TableLayout {
    QString name;
    QList<ColumnDef> columns;
    // Each entry becomes an index of the same name covering only that column.
    QStringList indexedColumns; // one single-column index each, named after its column
};

const int Short = 50;
const int Long = 255; // the derived, joined columns

// The single source for both the list table's layout and listTableColumns().
QList<ColumnDef> listColumns()
{
    return {
        {"ln", FieldType::Text, Short},
        {"fn", FieldType::Text, Short},
        {"mi", FieldType::Text, Short},
        {"gs", FieldType::Text, Short},
        {"sn", FieldType::Text, Short},
        {"stnum", FieldType::Text, Short},
        {"stdir", FieldType::Text, Short},
        {"stnam", FieldType::Text, Short},
        {"ud", FieldType::Text, Short},
        {"un", FieldType::Text, Short},
        {"c", FieldType::Text, Short},
        {"s", FieldType::Text, Short},
        {"z", FieldType::Text, Short},
        {"z4", FieldType::Text, Short},
        {"p", FieldType::Text, Short},
        {"ac", FieldType::Text, Short},
        {"Date", FieldType::Date, 0},
        {"Street Address", FieldType::Text, Long},
        {"City Name", FieldType::Text, Short},
        {"State Abbreviation", FieldType::Text, Short},
        {"Zip Code", FieldType::Text, Short},
        {"MSA Code", FieldType::Text, Short},
        {"State Code", FieldType::Text, Short},
        {"County Code", FieldType::Text, Short},
        {"Tract / BNA Code", FieldType::Text, Short},
        {"name", FieldType::Text, Long},
        {"firstname", FieldType::Text, Long},
        {"firstname spousename", FieldType::Text, Long},
        {"formated phone", FieldType::Text, Short},
        {"address", FieldType::Text, Long},
        {"zip4", FieldType::Text, Short},
        {"index", FieldType::Long, 0, true},
    };
}

// A census table: text columns "1" to count, then the tract they belong to.
TableLayout censusTable(const QString &name, int count)
{
    // count must not exceed the ten names held here; the layout uses 10, 4, 6 and 9.
    static const char *const numbers[] = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"};
    TableLayout table{name, {}, {}};
    for (int i = 0; i < count; ++i)
        table.columns.append({numbers[i], FieldType::Text, Short});
    // The tract column always comes last, so IncomeTable has "1" to "4" and then "Tract / BNA
    // Code": five columns.
    table.columns.append({"Tract / BNA Code", FieldType::Text, Short});
    return table;
}

QList<TableLayout> masterLayout()
{
    return {
        {ListTable, listColumns(), {}},
        {PrefixListTable,
         {{"ac", FieldType::Text, 3},
          {"pre", FieldType::Text, 3},
          {"done", FieldType::Boolean, 0},
          {"Last Update", FieldType::Date, 0},
          {"XX", FieldType::Text, 2},
          {"page", FieldType::Text, 10}},
         {}},
        {CodesTable,
         {{"NPA", FieldType::Text, 3},
          {"NXX", FieldType::Text, 3},
          {"State", FieldType::Text, 2},
          {"RC", FieldType::Text, Short},
          {"Company", FieldType::Text, Short}},
         {"NPA", "NXX", "State"}},
        {UsaTable,
         {{"zip", FieldType::Text, 5},
          {"city", FieldType::Text, Short},
          {"state", FieldType::Text, 2},
          {"county", FieldType::Text, Short}},
         {"zip"}},
        censusTable(SummaryTable, 10),
        censusTable(IncomeTable, 4),
        censusTable(HousingTable, 6),
        censusTable(PopulationTable, 9),
    };
}

void createTable(db::Database &database, const TableLayout &layout)
{
    // Fields go in first, then indexes over them, and the finished definition is appended last.
    db::TableDef table = database.createTableDef(layout.name);
    for (const ColumnDef &c : layout.columns) {
        db::Field field = table.createField(QString::fromLatin1(c.name), c.type,
                                            c.type == FieldType::Text ? c.size : -1);
        // The counter flag is honoured for any column type.
        if (c.counter)
            field.setAttributes(db::FieldAttr::AutoIncrement);
        // Retrieval and the census cutter store empty texts for parts a page did not have.
        if (c.type == FieldType::Text)
            field.setAllowZeroLength(true);
        table.fields().append(field);
    }
    for (const QString &column : layout.indexedColumns) {
        // The index takes its column's name and covers that column alone.
        db::Index index = table.createIndex(column);
        index.appendField(column);
        table.indexes().append(index);
    }
    database.tableDefs().append(table);
}

} // namespace

QStringList listTableColumns()
{
    QStringList names;
    for (const ColumnDef &c : listColumns())
        names << QString::fromLatin1(c.name);
    return names;
}

void createMasterLayout(db::Database &database)
{
    for (const TableLayout &layout : masterLayout())
        createTable(database, layout);
}

// On success the database is returned still open, and the caller must close it.
db::Database createMasterDatabase(const QString &path)
{
    // Creation is outside the try, so only a file made here is removed on failure.
    db::Database database = db::Engine::instance().defaultWorkspace().createDatabase(path);
    try {
        createMasterLayout(database);
    } catch (...) {
        database.close();
        QFile::remove(path); // a file of ours, only half made
        throw;
    }
    return database;
}

} // namespace schema
