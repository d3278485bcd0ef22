// Reading through record sets: movement, positions, counts, bookmarks, typed values and requery, for
// every kind of record set over table names and SQL texts.
#include "rawsqlite.h"
#include "testutil.h"

#include <QStringList>

using namespace db;

namespace {

// Five people, inserted out of name order so that ORDER BY has work to do.
const QStringList namesInKeyOrder = {"Dora", "Ann", "Eve", "Carl", "Bob"};

class RecordsetFile : public ::testing::Test
{
protected:
    void SetUp() override
    {
        database = Engine::instance().defaultWorkspace().createDatabase(tmp.path("people.mdb"));
        database.execute("CREATE TABLE People (id COUNTER, name TEXT(30), age LONG, score DOUBLE, born DATETIME, "
                         "active YESNO, photo LONGBINARY)");
        database.execute("CREATE TABLE Pets (petId COUNTER, owner LONG, pet TEXT(20))");
        database.execute("CREATE TABLE Nobody (id COUNTER, name TEXT(30))");
        int age = 20;
        for (const QString &name : namesInKeyOrder)
            database.execute(QStringLiteral("INSERT INTO People (name, age) VALUES ('%1', %2)").arg(name).arg(age++));
        database.execute("INSERT INTO Pets (owner, pet) VALUES (2, 'Rex')");
        database.execute("INSERT INTO Pets (owner, pet) VALUES (5, 'Tom')");
    }

    TempFolder tmp;
    Database database;
};

// Reads the names from the current record to the end.
QStringList readForward(Recordset &rs)
{
    QStringList names;
    while (!rs.eof()) {
        names << rs.value("name").toString();
        rs.moveNext();
    }
    return names;
}

struct Source {
    const char *label;
    QString source;
    RecordsetType type;
    QStringList expected; // names in the set's order
};

QList<Source> nonEmptySources()
{
    const QStringList sorted = {"Ann", "Bob", "Carl", "Dora", "Eve"};
    return {
        {"table/table", "People", RecordsetType::Table, namesInKeyOrder},
        {"table/dynaset", "People", RecordsetType::Dynaset, namesInKeyOrder},
        {"table/snapshot", "People", RecordsetType::Snapshot, namesInKeyOrder},
        {"sql/dynaset", "SELECT * FROM People ORDER BY name", RecordsetType::Dynaset, sorted},
        {"sql/dynaset-where", "SELECT name, age FROM People WHERE age >= 22 ORDER BY age DESC",
         RecordsetType::Dynaset, {"Bob", "Carl", "Eve"}},
        {"sql/snapshot", "SELECT * FROM People ORDER BY name DESC", RecordsetType::Snapshot,
         {"Eve", "Dora", "Carl", "Bob", "Ann"}},
        {"sql/join", "SELECT People.name, Pets.pet FROM People INNER JOIN Pets ON People.id = Pets.owner "
                     "ORDER BY People.name",
         RecordsetType::Dynaset, {"Ann", "Bob"}},
        {"sql/forward", "SELECT name FROM People ORDER BY name", RecordsetType::ForwardOnly, sorted},
        {"table/forward", "People", RecordsetType::ForwardOnly, namesInKeyOrder},
    };
}

} // namespace

TEST_F(RecordsetFile, EmptySetsAreAtBothEnds)
{
    for (RecordsetType type : {RecordsetType::Table, RecordsetType::Dynaset, RecordsetType::Snapshot,
                               RecordsetType::ForwardOnly}) {
        for (const QString &source : {QStringLiteral("Nobody"), QStringLiteral("SELECT * FROM People WHERE age > 99")}) {
            if (type == RecordsetType::Table && source.startsWith("SELECT"))
                continue; // a table-type set opens base tables only
            SCOPED_TRACE(QStringLiteral("%1 type %2").arg(source).arg(int(type)).toStdString());
            Recordset rs = database.openRecordset(source, type);
            EXPECT_TRUE(rs.eof());
            EXPECT_TRUE(rs.bof());
            EXPECT_EQ(rs.recordCount(), 0);
            EXPECT_EQ(rs.absolutePosition(), -1);
            EXPECT_EQ(errorNumber([&] { rs.value(0); }), Err::NoCurrentRecord);
            EXPECT_EQ(errorNumber([&] { rs.moveNext(); }), Err::NoCurrentRecord);
            if (type != RecordsetType::ForwardOnly) {
                EXPECT_EQ(errorNumber([&] { rs.moveFirst(); }), Err::NoCurrentRecord);
                EXPECT_EQ(errorNumber([&] { rs.moveLast(); }), Err::NoCurrentRecord);
                EXPECT_EQ(errorNumber([&] { rs.movePrevious(); }), Err::NoCurrentRecord);
            }
        }
    }
}

