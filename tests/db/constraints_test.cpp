/*
 * Checks that the engine's field, index, definition, counter and relation rules hold however a row
 * is written: through a record set, through SQL passed to execute, or through a separate raw
 * SQLite connection to the same file. makeCheckedTable builds one table that carries each kind of
 * field and index rule, plus two valid rows. The refusals table pairs each rule with a bad value,
 * once as an SQL literal and once as a QVariant. Every writer applies every refusal, and the test
 * compares the error number and the table contents afterwards. Raw writes are mapped through
 * mapSqliteError, so all writers are judged by the same engine error numbers.
 */
#include "rawsqlite.h"
#include "sqliteerror.h"
#include "testutil.h"

#include <functional>

using namespace db;

namespace {

// Every test in this file creates its databases through the engine's default workspace.
Workspace workspace()
{
    return Engine::instance().defaultWorkspace();
}

// Builds a Long field flagged AutoIncrement but does not append it, so the caller chooses where it
// goes.
Field counter(const TableDef &t, const QString &name)
{
    Field f = t.createField(name, FieldType::Long);
    f.setAttributes(FieldAttr::AutoIncrement);
    return f;
}

// fields is the field string given to setFields, such as "code". When t is already in a database,
// the append acts on the stored table, so it can throw, for example PrimaryKeyExists.
void appendIndex(TableDef &t, const QString &name, const QString &fields, bool primary, bool unique, bool required)
{
    Index i = t.createIndex(name);
    i.setFields(fields);
    i.setPrimary(primary);
    i.setUnique(unique);
    i.setRequired(required);
    t.indexes().append(i);
}

// "Checked": every kind of field rule and index rule, with two valid rows K1 and K2.
Database makeCheckedTable(const QString &path)
{
    Database database = workspace().createDatabase(path);
    TableDef t = database.createTableDef("Checked");
    t.fields().append(counter(t, "id"));
    t.fields().append(t.createField("code", FieldType::Text, 10));
    t.fields().append(t.createField("name", FieldType::Text, 5)); // zero length refused by default
    t.fields().append(t.createField("memo", FieldType::Memo));
    Field qty = t.createField("qty", FieldType::Long);
    qty.setRequired(true);
    t.fields().append(qty);
    Field email = t.createField("email", FieldType::Text, 30);
    email.setAllowZeroLength(true);
    t.fields().append(email);
    t.fields().append(t.createField("ref", FieldType::Long));
    // A key on "code" that is not marked unique still refuses 'k1' next to 'K1', so primary key
    // values compare without regard to case.
    appendIndex(t, "PrimaryKey", "code", true, false, false);
    // A unique index on email: K1's 'dup@x' is the value that both duplicate refusals clash with,
    // including 'DUP@X'.
    appendIndex(t, "ByEmail", "email", false, true, false);
    // A required index on ref is what turns a Null in ref into IndexNullValue, even though the
    // field itself is not required.
    appendIndex(t, "RefRequired", "ref", false, false, true);
    // Appending the definition creates the table in the file, so the rows can only be inserted
    // after this line.
    database.tableDefs().append(t);
    // K2 is inserted last, and it is the row the UPDATE and Edit writers change, so duplicates are
    // tested against K1 rather than against the row itself.
    database.execute("INSERT INTO Checked (code, name, qty, email, ref) VALUES ('K1', 'one', 1, 'dup@x', 1)");
    database.execute("INSERT INTO Checked (code, name, qty, email, ref) VALUES ('K2', 'two', 2, 'two@x', 2)");
    return database;
}

// One invalid write: column names the field that gets the bad value, and error is the engine error
// number every writer must produce.
struct Refusal {
    const char *what;
    const char *column;
    const char *literal; // as written in SQL
    QVariant value;      // as given to a record set
    int error;
};

// Every writer runs each entry, so one expected number must hold for record sets, execute and raw
// SQLite alike.
const Refusal refusals[] = {
    {"text longer than its size", "name", "'toolong'", "toolong", Err::FieldTooSmall},
    {"Null in a required field", "qty", "Null", QVariant(), Err::RequiredNull},
    {"zero-length text", "name", "''", "", Err::ZeroLength},
    {"zero-length memo", "memo", "''", "", Err::ZeroLength},
    {"duplicate in a unique index", "email", "'dup@x'", "dup@x", Err::DuplicateKey},
    {"duplicate differing in case", "email", "'DUP@X'", "DUP@X", Err::DuplicateKey},
    {"duplicate primary key", "code", "'k1'", "k1", Err::DuplicateKey},
    {"Null in the primary key", "code", "Null", QVariant(), Err::IndexNullValue},
    {"Null in a required index", "ref", "Null", QVariant(), Err::IndexNullValue},
};

// The valid new row, with the refused column's value replaced.
QString insertSql(const Refusal &r)
{
    // The column order matches the values list. For "Null in a required field", column "qty" is at
    // position 3, so the row becomes 'K9', 'nine', 'm', Null, 'nine@x', 9. The id column is left
    // out so the counter fills it, and r.column must be one of these six names.
    QStringList columns = {"code", "name", "memo", "qty", "email", "ref"};
    QStringList values = {"'K9'", "'nine'", "'m'", "9", "'nine@x'", "9"};
    values[columns.indexOf(r.column)] = r.literal;
    return QStringLiteral("INSERT INTO Checked (%1) VALUES (%2)").arg(columns.join(", "), values.join(", "));
}

QString updateSql(const Refusal &r)
{
    // Targets K2, so setting email to 'dup@x' or code to 'k1' clashes with K1.
    return QStringLiteral("UPDATE Checked SET %1 = %2 WHERE code = 'K2'").arg(r.column, r.literal);
}

// The rows as text, to show a refused write changed nothing.
QString contents(Database &database)
{
    QStringList rows;
    // A snapshot ordered by id gives a stable text to compare before and after each write.
    Recordset rs = database.openRecordset("SELECT * FROM Checked ORDER BY id", RecordsetType::Snapshot);
    for (; !rs.eof(); rs.moveNext()) {
        QStringList values;
        for (int i = 0; i < rs.fieldCount(); ++i)
            values << rs.value(i).toString();
        // Fields are joined with '|' and rows with newlines, so any change in any field of any row
        // shows up as a different string.
        rows << values.join('|');
    }
    return rows.join('\n');
}

// What another program gets writing the file: SQLite's refusal, read as the engine reads it.
int rawError(const QString &path, const QString &sql)
{
    // Opens its own connection to the file, independent of the Database object, so the rules are
    // checked at the SQLite level.
    RawSqlite raw(path);
    if (raw.exec(sql) == SQLITE_OK)
        return 0;
    // Turns SQLite's extended code and message into the engine's error number, the same way the
    // engine reads its own failures, so raw results can be compared with r.error.
    return mapSqliteError(raw.extendedCode(), raw.message(), path).number();
}

} // namespace

