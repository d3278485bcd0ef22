// The SQL entry point: the dialect's names, constants and dates, CREATE/DROP TABLE, action queries and
// their counts, and the errors for texts that are no valid statement.
#include "rawsqlite.h"
#include "testutil.h"

using namespace db;

namespace {

class SqlFile : public ::testing::Test
{
protected:
    void SetUp() override
    {
        path = tmp.path("sql.mdb");
        database = Engine::instance().defaultWorkspace().createDatabase(path);
        database.execute("CREATE TABLE People (id COUNTER, name TEXT(30), born DATETIME, active YESNO, "
                         "CONSTRAINT PrimaryKey PRIMARY KEY (id))");
        for (const char *name : {"carl", "Ann", "bob", "Dora"})
            database.execute(QStringLiteral("INSERT INTO People (name) VALUES ('%1')").arg(name));
    }

    QStringList column(const QString &sql, const QString &field = "name")
    {
        QStringList values;
        for (Recordset rs = database.openRecordset(sql); !rs.eof(); rs.moveNext())
            values << rs.value(field).toString();
        return values;
    }

    QString contentsOnDisk()
    {
        RawSqlite side(path);
        return side.scalar("SELECT group_concat(id || ':' || name || ':' || ifnull(born, '') || ':' || "
                           "ifnull(active, ''), ';') FROM People")
            .toString();
    }

    TempFolder tmp;
    QString path;
    Database database;
};

} // namespace

TEST_F(SqlFile, BracketedNamesWithBlanksAndSlashes)
{
    database.execute("CREATE TABLE [Tract / BNA Code] ([Tract Name] TEXT(20), [Pop/Area] DOUBLE)");
    EXPECT_EQ(database.execute("INSERT INTO [Tract / BNA Code] ([Tract Name], [Pop/Area]) VALUES ('North', 1.5)"), 1);
    EXPECT_EQ(database.execute("UPDATE [Tract / BNA Code] SET [Pop/Area] = [Pop/Area] * 4 WHERE [Tract Name] = 'North'"), 1);
    for (const char *source : {"Tract / BNA Code", "[Tract / BNA Code]", "SELECT * FROM [Tract / BNA Code]",
                               "SELECT [Tract Name], [Pop/Area] FROM [Tract / BNA Code] WHERE [Pop/Area] > 1"}) {
        SCOPED_TRACE(source);
        Recordset rs = database.openRecordset(source);
        ASSERT_EQ(rs.recordCount(), 1);
        EXPECT_EQ(rs.value("Tract Name").toString(), "North");
        EXPECT_DOUBLE_EQ(rs.value("pop/area").toDouble(), 6.0);
    }
    const TableDef t = database.tableDefs()["Tract / BNA Code"];
    EXPECT_EQ(t.fields()["Pop/Area"].type(), FieldType::Double);
}

TEST_F(SqlFile, TextConstantsInEitherQuote)
{
    struct Case {
        const char *literal;
        const char *stored;
    };
    const Case cases[] = {
        {"\"double\"", "double"},   {"'single'", "single"},           {"\"O'Brien\"", "O'Brien"},
        {"'say \"hi\"'", "say \"hi\""}, {"\"say \"\"hi\"\"\"", "say \"hi\""}, {"'it''s'", "it's"},
        {"\"[not a name]\"", "[not a name]"}, {"'#1/2/2000#'", "#1/2/2000#"}, {"\"a;b\"", "a;b"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.literal);
        database.execute(QStringLiteral("DELETE FROM People WHERE id > 4"));
        ASSERT_EQ(database.execute(QStringLiteral("INSERT INTO People (name) VALUES (%1)").arg(c.literal)), 1);
        EXPECT_EQ(column("SELECT name FROM People WHERE id > 4"), QStringList(c.stored));
        EXPECT_EQ(column(QStringLiteral("SELECT name FROM People WHERE name = %1").arg(c.literal)), QStringList(c.stored));
    }
}