TEST_F(RecordsetFile, TableTypeOpensBaseTablesOnly)
{
    database.createQueryDef("Adults", "SELECT * FROM People WHERE age >= 21");
    for (const char *source : {"SELECT * FROM People", "Adults"})
        EXPECT_EQ(errorNumber([&] { database.openRecordset(source, RecordsetType::Table); }), Err::InvalidOperation)
            << source;
    EXPECT_EQ(errorNumber([&] { database.openRecordset("NoSuchTable", RecordsetType::Table); }), Err::TableNotFound);
}

TEST_F(RecordsetFile, ForwardWalkReadsEveryRowInOrder)
{
    for (const Source &s : nonEmptySources()) {
        SCOPED_TRACE(s.label);
        Recordset rs = database.openRecordset(s.source, s.type);
        EXPECT_FALSE(rs.eof());
        EXPECT_FALSE(rs.bof());
        EXPECT_EQ(rs.absolutePosition(), 0);
        EXPECT_EQ(readForward(rs), s.expected);
        EXPECT_TRUE(rs.eof());
        EXPECT_EQ(rs.absolutePosition(), -1);
        EXPECT_EQ(rs.recordCount(), s.expected.size());
        EXPECT_EQ(errorNumber([&] { rs.moveNext(); }), Err::NoCurrentRecord);
        EXPECT_EQ(errorNumber([&] { rs.value("name"); }), Err::NoCurrentRecord);
    }
}

TEST_F(RecordsetFile, ScrollingBothWays)
{
    for (const Source &s : nonEmptySources()) {
        if (s.type == RecordsetType::ForwardOnly)
            continue;
        SCOPED_TRACE(s.label);
        const qint64 n = s.expected.size();
        Recordset rs = database.openRecordset(s.source, s.type);
        rs.moveLast();
        EXPECT_EQ(rs.recordCount(), n);
        EXPECT_EQ(rs.absolutePosition(), n - 1);
        EXPECT_EQ(rs.value("name").toString(), s.expected.last());

        QStringList backwards;
        while (!rs.bof()) {
            backwards.prepend(rs.value("NAME").toString());
            rs.movePrevious();
        }
        EXPECT_EQ(backwards, s.expected);
        EXPECT_EQ(rs.absolutePosition(), -1);
        EXPECT_EQ(errorNumber([&] { rs.movePrevious(); }), Err::NoCurrentRecord);
        EXPECT_EQ(errorNumber([&] { rs.value(0); }), Err::NoCurrentRecord);
        rs.moveNext(); // from before the first record onto it
        EXPECT_EQ(rs.value("name").toString(), s.expected.first());

        rs.moveFirst();
        rs.move(n - 1);
        EXPECT_EQ(rs.value("name").toString(), s.expected.last());
        rs.move(-(n - 1));
        EXPECT_EQ(rs.value("name").toString(), s.expected.first());
        rs.move(n); // one past the end
        EXPECT_TRUE(rs.eof());
        rs.moveLast();
        rs.move(-n); // one before the start
        EXPECT_TRUE(rs.bof());

        rs.setAbsolutePosition(n - 1);
        EXPECT_EQ(rs.value("name").toString(), s.expected.last());
        rs.setAbsolutePosition(0);
        EXPECT_EQ(rs.absolutePosition(), 0);
        EXPECT_EQ(rs.value("name").toString(), s.expected.first());
        EXPECT_NE(errorNumber([&] { rs.setAbsolutePosition(n); }), 0);
        EXPECT_NE(errorNumber([&] { rs.setAbsolutePosition(-1); }), 0);
        EXPECT_EQ(rs.value("name").toString(), s.expected.first()); // a refused move leaves the position
    }
}

TEST_F(RecordsetFile, MovesPastAnEndRaiseNoCurrentRecord)
{
    for (RecordsetType type : {RecordsetType::Dynaset, RecordsetType::Snapshot}) {
        Recordset rs = database.openRecordset("SELECT name FROM People ORDER BY name", type);
        rs.moveLast();
        rs.moveNext();
        ASSERT_TRUE(rs.eof());
        EXPECT_EQ(errorNumber([&] { rs.move(1); }), Err::NoCurrentRecord);
        rs.moveFirst();
        rs.movePrevious();
        ASSERT_TRUE(rs.bof());
        EXPECT_EQ(errorNumber([&] { rs.move(-1); }), Err::NoCurrentRecord);
    }
}

