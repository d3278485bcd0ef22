/*
 * Opens a SQLite file written by another tool, without any of the engine's catalogue, and checks
 * the table, field and index definitions the engine derives from its declared column types and
 * SQLite constraints. makeForeignFile writes the file through RawSqlite. expectDerivedPeople and
 * expectDerivedTags hold the expected derivation and are reused after catalogue changes, reopening
 * and table rebuilds, to show the derived metadata survives. Other tests write through record
 * sets, SQL and a raw connection, and check that NOT NULL, UNIQUE and primary key rules still
 * refuse rows and that plain SQLite can still use the file.
 */
#include "rawsqlite.h"
#include "testutil.h"

using namespace db;

namespace {

// Every test opens its files through the engine's default workspace.
Workspace workspace()
{
    return Engine::instance().defaultWorkspace();
}

// A database as another SQLite tool makes it: no catalogue tables of ours at all.
void makeForeignFile(const QString &path)
{
    RawSqlite raw(path);
    // Each declared type in people is matched in order by an entry of peopleFields. Ann's email
    // 'ann@x' is what the later duplicate checks collide with, and tags is keyed on a text column.
    const int rc = raw.exec(
        "CREATE TABLE people (id INTEGER PRIMARY KEY, name VARCHAR(30) NOT NULL, notes TEXT, score REAL, "
        "photo BLOB, born DATE, active BOOLEAN, email VARCHAR(60) UNIQUE, code CHAR(3));"
        "CREATE INDEX people_name ON people (name DESC, born);"
        "CREATE TABLE tags (tag TEXT PRIMARY KEY, weight INTEGER DEFAULT 3);"
        "INSERT INTO people (name, notes, score, email, active) VALUES ('Ann', 'first', 1.5, 'ann@x', 1);"
        "INSERT INTO people (name, email) VALUES ('Bob', 'bob@x');"
        "INSERT INTO tags VALUES ('red', 1);");
    ASSERT_EQ(rc, SQLITE_OK) << raw.message().toStdString();
}

// The expected derivation for one column. size is 0 for Memo and LongBinary.
struct Expected {
    const char *field;
    FieldType type;
    int size;
    bool required;
};

// Listed in column order, because expectDerivedPeople compares fields by position. For example,
// VARCHAR(30) NOT NULL gives Text of size 30 and required, TEXT gives Memo, and CHAR(3) gives Text
// of size 3.
const Expected peopleFields[] = {
    {"id", FieldType::Long, 4, true},          {"name", FieldType::Text, 30, true},
    {"notes", FieldType::Memo, 0, false},      {"score", FieldType::Double, 8, false},
    {"photo", FieldType::LongBinary, 0, false}, {"born", FieldType::Date, 8, false},
    {"active", FieldType::Boolean, 1, false},  {"email", FieldType::Text, 60, false},
    {"code", FieldType::Text, 3, false},
};

void expectDerivedPeople(Database &database)
{
    // The table is looked up as "PEOPLE" although it was created as "people", so lookups ignore
    // case.
    TableDef people = database.tableDefs()["PEOPLE"];
    EXPECT_EQ(people.attributes(), 0);
    ASSERT_EQ(people.fields().count(), int(std::size(peopleFields)));
    for (int i = 0; i < people.fields().count(); ++i) {
        const Expected &e = peopleFields[i];
        SCOPED_TRACE(e.field);
        const Field f = people.fields()[i];
        EXPECT_EQ(f.name(), e.field);
        EXPECT_EQ(f.type(), e.type);
        EXPECT_EQ(f.size(), e.size);
        EXPECT_EQ(f.required(), e.required);
    }
    // The INTEGER PRIMARY KEY column is reported as a fixed, updatable counter.
    EXPECT_EQ(people.fields()["id"].attributes(), FieldAttr::Fixed | FieldAttr::AutoIncrement | FieldAttr::Updatable);
    EXPECT_EQ(people.fields()["name"].attributes(), FieldAttr::Variable | FieldAttr::Updatable);

    // SQLite's unnamed primary key appears under the name "PrimaryKey".
    const Index key = people.indexes()["PrimaryKey"];
    EXPECT_TRUE(key.primary());
    EXPECT_TRUE(key.unique());
    EXPECT_EQ(key.fields(), "+id");
    const Index byName = people.indexes()["people_name"];
    EXPECT_FALSE(byName.unique());
    // DESC becomes "-" and the default order "+", and the index's columns are joined with ';'.
    EXPECT_EQ(byName.fields(), "-name;+born");
    // The index that the UNIQUE column constraint creates has no name the test knows, so it is
    // found by its fields and flags, and exactly one must match.
    int uniqueEmail = 0;
    for (const Index &i : people.indexes().items()) {
        if (i.fields() == "+email" && i.unique() && !i.primary())
            ++uniqueEmail;
    }
    EXPECT_EQ(uniqueEmail, 1);
}

void expectDerivedTags(Database &database, const QString &name)
{
    TableDef tags = database.tableDefs()[name];
    // A TEXT PRIMARY KEY column becomes Memo and not a counter, and its declared default is kept
    // as the text "3".
    EXPECT_EQ(tags.fields()["tag"].type(), FieldType::Memo);
    EXPECT_EQ(tags.fields()["weight"].attributes() & FieldAttr::AutoIncrement, 0);
    EXPECT_EQ(tags.fields()["weight"].defaultValue(), "3");
    EXPECT_TRUE(tags.indexes()["PrimaryKey"].primary());
    EXPECT_EQ(tags.indexes()["PrimaryKey"].fields(), "+tag");
}

QStringList peopleNames(Database &database)
{
    QStringList list;
    Recordset rs = database.openRecordset("SELECT id, name FROM people ORDER BY id", RecordsetType::Snapshot);
    for (; !rs.eof(); rs.moveNext())
        list << rs.value(0).toString() + ':' + rs.value(1).toString();
    return list;
}

} // namespace

