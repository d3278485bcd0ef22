/*
 * Checks that a change which makes SQLite add a table of its own (sqlite_sequence for an
 * AutoIncrement key) or makes the engine add PSysTables to a plain SQLite file shows that table in
 * the table list at once. It also checks that every table's description right after the change
 * equals what a fresh opening of the same file reports. describeTables flattens each table into
 * one line of name, attributes, fields and indexes, so the two listings compare as plain string
 * lists.
 */
#include "rawsqlite.h"
#include "testutil.h"

#include <functional>

using namespace db;

namespace {

// Every table in catalogue order with its attributes, fields and indexes.
QStringList describeTables(const Database &database)
{
    QStringList lines;
    for (const TableDef &t : database.tableDefs().items()) {
        const TableSchema s = t.schema();
        // Attributes are written in base 16, for example 255 as ff, so any difference in attribute
        // bits makes the lines differ.
        QStringList parts{s.name, QString::number(s.attributes, 16)};
        for (const FieldSchema &f : s.fields)
            parts << f.name + ":" + QString::number(int(f.type));
        for (const IndexSchema &i : s.indexes)
            parts << i.name + "(" + i.fieldsText() + ")";
        lines << parts.join(' ');
    }
    return lines;
}

void addCounterTable(Database &database, const QString &name)
{
    // An AutoIncrement Long field is what the counter cases rely on to bring sqlite_sequence into
    // the file.
    TableDef t = database.createTableDef(name);
    Field id = t.createField("id", FieldType::Long);
    id.setAttributes(FieldAttr::AutoIncrement);
    t.fields().append(id);
    t.fields().append(t.createField("n", FieldType::Text, 10));
    database.tableDefs().append(t);
}

} // namespace

// The tables SQLite makes beside a change are listed as soon as they exist, in the places a later opening
// gives them.
TEST(SystemTables, ListedAtOnceAsAfterReopening)
{
    struct Case {
        const char *what;
        bool plainFile; // made by plain SQLite, without the engine's catalogue tables
        std::function<void(Database &)> change;
        const char *expectedTable;
    };
    const Case cases[] = {
        {"counter table", false, [](Database &d) { addCounterTable(d, "Zed"); }, "sqlite_sequence"},
        {"counter by DDL", false, [](Database &d) { d.execute("CREATE TABLE Zed (id COUNTER, n TEXT(10))"); },
         "sqlite_sequence"},
        {"second counter table", false,
         [](Database &d) {
             addCounterTable(d, "Zed");
             addCounterTable(d, "Alpha");
         },
         "sqlite_sequence"},
        {"first change to a plain file", true,
         [](Database &d) {
             TableDef t = d.tableDefs().item("Plain");
             Index i = t.createIndex("ByB");
             i.setFields("+b");
             t.indexes().append(i);
         },
         "PSysTables"},
    };
    for (const Case &c : cases) {
        // Each case gets its own temporary folder and file, so a table made by one case cannot
        // appear in another.
        TempFolder folder;
        const QString path = folder.path("s.mdb");
        Workspace ws = Engine::instance().defaultWorkspace();
        Database database;
        if (c.plainFile) {
            {
                // The inner scope closes the raw SQLite handle before the engine opens the same
                // file.
                RawSqlite raw(path);
                raw.exec("CREATE TABLE Plain (a INTEGER, b TEXT)");
            }
            database = ws.openDatabase(path);
        } else {
            database = ws.createDatabase(path);
        }
        c.change(database);
        // The listing is taken on the still-open handle, so it holds what that handle shows right
        // after the change.
        const QStringList listed = describeTables(database);
        EXPECT_TRUE(database.tableDefs().contains(c.expectedTable)) << c.what;
        database.close();
        database = ws.openDatabase(path);
        // The same description after closing and reopening proves the in-memory list already
        // matched the file.
        EXPECT_EQ(listed, describeTables(database)) << c.what;
        database.close();
    }
}