TEST_F(RecordsetFile, ForwardOnlyRefusesToGoBack)
{
    Recordset rs = database.openRecordset("People", RecordsetType::ForwardOnly);
    rs.moveNext();
    rs.moveNext();
    EXPECT_NE(errorNumber([&] { rs.movePrevious(); }), 0);
    EXPECT_NE(errorNumber([&] { rs.moveFirst(); }), 0);
    EXPECT_NE(errorNumber([&] { rs.move(-1); }), 0);
    EXPECT_EQ(rs.value("name").toString(), namesInKeyOrder[2]);
    rs.moveLast();
    EXPECT_EQ(rs.value("name").toString(), namesInKeyOrder.last());
    EXPECT_EQ(rs.recordCount(), namesInKeyOrder.size());
    rs.moveNext();
    EXPECT_TRUE(rs.eof());
}

TEST_F(RecordsetFile, TypedValuesByNameAndPosition)
{
    const QDateTime born(QDate(1990, 3, 4), QTime(5, 6, 7));
    const QByteArray photo("\x00\x01\xfe\xff", 4);
    {
        Recordset rs = database.openRecordset("People");
        rs.addNew();
        rs.setValue("name", "Zed");
        rs.setValue("age", 41);
        rs.setValue("score", 2.75);
        rs.setValue("born", born);
        rs.setValue("active", true);
        rs.setValue("photo", photo);
        rs.update();
    }
    struct Case {
        const char *field;
        QMetaType::Type type;
        QVariant expected;
    };
    const Case cases[] = {
        {"name", QMetaType::QString, QString("Zed")},   {"age", QMetaType::Int, 41},
        {"score", QMetaType::Double, 2.75},             {"born", QMetaType::QDateTime, born},
        {"active", QMetaType::Bool, true},              {"photo", QMetaType::QByteArray, photo},
    };
    for (const QString &source : {QStringLiteral("People"), QStringLiteral("SELECT * FROM People WHERE name = 'Zed'"),
                                  QStringLiteral("SELECT People.*, Pets.pet FROM People LEFT JOIN Pets ON "
                                                 "People.id = Pets.owner WHERE name = 'Zed'")}) {
        SCOPED_TRACE(source.toStdString());
        Recordset rs = database.openRecordset(source);
        rs.moveLast();
        for (const Case &c : cases) {
            SCOPED_TRACE(c.field);
            const QVariant byName = rs.value(QString(c.field).toUpper());
            EXPECT_EQ(byName.typeId(), int(c.type));
            EXPECT_EQ(byName, c.expected);
            EXPECT_EQ(rs.value(rs.fieldIndex(c.field)), c.expected);
        }
        EXPECT_EQ(rs.value(1), QVariant("Zed"));
    }

    // A record whose optional fields were never set reads them as Null.
    Recordset rs = database.openRecordset("SELECT * FROM People WHERE name = 'Ann'");
    for (const char *field : {"score", "born", "active", "photo"}) {
        SCOPED_TRACE(field);
        EXPECT_TRUE(rs.value(field).isNull());
    }
    EXPECT_EQ(rs.fieldIndex("nosuch"), -1);
    EXPECT_EQ(errorNumber([&] { rs.value("nosuch"); }), Err::ItemNotFound);
    EXPECT_EQ(errorNumber([&] { rs.value(rs.fieldCount()); }), Err::ItemNotFound);
}

TEST_F(RecordsetFile, ExpressionsKeepTheirOwnTypes)
{
    Recordset rs = database.openRecordset("SELECT age * 2 AS twice, age / 4 AS part, name AS who "
                                          "FROM People WHERE name = 'Ann'",
                                          RecordsetType::Snapshot);
    EXPECT_EQ(rs.value("twice").toLongLong(), 42);
    EXPECT_DOUBLE_EQ(rs.value("part").toDouble(), 21.0 / 4);
    EXPECT_EQ(rs.value("who").toString(), "Ann");
}