TEST_F(SqlFile, DateLiterals)
{
    struct Case {
        const char *literal;
        QDateTime expected;
    };
    const Case cases[] = {
        {"#3/4/1990#", QDateTime(QDate(1990, 3, 4), QTime(0, 0))},
        {"#12/31/1999 11:30:15 PM#", QDateTime(QDate(1999, 12, 31), QTime(23, 30, 15))},
        {"#2001-02-03#", QDateTime(QDate(2001, 2, 3), QTime(0, 0))},
        {"#2001-02-03 04:05:06#", QDateTime(QDate(2001, 2, 3), QTime(4, 5, 6))},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.literal);
        ASSERT_EQ(database.execute(QStringLiteral("UPDATE People SET born = %1 WHERE name = 'Ann'").arg(c.literal)), 1);
        Recordset rs = database.openRecordset("SELECT born FROM People WHERE name = 'Ann'");
        EXPECT_EQ(rs.value("born").toDateTime(), c.expected);
        EXPECT_EQ(column(QStringLiteral("SELECT name FROM People WHERE born = %1").arg(c.literal)), QStringList("Ann"));
    }
    database.execute("UPDATE People SET born = #1/1/1980# WHERE name = 'bob'");
    database.execute("UPDATE People SET born = #1/1/2010# WHERE name = 'carl'");
    EXPECT_EQ(column("SELECT name FROM People WHERE born < #6/1/2005# ORDER BY born"), QStringList({"bob", "Ann"}));
    EXPECT_EQ(column("SELECT name FROM People WHERE born BETWEEN #1/1/1970# AND #12/31/2020# ORDER BY born DESC"),
              QStringList({"carl", "Ann", "bob"}));
}

TEST_F(SqlFile, CreateTableTypeWords)
{
    struct Case {
        const char *declaration;
        FieldType type;
        int size;
        bool autoIncrement;
    };
    const Case cases[] = {
        {"TEXT(12)", FieldType::Text, 12, false},   {"TEXT", FieldType::Text, 255, false},
        {"MEMO", FieldType::Memo, 0, false},        {"LONG", FieldType::Long, 4, false},
        {"COUNTER", FieldType::Long, 4, true},      {"DOUBLE", FieldType::Double, 8, false},
        {"CURRENCY", FieldType::Currency, 8, false}, {"DATETIME", FieldType::Date, 8, false},
        {"DATE/TIME", FieldType::Date, 8, false},   {"YESNO", FieldType::Boolean, 1, false},
        {"YES/NO", FieldType::Boolean, 1, false},   {"BYTE", FieldType::Byte, 1, false},
        {"SHORT", FieldType::Integer, 2, false},    {"SINGLE", FieldType::Single, 4, false},
        {"GUID", FieldType::Guid, 16, false},       {"LONGBINARY", FieldType::LongBinary, 0, false},
    };
    QStringList columns;
    for (int i = 0; i < int(std::size(cases)); ++i)
        columns << QStringLiteral("[f%1] %2").arg(i).arg(cases[i].declaration);
    EXPECT_EQ(database.execute("CREATE TABLE Typed (" + columns.join(", ") + ")"), 0);

    // Read back through a second handle that loads the catalogue from the file.
    database.close();
    Database reopened = Engine::instance().defaultWorkspace().openDatabase(path);
    const Fields fields = reopened.tableDefs()["typed"].fields();
    ASSERT_EQ(fields.count(), int(std::size(cases)));
    for (int i = 0; i < int(std::size(cases)); ++i) {
        const Case &c = cases[i];
        SCOPED_TRACE(c.declaration);
        const Field f = fields[QStringLiteral("f%1").arg(i)];
        EXPECT_EQ(f.type(), c.type);
        EXPECT_EQ(f.size(), c.size);
        EXPECT_EQ((f.attributes() & FieldAttr::AutoIncrement) != 0, c.autoIncrement);
    }
}