TEST(DerivedFile, OpensWithMetadataDerivedFromDeclaredTypes)
{
    TempFolder tmp;
    const QString path = tmp.path("foreign.db");
    makeForeignFile(path);
    Database database = workspace().openDatabase(path);
    // The first two table definitions keep the file's own names and case, people before tags.
    EXPECT_EQ((QStringList{database.tableDefs()[0].name(), database.tableDefs()[1].name()}),
              QStringList({"people", "tags"}));
    expectDerivedPeople(database);
    expectDerivedTags(database, "tags");
    EXPECT_EQ(database.tableDefs()["people"].recordCount(), 2);
    // No queries or relations are invented for a foreign file.
    EXPECT_EQ(database.queryDefs().count(), 0);
    EXPECT_EQ(database.relations().count(), 0);
}

TEST(DerivedFile, TakesWritesThroughEveryPathAndKeepsItsRules)
{
    TempFolder tmp;
    const QString path = tmp.path("foreign.db");
    makeForeignFile(path);
    {
        Database database = workspace().openDatabase(path);
        Recordset rs = database.openRecordset("people");
        rs.addNew();
        rs.setValue("name", "Cy");
        rs.setValue("email", "cy@x");
        rs.update();
        database.execute("INSERT INTO people (name) VALUES ('Dee')");
        // Cy and Dee, added through a record set and through SQL, both get the next ids after Ann
        // and Bob.
        EXPECT_EQ(peopleNames(database), QStringList({"1:Ann", "2:Bob", "3:Cy", "4:Dee"}));
        // The UNIQUE, NOT NULL and text primary key constraints from the foreign file still refuse
        // rows.
        EXPECT_EQ(errorNumber([&] { database.execute("INSERT INTO people (name, email) VALUES ('X', 'ann@x')"); }),
                  Err::DuplicateKey);
        EXPECT_EQ(errorNumber([&] { database.execute("INSERT INTO people (email) VALUES ('z@x')"); }),
                  Err::RequiredNull);
        EXPECT_EQ(errorNumber([&] { database.execute("INSERT INTO tags (tag) VALUES ('red')"); }), Err::DuplicateKey);
        database.close();
    }
    // The file is still an ordinary SQLite file for its own tools.
    RawSqlite raw(path);
    EXPECT_EQ(raw.scalar("SELECT name FROM people WHERE id = 4").toString(), "Dee");
    EXPECT_EQ(raw.exec("INSERT INTO people (name) VALUES ('Eve')"), SQLITE_OK) << raw.message().toStdString();
}