TEST_F(RecordsetFile, BookmarksReturnToTheirRecord)
{
    for (const Source &s : nonEmptySources()) {
        if (s.type == RecordsetType::ForwardOnly)
            continue;
        SCOPED_TRACE(s.label);
        Recordset rs = database.openRecordset(s.source, s.type);
        rs.moveNext();
        const qint64 mark = rs.bookmark();
        const QString name = rs.value("name").toString();
        rs.moveLast();
        rs.setBookmark(mark);
        EXPECT_EQ(rs.value("name").toString(), name);
        EXPECT_EQ(rs.absolutePosition(), 1);
    }
    Recordset forward = database.openRecordset("People", RecordsetType::ForwardOnly);
    EXPECT_NE(errorNumber([&] { forward.bookmark(); }), 0);
}

TEST_F(RecordsetFile, RequerySeesRowsAddedElsewhere)
{
    const QList<QPair<QString, RecordsetType>> sources = {
        {"People", RecordsetType::Table},
        {"People", RecordsetType::Dynaset},
        {"SELECT * FROM People WHERE age < 100 ORDER BY name", RecordsetType::Dynaset},
        {"SELECT * FROM People ORDER BY name", RecordsetType::Snapshot},
        {"SELECT People.name FROM People LEFT JOIN Pets ON People.id = Pets.owner", RecordsetType::Snapshot},
        {"SELECT name FROM People", RecordsetType::ForwardOnly},
    };
    int added = 0;
    for (const auto &[source, type] : sources) {
        SCOPED_TRACE(source.toStdString());
        Recordset rs = database.openRecordset(source, type);
        const qint64 before = namesInKeyOrder.size() + added;
        RawSqlite side(tmp.path("people.mdb"));
        ASSERT_EQ(side.exec(QStringLiteral("INSERT INTO People (name, age) VALUES ('New%1', 50)").arg(++added)), SQLITE_OK);
        rs.requery();
        EXPECT_FALSE(rs.bof());
        EXPECT_EQ(rs.absolutePosition(), 0);
        QStringList names;
        while (!rs.eof()) {
            names << rs.value("name").toString();
            rs.moveNext();
        }
        EXPECT_EQ(names.size(), before + 1);
        EXPECT_TRUE(names.contains(QStringLiteral("New%1").arg(added)));
    }
}

TEST_F(RecordsetFile, SnapshotKeepsTheRowsItWasOpenedWith)
{
    for (const QString &source : {QStringLiteral("People"), QStringLiteral("SELECT * FROM People")}) {
        SCOPED_TRACE(source.toStdString());
        Recordset rs = database.openRecordset(source, RecordsetType::Snapshot);
        RawSqlite side(tmp.path("people.mdb"));
        ASSERT_EQ(side.exec("UPDATE People SET name = 'Changed' WHERE name = 'Dora'"), SQLITE_OK);
        ASSERT_EQ(side.exec("DELETE FROM People WHERE name = 'Ann'"), SQLITE_OK);
        EXPECT_EQ(readForward(rs), namesInKeyOrder);
        ASSERT_EQ(side.exec("UPDATE People SET name = 'Dora' WHERE name = 'Changed'"), SQLITE_OK);
        ASSERT_EQ(side.exec("INSERT INTO People (id, name, age) VALUES (2, 'Ann', 21)"), SQLITE_OK);
    }
}

TEST_F(RecordsetFile, DynasetReadsEachRowWhenItBecomesCurrent)
{
    Recordset rs = database.openRecordset("People");
    RawSqlite side(tmp.path("people.mdb"));
    ASSERT_EQ(side.exec("UPDATE People SET age = 77 WHERE name = 'Ann'"), SQLITE_OK);
    ASSERT_EQ(side.exec("DELETE FROM People WHERE name = 'Eve'"), SQLITE_OK);
    rs.moveNext();
    EXPECT_EQ(rs.value("age").toInt(), 77);
    rs.moveNext();
    EXPECT_EQ(errorNumber([&] { rs.value("name"); }), Err::RecordDeleted);
    rs.moveNext();
    EXPECT_EQ(rs.value("name").toString(), "Carl");
}