TEST(Constraints, EveryRuleRefusesEveryWriter)
{
    TempFolder tmp;
    const QString path = tmp.path("rules.mdb");
    Database database = makeCheckedTable(path);
    const QString original = contents(database);
    // An empty table would make every later contents comparison pass trivially.
    ASSERT_FALSE(original.isEmpty());

    struct Writer {
        const char *name;
        // write must throw on a refusal, because errorNumber reads the error number from what the
        // call throws.
        std::function<void(const Refusal &)> write;
    };
    const Writer writers[] = {
        {"record set AddNew",
         [&](const Refusal &r) {
             Recordset rs = database.openRecordset("Checked");
             rs.addNew();
             rs.setValue("code", "K9");
             rs.setValue("name", "nine");
             rs.setValue("memo", "m");
             rs.setValue("qty", 9);
             rs.setValue("email", "nine@x");
             rs.setValue("ref", 9);
             // The refused column is set last and overrides the valid value set above, so only
             // that one rule is broken.
             rs.setValue(r.column, r.value);
             try {
                 rs.update();
             } catch (...) {
                 // Drops the pending new row before rethrowing, so that errorNumber still sees the
                 // original error.
                 rs.cancelUpdate();
                 throw;
             }
         }},
        {"record set Edit",
         [&](const Refusal &r) {
             Recordset rs = database.openRecordset("Checked");
             // Edits the last row and changes only the refused column, leaving every other value
             // as it was.
             rs.moveLast();
             rs.edit();
             rs.setValue(r.column, r.value);
             try {
                 rs.update();
             } catch (...) {
                 rs.cancelUpdate();
                 throw;
             }
         }},
        {"INSERT through execute", [&](const Refusal &r) { database.execute(insertSql(r)); }},
        {"UPDATE through execute", [&](const Refusal &r) { database.execute(updateSql(r)); }},
        {"raw INSERT", [&](const Refusal &r) { throw EngineError(rawError(path, insertSql(r)), {}); }},
        {"raw UPDATE", [&](const Refusal &r) { throw EngineError(rawError(path, updateSql(r)), {}); }},
    };
    // Six writers times nine refusals gives 54 cases. After each one the contents must still
    // match, so no refused write may leave a partial row or a changed value.
    for (const Writer &w : writers) {
        for (const Refusal &r : refusals) {
            SCOPED_TRACE(std::string(w.name) + ": " + r.what);
            EXPECT_EQ(errorNumber([&] { w.write(r); }), r.error);
            EXPECT_EQ(contents(database), original);
        }
    }
    // The valid row itself goes in, whoever writes it.
    const Refusal none{"valid", "code", "'K9'", "K9", 0};
    EXPECT_EQ(rawError(path, insertSql(none)), 0);
    // Two original rows plus this one: the 54 refused writes added nothing, and a row written by
    // another connection is counted by the engine.
    EXPECT_EQ(database.tableDefs()["Checked"].recordCount(), 3);
}