TEST_F(SqlFile, CreateTableConstraints)
{
    database.execute("CREATE TABLE Orders (orderNo LONG NOT NULL, line SHORT NOT NULL, note TEXT(40), "
                     "code TEXT(5) CONSTRAINT CodeKey UNIQUE, CONSTRAINT OrderKey PRIMARY KEY (orderNo, line))");
    database.execute("CREATE TABLE Simple (id LONG PRIMARY KEY, label TEXT(10) NOT NULL)");
    const TableDef orders = database.tableDefs()["Orders"];
    EXPECT_TRUE(orders.fields()["orderNo"].required());
    EXPECT_TRUE(orders.fields()["line"].required());
    EXPECT_FALSE(orders.fields()["note"].required());
    const Index key = orders.indexes()["OrderKey"];
    EXPECT_TRUE(key.primary());
    EXPECT_EQ(key.fields(), "+orderNo;+line");
    EXPECT_TRUE(orders.indexes()["CodeKey"].unique());
    EXPECT_FALSE(orders.indexes()["CodeKey"].primary());

    const TableDef simple = database.tableDefs()["Simple"];
    ASSERT_EQ(simple.indexes().count(), 1);
    EXPECT_TRUE(simple.indexes()[0].primary());
    EXPECT_TRUE(simple.fields()["label"].required());

    // The constraints hold for SQL writers.
    database.execute("INSERT INTO Orders (orderNo, line) VALUES (1, 1)");
    EXPECT_EQ(errorNumber([&] { database.execute("INSERT INTO Orders (orderNo, line) VALUES (1, 1)"); }),
              Err::DuplicateKey);
    EXPECT_EQ(errorNumber([&] { database.execute("INSERT INTO Simple (id) VALUES (1)"); }), Err::RequiredNull);
}

TEST_F(SqlFile, RefusedTableDefinitionsChangeNothing)
{
    const QStringList cases = {
        "CREATE TABLE People (x LONG)",                // exists
        "CREATE TABLE Bad (a LONG, a TEXT)",           // a field twice
        "CREATE TABLE Bad (a WIDGET)",                 // no such type
        "CREATE TABLE Bad (a TEXT(0))",                // no room
        "CREATE TABLE Bad (a TEXT(300))",              // too wide
        "CREATE TABLE Bad (a DATE/NO)",                // half of two type words
        "CREATE TABLE Bad (a LONG CONSTRAINT c, b LONG)", // a constraint name with no constraint
        "CREATE TABLE Bad (a LONG, PRIMARY KEY (nosuch))",
    };
    for (const QString &sql : cases) {
        SCOPED_TRACE(sql.toStdString());
        EXPECT_NE(errorNumber([&] { database.execute(sql); }), 0);
        EXPECT_FALSE(database.tableDefs().contains("Bad"));
    }
    EXPECT_EQ(database.tableDefs()["People"].fields().count(), 4);
}

TEST_F(SqlFile, DropTable)
{
    database.execute("CREATE TABLE [Old Stuff] (a LONG)");
    database.execute("INSERT INTO [Old Stuff] (a) VALUES (1)");
    EXPECT_EQ(database.execute("DROP TABLE [old stuff]"), 0);
    EXPECT_FALSE(database.tableDefs().contains("Old Stuff"));
    EXPECT_EQ(errorNumber([&] { database.openRecordset("Old Stuff"); }), Err::TableNotFound);
    for (const char *sql : {"DROP TABLE [Old Stuff]", "DROP TABLE Nothing", "DROP TABLE PSysTables"})
        EXPECT_EQ(errorNumber([&] { database.execute(sql); }), Err::TableDoesNotExist) << sql;
}