TEST_F(RecordsetFile, MillionRowTableOpensByKey)
{
    database.execute("CREATE TABLE Big (n LONG, label TEXT(20))");
    {
        RawSqlite side(tmp.path("people.mdb"));
        ASSERT_EQ(side.exec("WITH RECURSIVE k(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM k WHERE i < 1000000) "
                              "INSERT INTO Big (n, label) SELECT i, 'row ' || i FROM k"), SQLITE_OK);
    }
    Recordset rs = database.openRecordset("Big");
    EXPECT_EQ(rs.recordCount(), 1000000);
    rs.setAbsolutePosition(499999);
    EXPECT_EQ(rs.value("n").toInt(), 500000);
    {
        // Rows are read when they become current, not copied at open.
        RawSqlite side(tmp.path("people.mdb"));
        ASSERT_EQ(side.exec("UPDATE Big SET label = 'late' WHERE n = 1000000"), SQLITE_OK);
    }
    rs.moveLast();
    EXPECT_EQ(rs.value("n").toInt(), 1000000);
    EXPECT_EQ(rs.value("label").toString(), "late");
    EXPECT_TRUE(rs.updatable());
}

TEST_F(RecordsetFile, FieldNamesComeFromTheStatementWithoutRunningIt)
{
    database.createQueryDef("Sorted", "SELECT name, age * 2 AS twice FROM People ORDER BY name");
    database.createQueryDef("Broken", "SELECT nosuch FROM People");
    EXPECT_EQ(database.fieldNames("People"),
              QStringList({"id", "name", "age", "score", "born", "active", "photo"}));
    EXPECT_EQ(database.fieldNames("[Pets]"), QStringList({"petId", "owner", "pet"}));
    EXPECT_EQ(database.fieldNames("Sorted"), QStringList({"name", "twice"}));
    EXPECT_EQ(database.fieldNames("SELECT [People].[name], [Pets].* FROM [People] INNER JOIN [Pets] ON "
                                  "[People].[id] = [Pets].[owner];"),
              QStringList({"name", "petId", "owner", "pet"}));
    EXPECT_NE(errorNumber([&] { database.fieldNames("Broken"); }), 0);
    EXPECT_EQ(errorNumber([&] { database.fieldNames("Nowhere"); }), 3078);
    EXPECT_EQ(errorNumber([&] { database.fieldNames("SELECT name INTO Copy FROM People"); }), 3219);
    EXPECT_EQ(database.openRecordset("People").recordCount(), 5); // nothing ran
}

TEST_F(RecordsetFile, TablesReadReachThroughQueriesJoinsAndSubqueries)
{
    database.createQueryDef("Owners", "SELECT name FROM People WHERE id IN (SELECT owner FROM Pets)");
    const struct {
        const char *source;
        QStringList tables;
    } cases[] = {
        {"people", {"People"}},
        {"SELECT name FROM People WHERE age > 21", {"People"}},
        {"SELECT [People].[name], [Pets].[pet] FROM [People] INNER JOIN [Pets] ON [People].[id] = [Pets].[owner]",
         {"People", "Pets"}},
        {"SELECT pet FROM Pets WHERE owner IN (SELECT id FROM Nobody)", {"Pets", "Nobody"}},
        {"Owners", {"People", "Pets"}},
        {"SELECT 1 + 1 AS two", {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.source);
        QStringList tables = database.tablesRead(c.source);
        tables.sort();
        QStringList expected = c.tables;
        expected.sort();
        EXPECT_EQ(tables, expected);
    }
    EXPECT_EQ(errorNumber([&] { database.tablesRead("Nowhere"); }), 3078);
    EXPECT_EQ(errorNumber([&] { database.tablesRead("SELECT name INTO Copy FROM People"); }), 3219);
    // Statements prepared before go on as they were.
    Recordset rs = database.openRecordset("SELECT name FROM People ORDER BY id", RecordsetType::ForwardOnly);
    rs.moveNext();
    database.tablesRead("Owners");
    EXPECT_EQ(readForward(rs).size(), 4);
}

TEST_F(RecordsetFile, CountRowsCountsWithoutReadingOut)
{
    database.createQueryDef("Older", "SELECT name FROM People WHERE age >= 22 ORDER BY name DESC");
    database.createQueryDef("Top two", "SELECT TOP 2 name FROM People ORDER BY age");
    EXPECT_EQ(database.countRows("People"), 5);
    EXPECT_EQ(database.countRows("Nobody"), 0);
    EXPECT_EQ(database.countRows("Older"), 3);
    EXPECT_EQ(database.countRows("Top two"), 2);
    EXPECT_EQ(database.countRows("SELECT [People].[name] FROM [People] INNER JOIN [Pets] ON [People].[id] = "
                                 "[Pets].[owner];"),
              2);
    EXPECT_EQ(errorNumber([&] { database.countRows("SELECT nosuch FROM People"); }), 3061);
    EXPECT_EQ(errorNumber([&] { database.countRows("SELECT name INTO Copy FROM People"); }), 3219);
}