TEST(Constraints, AllowedValuesAtTheEdgeOfEachRule)
{
    TempFolder tmp;
    const QString path = tmp.path("edges.mdb");
    Database database = makeCheckedTable(path);
    // Exactly the size, a zero-length text where allowed, Nulls where no rule forbids them.
    database.execute("INSERT INTO Checked (code, name, memo, qty, email, ref) VALUES ('K3', 'fivec', Null, 3, '', 3)");
    Recordset rs = database.openRecordset("Checked");
    rs.addNew();
    rs.setValue("code", "K4");
    // The zero-length rule refuses '' but not Null, so a Null name is accepted.
    rs.setValue("name", QVariant());
    rs.setValue("qty", 4);
    // A Null email in the unique index is accepted here.
    rs.setValue("email", QVariant());
    rs.setValue("ref", 4);
    rs.update();
    // A unique index takes any number of Nulls.
    RawSqlite raw(path);
    // K5 leaves email out, so ByEmail now holds a second Null beside K4's.
    EXPECT_EQ(raw.exec("INSERT INTO Checked (code, qty, ref) VALUES ('K5', 5, 5)"), SQLITE_OK)
        << raw.message().toStdString();
    // K1 and K2 plus K3, K4 and K5.
    EXPECT_EQ(database.tableDefs()["Checked"].recordCount(), 5);
}