TEST_F(SqlFile, ActionQueriesCountTheRowsTheyAffect)
{
    struct Case {
        const char *sql;
        qint64 affected;
    };
    const Case cases[] = {
        {"INSERT INTO People (name) VALUES ('Eve')", 1},
        {"INSERT INTO People (name, active) SELECT name, True FROM People WHERE name < 'c'", 2},
        {"UPDATE People SET active = False WHERE active IS NULL", 5},
        {"UPDATE People SET name = name WHERE name = 'nobody'", 0},
        {"DELETE FROM People WHERE active = True", 2},
        {"DELETE FROM People", 5},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.sql);
        EXPECT_EQ(database.execute(c.sql), c.affected);
        EXPECT_EQ(database.recordsAffected(), c.affected);
    }
}

TEST_F(SqlFile, YesNoConstantsMatchWhatRecordSetsStore)
{
    Recordset rs = database.openRecordset("SELECT * FROM People WHERE name = 'Ann'");
    rs.edit();
    rs.setValue("active", true);
    rs.update();
    database.execute("UPDATE People SET active = True WHERE name = 'bob'");
    database.execute("UPDATE People SET active = No WHERE name = 'carl'");
    EXPECT_EQ(column("SELECT name FROM People WHERE active = True ORDER BY name"), QStringList({"Ann", "bob"}));
    EXPECT_EQ(column("SELECT name FROM People WHERE active = Yes ORDER BY name"), QStringList({"Ann", "bob"}));
    EXPECT_EQ(column("SELECT name FROM People WHERE active = False"), QStringList("carl"));
    EXPECT_EQ(column("SELECT name FROM People WHERE active <> True ORDER BY name"), QStringList("carl"));
}

TEST_F(SqlFile, SelectsAreNotExecuted)
{
    for (const char *sql : {"SELECT * FROM People", "  select name from People;"})
        EXPECT_EQ(errorNumber([&] { database.execute(sql); }), Err::CannotExecuteSelect) << sql;
}

TEST_F(SqlFile, NamesThatAreNoTable)
{
    const char *const cases[] = {
        "SELECT * FROM Nowhere",
        "SELECT People.name FROM People INNER JOIN Nowhere ON People.id = Nowhere.id",
        "INSERT INTO Nowhere (a) VALUES (1)",
        "UPDATE Nowhere SET a = 1",
        "DELETE FROM Nowhere",
        "Nowhere",
        "[No where]",
    };
    for (const char *sql : cases) {
        SCOPED_TRACE(sql);
        const bool action = QString(sql).startsWith("INSERT") || QString(sql).startsWith("UPDATE") ||
                            QString(sql).startsWith("DELETE");
        const int error = action ? errorNumber([&] { database.execute(sql); })
                                 : errorNumber([&] { database.openRecordset(sql); });
        EXPECT_EQ(error, Err::TableNotFound);
    }
}

TEST_F(SqlFile, MalformedTextsRaiseEngineErrorsAndChangeNothing)
{
    const QString before = contentsOnDisk();
    const char *const cases[] = {
        "SELECT * FROM [People",
        "SELECT * FROM People WHERE name = 'Ann",
        "INSERT INTO People (name) VALUES (\"Eve)",
        "UPDATE People SET born = #1/2/2000 WHERE id = 1",
        "UPDATE People SET born = #13/45/2000# WHERE id = 1",
        "UPDATE People SET born = ## WHERE id = 1",
        "garbage",
        "",
        "   ",
        ";",
        "SELECT",
        "SELECT * FROM",
        "DROP TABLE",
        "CREATE TABLE",
        "CREATE TABLE X (a TEXT(",
        "UPDATE People SET",
        "DELETE",
        "INSERT INTO People (name) VALUES ('a'); DELETE FROM People",
        "DELETE FROM People WHERE id = 1; ",
        "DELETE FROM People WHERE name = ?",
        "DELETE FROM People WHERE name = :who",
        "DELETE FROM People WHERE name = @who",
        "DELETE FROM People /* comment */ WHERE id = 1",
        "UPDATE People SET name = 'x' WHERE id = 1)",
        "SELECT * FROM People WHERE (name = 'Ann'",
    };
    for (const char *sql : cases) {
        SCOPED_TRACE(sql);
        for (bool asRecordset : {false, true}) {
            int error = 0;
            try {
                if (asRecordset)
                    database.openRecordset(sql);
                else
                    database.execute(sql);
            } catch (const EngineError &e) {
                error = e.number();
                EXPECT_FALSE(e.description().isEmpty());
            }
            if (QString(sql) == "DELETE FROM People WHERE id = 1; " && !asRecordset) {
                EXPECT_EQ(error, 0); // one statement with a closing semicolon is fine
                database.execute("INSERT INTO People (id, name) VALUES (1, 'carl')");
                continue;
            }
            EXPECT_TRUE(error == Err::SyntaxInExpression || error == Err::InvalidStatement ||
                        error == Err::TableNotFound || error == Err::SyntaxInFrom)
                << "error " << error;
        }
        EXPECT_EQ(contentsOnDisk(), before);
    }
}