TEST(DerivedFile, CatalogueChangesKeepTheDerivedMetadata)
{
    TempFolder tmp;
    const QString path = tmp.path("foreign.db");
    makeForeignFile(path);
    {
        Database database = workspace().openDatabase(path);
        TableDef people = database.tableDefs()["people"];
        people.fields().append(people.createField("extra", FieldType::Long));
        Index byCode = people.createIndex("ByCode");
        byCode.setFields("code");
        people.indexes().append(byCode);
        // Renaming tags must carry its derived metadata, which is checked under "Labels" after
        // reopening.
        database.tableDefs()["tags"].setName("Labels");
        database.close();
    }
    Database database = workspace().openDatabase(path);
    expectDerivedTags(database, "Labels");
    TableDef people = database.tableDefs()["people"];
    EXPECT_EQ(people.fields().count(), int(std::size(peopleFields)) + 1);
    EXPECT_EQ(people.indexes()["ByCode"].fields(), "+code");
    // Removing the added field and index restores exactly the original derivation.
    people.fields().remove("extra");
    people.indexes().remove("ByCode");
    expectDerivedPeople(database);
    database.execute("INSERT INTO people (name) VALUES ('Cy')");
    EXPECT_EQ(peopleNames(database), QStringList({"1:Ann", "2:Bob", "3:Cy"}));
}

TEST(DerivedFile, ChangesThatRebuildTheTableKeepItsRowsAndRules)
{
    TempFolder tmp;
    const QString path = tmp.path("foreign.db");
    makeForeignFile(path);
    {
        Database database = workspace().openDatabase(path);
        TableDef people = database.tableDefs()["people"];
        // A required field with a default makes the engine build the table again.
        Field level = people.createField("level", FieldType::Long);
        level.setRequired(true);
        level.setDefaultValue("1");
        people.fields().append(level);
        people.fields()["notes"].setRequired(false);
        // So does a new counter on a table keyed on text.
        TableDef tags = database.tableDefs()["tags"];
        Field n = tags.createField("n", FieldType::Long);
        n.setAttributes(FieldAttr::AutoIncrement);
        tags.fields().append(n);
        database.close();
    }
    Database database = workspace().openDatabase(path);
    // Ann and Bob keep their ids through the rebuild.
    EXPECT_EQ(peopleNames(database), QStringList({"1:Ann", "2:Bob"}));
    // After the rebuild the unique email index refuses 'ANN@x' against Ann's 'ann@x', so it
    // compares without regard to case.
    EXPECT_EQ(errorNumber([&] { database.execute("INSERT INTO people (name, email) VALUES ('X', 'ANN@x')"); }),
              Err::DuplicateKey);
    EXPECT_EQ(errorNumber([&] { database.execute("INSERT INTO people (name, level) VALUES ('X', Null)"); }),
              Err::RequiredNull);
    // The level column is left out, so its default fills it and the required rule passes. Cy gets
    // id 3.
    database.execute("INSERT INTO people (name) VALUES ('Cy')");
    EXPECT_EQ(peopleNames(database), QStringList({"1:Ann", "2:Bob", "3:Cy"}));
    TableDef people = database.tableDefs()["people"];
    EXPECT_EQ(people.fields()["name"].size(), 30);
    EXPECT_TRUE(people.indexes()["PrimaryKey"].primary());
    EXPECT_EQ(people.indexes()["people_name"].fields(), "-name;+born");
    TableDef tags = database.tableDefs()["tags"];
    EXPECT_TRUE(tags.indexes()["PrimaryKey"].primary());
    EXPECT_EQ(errorNumber([&] { database.execute("INSERT INTO tags (tag) VALUES ('red')"); }), Err::DuplicateKey);
    // Leaving out tag puts a Null in the text primary key.
    EXPECT_EQ(errorNumber([&] { database.execute("INSERT INTO tags (weight) VALUES (1)"); }), Err::IndexNullValue);
    database.execute("INSERT INTO tags (tag) VALUES ('blue')");
    // The new counter numbered the existing row red as 1, and blue, inserted after the rebuild,
    // gets 2.
    Recordset rs = database.openRecordset("SELECT tag, n FROM tags ORDER BY n", RecordsetType::Snapshot);
    ASSERT_EQ(rs.recordCount(), 2);
    EXPECT_EQ(rs.value("n").toInt(), 1);
    rs.moveNext();
    EXPECT_EQ(rs.value("tag").toString(), "blue");
    EXPECT_EQ(rs.value("n").toInt(), 2);
}