TEST(Constraints, DefinitionsTheEngineRefuses)
{
    TempFolder tmp;
    Database database = workspace().createDatabase(tmp.path("defs.mdb"));
    TableDef existing = database.createTableDef("Existing");
    existing.fields().append(existing.createField("a", FieldType::Long));
    existing.fields().append(existing.createField("b", FieldType::Text, 10));
    appendIndex(existing, "PrimaryKey", "a", true, false, false);
    // Existing has fields a and b and a primary index on a, which several of the cases below try
    // to violate.
    database.tableDefs().append(existing);

    struct Case {
        const char *what;
        std::function<void()> attempt;
        int error;
    };
    const Case cases[] = {
        {"duplicate table name", [&] {
             // "EXISTING" differs from "Existing" only in case, so table names compare without
             // regard to case.
             TableDef t = database.createTableDef("EXISTING");
             t.fields().append(t.createField("x", FieldType::Long));
             database.tableDefs().append(t);
         }, Err::TableExists},
        {"duplicate table name in SQL", [&] { database.execute("CREATE TABLE existing (x LONG)"); }, Err::TableExists},
        {"duplicate field in a new table", [&] {
             // This table is never appended. The duplicate is refused when the field is appended
             // to the table's own collection, giving NameInCollection, whereas SQL reports
             // FieldDefinedTwice.
             TableDef t = database.createTableDef("New");
             t.fields().append(t.createField("x", FieldType::Long));
             t.fields().append(t.createField("X", FieldType::Text));
         }, Err::NameInCollection},
        {"duplicate field in SQL", [&] { database.execute("CREATE TABLE New (x LONG, X TEXT)"); }, Err::FieldDefinedTwice},
        {"duplicate field appended", [&] { existing.fields().append(Field("B", FieldType::Long)); }, Err::NameInCollection},
        {"deleting an indexed field", [&] { existing.fields().remove("a"); }, Err::FieldInIndex},
        {"second primary index", [&] { appendIndex(existing, "Other", "b", true, false, false); }, Err::PrimaryKeyExists},
        {"second primary index on a new table", [&] {
             TableDef t = database.createTableDef("New");
             t.fields().append(t.createField("x", FieldType::Long));
             appendIndex(t, "One", "x", true, false, false);
             appendIndex(t, "Two", "x", true, false, false);
         }, Err::PrimaryKeyExists},
        {"index of a missing field", [&] { appendIndex(existing, "Missing", "nosuch", false, false, false); },
         Err::InvalidFieldInIndex},
        {"duplicate index name", [&] { appendIndex(existing, "primarykey", "b", false, false, false); }, Err::IndexExists},
        {"table without fields", [&] { database.tableDefs().append(database.createTableDef("Empty")); }, Err::NoFields},
        {"auto-increment text", [&] {
             // AutoIncrement is accepted only on a Long field, as counter builds it. On Text it is
             // refused as an invalid type.
             Field f = existing.createField("c", FieldType::Text, 10);
             f.setAttributes(FieldAttr::AutoIncrement);
             existing.fields().append(f);
         }, Err::InvalidFieldType},
        {"second auto-increment field", [&] {
             TableDef t = database.createTableDef("New");
             t.fields().append(counter(t, "x"));
             t.fields().append(counter(t, "y"));
             database.tableDefs().append(t);
         }, Err::InvalidOperation},
    };
    // The cases share one database and several reuse the name "New", so a refused attempt that
    // left anything behind would change the errors of later cases.
    for (const Case &c : cases)
        EXPECT_EQ(errorNumber(c.attempt), c.error) << c.what;

    // Each code is refused both when a new table is appended and when a field is added to an
    // existing table.
    for (const int code : {-1, 0, 9, 13, 14, 16, 101}) {
        SCOPED_TRACE(code);
        TableDef t = database.createTableDef("New");
        t.fields().append(t.createField("x", FieldType(code)));
        EXPECT_EQ(errorNumber([&] { database.tableDefs().append(t); }), Err::InvalidFieldType);
        EXPECT_EQ(errorNumber([&] { existing.fields().append(Field("x", FieldType(code))); }), Err::InvalidFieldType);
    }

    // Nothing of the refused definitions was left behind.
    QStringList names;
    for (const TableDef &t : database.tableDefs().items()) {
        // System tables are skipped so that only the user tables are compared.
        if (!t.schema().isSystem())
            names << t.name();
    }
    EXPECT_EQ(names, QStringList({"Existing"}));
    TableDef kept = database.tableDefs()["Existing"];
    // Existing still has exactly fields a and b and its one primary index, so the refused field
    // and index appends added nothing.
    EXPECT_EQ(kept.fields().count(), 2);
    EXPECT_EQ(kept.indexes().count(), 1);
}

namespace {

// Names of the rows in counter order with their counters: "c=1 a=2".
QString numbered(Database &database, const QString &counterName)
{
    QStringList parts;
    // The counter name is bracket-quoted in the SQL, and rows are sorted by counter value.
    Recordset rs = database.openRecordset(
        QStringLiteral("SELECT name, [%1] FROM T ORDER BY [%1]").arg(counterName), RecordsetType::Snapshot);
    for (; !rs.eof(); rs.moveNext())
        parts << rs.value(0).toString() + '=' + rs.value(1).toString();
    return parts.join(' ');
}

void addRow(Database &database, const QString &name)
{
    // Only name is set, so the counter and any other field are left to the engine.
    Recordset rs = database.openRecordset("T");
    rs.addNew();
    rs.setValue("name", name);
    rs.update();
}

} // namespace