TEST_F(SqlFile, CatalogueTablesAreNotWrittenBySql)
{
    const char *const cases[] = {
        "DELETE FROM PSysTables",
        "UPDATE PSysFields SET size = 1",
        "INSERT INTO PSysQueries (name, sql, type) VALUES ('q', 'SELECT 1', 0)",
    };
    for (const char *sql : cases) {
        SCOPED_TRACE(sql);
        EXPECT_EQ(errorNumber([&] { database.execute(sql); }), Err::ReadOnly);
    }
    database.close();
    Database reopened = Engine::instance().defaultWorkspace().openDatabase(path);
    EXPECT_EQ(reopened.tableDefs()["People"].fields()["name"].size(), 30);
    EXPECT_EQ(reopened.queryDefs().count(), 0);
}

TEST_F(SqlFile, ActionQueriesAreAllOrNothing)
{
    database.execute("CREATE TABLE Codes (a LONG, code TEXT(5) CONSTRAINT UniqueCode UNIQUE)");
    for (int i = 1; i <= 3; ++i)
        database.execute(QStringLiteral("INSERT INTO Codes (a, code) VALUES (%1, 'x%1')").arg(i));
    // The first row takes the new code; the second collides with it.
    EXPECT_EQ(errorNumber([&] { database.execute("UPDATE Codes SET code = 'same'"); }), Err::DuplicateKey);
    RawSqlite side(path);
    EXPECT_EQ(side.scalar("SELECT group_concat(code, ',') FROM Codes"), QVariant("x1,x2,x3"));
    EXPECT_EQ(errorNumber([&] { database.execute("INSERT INTO Codes (a, code) SELECT a, 'dup' FROM Codes"); }),
              Err::DuplicateKey);
    EXPECT_EQ(side.scalar("SELECT count(*) FROM Codes"), QVariant(qint64(3)));
}

TEST_F(SqlFile, TextComparesWithoutCase)
{
    EXPECT_EQ(column("SELECT name FROM People WHERE name = 'ANN'"), QStringList("Ann"));
    EXPECT_EQ(column("SELECT name FROM People WHERE name IN ('BOB', 'dora') ORDER BY name"),
              QStringList({"bob", "Dora"}));
    EXPECT_EQ(column("SELECT name FROM People WHERE name > 'B' ORDER BY name"), QStringList({"bob", "carl", "Dora"}));
    EXPECT_EQ(column("SELECT name FROM People ORDER BY name"), QStringList({"Ann", "bob", "carl", "Dora"}));
    EXPECT_EQ(column("SELECT name FROM People ORDER BY name DESC"), QStringList({"Dora", "carl", "bob", "Ann"}));
    EXPECT_EQ(column("People", "name").size(), 4);
    EXPECT_EQ(database.execute("UPDATE People SET active = True WHERE name = 'CARL'"), 1);
}