TEST(Constraints, CountersStartAtOneWhoeverWrites)
{
    TempFolder tmp;
    const QString path = tmp.path("counter.mdb");
    Database database = workspace().createDatabase(path);
    TableDef t = database.createTableDef("T");
    t.fields().append(counter(t, "id"));
    t.fields().append(t.createField("name", FieldType::Text, 20));
    database.tableDefs().append(t);

    // The three writers take turns, and each one gets the next number, 1 to 3.
    addRow(database, "a");
    database.execute("INSERT INTO T (name) VALUES ('b')");
    RawSqlite raw(path);
    ASSERT_EQ(raw.exec("INSERT INTO T (name) VALUES ('c')"), SQLITE_OK);
    EXPECT_EQ(numbered(database, "id"), "a=1 b=2 c=3");
    // A deleted number is not handed out again.
    database.execute("DELETE FROM T WHERE id = 3");
    addRow(database, "d");
    EXPECT_EQ(numbered(database, "id"), "a=1 b=2 d=4");
}

TEST(Constraints, NewCounterNumbersExistingRowsInRowOrder)
{
    TempFolder tmp;
    const QString path = tmp.path("renumber.mdb");
    {
        Database database = workspace().createDatabase(path);
        TableDef t = database.createTableDef("T");
        t.fields().append(t.createField("name", FieldType::Text, 20));
        database.tableDefs().append(t);
        // The rows go in as c, a, b before any counter exists.
        for (const char *name : {"c", "a", "b"})
            addRow(database, name);

        // Appending a counter to a table that already has rows numbers them in the order they were
        // inserted, not by name: c=1, a=2, b=3.
        t.fields().append(counter(t, "n"));
        EXPECT_EQ(t.fields()["n"].attributes() & FieldAttr::AutoIncrement, FieldAttr::AutoIncrement);
        EXPECT_EQ(numbered(database, "n"), "c=1 a=2 b=3");
        addRow(database, "d");
        EXPECT_EQ(numbered(database, "n"), "c=1 a=2 b=3 d=4");
        // After closing and reopening, e gets 5, so the counter's next value is kept in the file.
        database.close();
    }
    Database database = workspace().openDatabase(path);
    addRow(database, "e");
    EXPECT_EQ(numbered(database, "n"), "c=1 a=2 b=3 d=4 e=5");
}

TEST(Constraints, ReplacingTheCounterRestartsItFromOne)
{
    TempFolder tmp;
    const QString path = tmp.path("restart.mdb");
    {
        Database database = workspace().createDatabase(path);
        TableDef t = database.createTableDef("T");
        t.fields().append(counter(t, "id"));
        t.fields().append(t.createField("name", FieldType::Text, 20));
        // Putting id in the primary key makes the first removal attempt below fail with
        // FieldInIndex.
        appendIndex(t, "PrimaryKey", "id", true, true, true);
        database.tableDefs().append(t);
        for (const char *name : {"a", "b", "c", "d", "e"})
            addRow(database, name);
        // The deletes leave gaps: 1, 3 and 5 remain.
        database.execute("DELETE FROM T WHERE name IN ('b', 'd')");
        ASSERT_EQ(numbered(database, "id"), "a=1 c=3 e=5");

        EXPECT_EQ(errorNumber([&] { t.fields().remove("id"); }), Err::FieldInIndex);
        // The index has to go before the field can be removed. The new counter is named "ID" and
        // is queried as "id", so field names also ignore case.
        t.indexes().remove("PrimaryKey");
        t.fields().remove("id");
        t.fields().append(counter(t, "ID"));
        // The new counter numbers the rows again from 1 in row order, closing the gaps: a=1, c=2,
        // e=3.
        EXPECT_EQ(numbered(database, "id"), "a=1 c=2 e=3");
        addRow(database, "f");
        EXPECT_EQ(numbered(database, "id"), "a=1 c=2 e=3 f=4");
        database.close();
    }
    Database database = workspace().openDatabase(path);
    addRow(database, "g");
    EXPECT_EQ(numbered(database, "id"), "a=1 c=2 e=3 f=4 g=5");
    RawSqlite raw(path);
    // A plain SQLite insert after reopening also gets the next number, 6.
    ASSERT_EQ(raw.exec("INSERT INTO T (name) VALUES ('h')"), SQLITE_OK);
    EXPECT_EQ(numbered(database, "id"), "a=1 c=2 e=3 f=4 g=5 h=6");
}

TEST(Relations, AnEnforcedRelationKeepsForeignRowsTiedToTheirPrimaryRow)
{
    TempFolder tmp;
    Database database = Engine::instance().defaultWorkspace().createDatabase(tmp.path("r.mdb"));
    // Creates CustX with customers 1 and 2 and OrdX with one order for customer 1. It then relates
    // Cust.id to Ord.cust with the given attributes, so each call makes its own independent pair
    // of tables.
    const auto setUp = [&](const QString &suffix, qint32 attributes) {
        database.execute(QStringLiteral("CREATE TABLE Cust%1 (id LONG CONSTRAINT pk PRIMARY KEY, name TEXT(20))").arg(suffix));
        database.execute(QStringLiteral("CREATE TABLE Ord%1 (n COUNTER, cust LONG)").arg(suffix));
        database.execute(QStringLiteral("INSERT INTO Cust%1 VALUES (1, 'Ann')").arg(suffix));
        database.execute(QStringLiteral("INSERT INTO Cust%1 VALUES (2, 'Bob')").arg(suffix));
        database.execute(QStringLiteral("INSERT INTO Ord%1 (cust) VALUES (1)").arg(suffix));
        Relation r = database.createRelation("Rel" + suffix, "Cust" + suffix, "Ord" + suffix, attributes);
        r.appendField("id", "cust");
        database.relations().append(r);
    };
    const auto count = [&](const QString &sql) {
        Recordset rs = database.openRecordset(sql, RecordsetType::Snapshot);
        // Reads the first column of the first row, as returned by a Count(*) query.
        return rs.value(0).toInt();
    };
    // With no attributes the relation is enforced without cascades, so every change that would
    // orphan an order is refused.
    setUp("", 0);
    EXPECT_EQ(errorNumber([&] { database.execute("INSERT INTO Ord (cust) VALUES (9)"); }), Err::RelatedRecordRequired);
    EXPECT_EQ(errorNumber([&] { database.execute("UPDATE Ord SET cust = 9"); }), Err::RelatedRecordRequired);
    // A Null cust names no customer, so the relation does not check it.
    EXPECT_EQ(database.execute("INSERT INTO Ord (cust) VALUES (Null)"), 1); // no partner named: allowed
    EXPECT_EQ(errorNumber([&] { database.execute("DELETE FROM Cust WHERE id = 1"); }), Err::RelatedRecordsExist);
    EXPECT_EQ(errorNumber([&] { database.execute("UPDATE Cust SET id = 5 WHERE id = 1"); }), Err::RelatedRecordsExist);
    EXPECT_EQ(database.execute("DELETE FROM Cust WHERE id = 2"), 1); // no orders
    // A change that rebuilds the table keeps the rule.
    Field required("region", FieldType::Text, 10);
    required.setDefaultValue("\"none\"");
    required.setRequired(true);
    // Per the comment above, the engine rebuilds Cust to add this required field with a default.
    // The next delete shows the relation is still enforced afterwards.
    database.tableDefs()["Cust"].fields().append(required);
    EXPECT_EQ(errorNumber([&] { database.execute("DELETE FROM Cust WHERE id = 1"); }), Err::RelatedRecordsExist);
    // Dropping the relation ends the rule.
    database.relations().remove("Rel");
    EXPECT_EQ(database.execute("INSERT INTO Ord (cust) VALUES (9)"), 1);

    // With cascades, changing customer 1 to 7 moves its order to 7, and deleting 7 deletes that
    // order too.
    setUp("C", RelationAttr::DeleteCascade | RelationAttr::UpdateCascade);
    database.execute("UPDATE CustC SET id = 7 WHERE id = 1");
    EXPECT_EQ(count("SELECT Count(*) FROM OrdC WHERE cust = 7"), 1);
    database.execute("DELETE FROM CustC WHERE id = 7");
    EXPECT_EQ(count("SELECT Count(*) FROM OrdC"), 0);

    setUp("D", RelationAttr::DontEnforce);
    // A relation marked DontEnforce accepts an order for a missing customer, which then breaks the
    // relation made below.
    EXPECT_EQ(database.execute("INSERT INTO OrdD (cust) VALUES (9)"), 1);
    // Rows that already break a relation keep it from being made.
    Relation late = database.createRelation("Late", "CustD", "OrdD");
    late.appendField("id", "cust");
    EXPECT_EQ(errorNumber([&] { database.relations().append(late); }), Err::RelatedRecordRequired);
    // The refused relation must not stay in the collection.
    EXPECT_FALSE(database.relations().contains("Late"));
}
