// The dialect's remaining statements on a small file: column names of joined tables, TOP with ties,
// DISTINCTROW, crosstabs, parameters, ALTER COLUMN, REFERENCES and the classic errors of bad statements.
#include "testutil.h"

#include <parameters.h>
#include <tabledef.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStringList>

using namespace db;

namespace {

using Rows = QList<QStringList>;

// Fixture for the statement tests; GoogleTest builds a new instance per test, so each test starts
// from the same freshly created file and the same rows, whatever earlier tests changed.
class DialectStatements : public ::testing::Test
{
protected:
    // Builds the three tables the tests read: Cust has two customers named Ann (cid 1 and 5), Ord
    // has order 4 whose ac '999' differs from its customer's '217', and Score has two rows tied at
    // 9 points, which the TOP, DISTINCTROW and join-name tests rely on.
    void SetUp() override
    {
        // The file lives in the fixture's temporary folder, and the command-line test later opens
        // it again by the same path.
        database = Engine::instance().defaultWorkspace().createDatabase(tmp.path("stmts.mdb"));
        // Run in order: each INSERT needs its CREATE TABLE to have run first.
        for (const char *sql : {
                 "CREATE TABLE Cust (cid LONG CONSTRAINT PK PRIMARY KEY, name TEXT(20), ac TEXT(3))",
                 "INSERT INTO Cust VALUES (1, 'Ann', '217')",
                 "INSERT INTO Cust VALUES (2, 'Bob', '312')",
                 "INSERT INTO Cust VALUES (3, 'Cy', '217')",
                 "INSERT INTO Cust VALUES (4, 'Dee', '309')",
                 "INSERT INTO Cust VALUES (5, 'Ann', '217')",
                 "CREATE TABLE Ord (oid LONG, cid LONG, ac TEXT(3), amount LONG, yr LONG)",
                 "INSERT INTO Ord VALUES (1, 1, '217', 10, 2001)",
                 "INSERT INTO Ord VALUES (2, 1, '217', 20, 2002)",
                 "INSERT INTO Ord VALUES (3, 2, '312', 5, 2001)",
                 "INSERT INTO Ord VALUES (4, 3, '999', 7, 2002)",
                 "INSERT INTO Ord VALUES (5, 3, '217', 7, 2002)",
                 "INSERT INTO Ord VALUES (6, 5, '217', 1, 2003)",
                 "CREATE TABLE Score (name TEXT(10), pts LONG)",
                 "INSERT INTO Score VALUES ('a', 10)",
                 "INSERT INTO Score VALUES ('b', 9)",
                 "INSERT INTO Score VALUES ('c', 9)",
                 "INSERT INTO Score VALUES ('d', 8)",
                 "INSERT INTO Score VALUES ('e', 7)",
             })
            database.execute(QString::fromLatin1(sql));
    }

    // Every row as text, "NULL" for Null.
    Rows rows(const QString &sql, RecordsetType type = RecordsetType::Snapshot) { return textRows(database, sql, type); }

    // Opens the statement, or a saved query named in place of one, as a snapshot and returns its
    // column names in field order, so tests see exactly what the engine named each column.
    QStringList names(const QString &sql)
    {
        QStringList out;
        Recordset rs = database.openRecordset(sql, RecordsetType::Snapshot);
        for (int i = 0; i < rs.fieldCount(); ++i)
            out << rs.column(i).name;
        return out;
    }

    // First column of every row in result order; it goes through rows(), so Null shows as "NULL".
    QStringList column(const QString &sql)
    {
        QStringList out;
        for (const QStringList &row : rows(sql))
            out << row.first();
        return out;
    }

    // Field names of a stored table in definition order, read from the table definition rather
    // than from a query.
    QStringList fieldNames(const QString &table)
    {
        QStringList out;
        for (const Field &f : database.tableDefs().item(table).fields().items())
            out << f.name();
        return out;
    }

    // Declared before the database, so it is destroyed after it and the folder outlives the open
    // file.
    TempFolder tmp;
    Database database;
};

// ---- column names of joined tables --------------------------------------------------------------

TEST_F(DialectStatements, ClashingColumnsAreNamedAfterTheirSource)
{
    // Each case pairs a statement with the column names it must give, in order.
    const struct {
        const char *sql;
        QStringList names;
    } cases[] = {
        {"SELECT [Cust].*, [Ord].* FROM Cust INNER JOIN Ord ON Cust.cid = Ord.cid",
         {"Cust.cid", "name", "Cust.ac", "oid", "Ord.cid", "Ord.ac", "amount", "yr"}},
        {"SELECT * FROM Cust INNER JOIN Ord ON Cust.cid = Ord.cid",
         {"Cust.cid", "name", "Cust.ac", "oid", "Ord.cid", "Ord.ac", "amount", "yr"}},
        {"SELECT Cust.ac, Ord.ac FROM Cust INNER JOIN Ord ON Cust.cid = Ord.cid", {"Cust.ac", "Ord.ac"}},
        {"SELECT c.*, o.ac FROM Cust AS c INNER JOIN Ord AS o ON c.cid = o.cid", {"cid", "name", "c.ac", "o.ac"}},
        // Only clashing names are qualified; an alias is kept as given.
        {"SELECT Cust.name, Ord.amount FROM Cust INNER JOIN Ord ON Cust.cid = Ord.cid", {"name", "amount"}},
        {"SELECT Cust.ac, Ord.ac AS oac FROM Cust INNER JOIN Ord ON Cust.cid = Ord.cid", {"ac", "oac"}},
        {"SELECT Cust.* FROM Cust INNER JOIN Ord ON Cust.cid = Ord.cid", {"cid", "name", "ac"}},
    };
    // SCOPED_TRACE puts the failing statement in the message, since all cases share one EXPECT.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.sql);
        EXPECT_EQ(names(QString::fromLatin1(c.sql)), c.names);
    }
    // Order 4 is the only joined row whose two ac values differ ('217' from Cust, '999' from Ord),
    // so swapped or merged columns would show here.
    EXPECT_EQ(rows("SELECT Cust.ac, Ord.ac FROM Cust INNER JOIN Ord ON Cust.cid = Ord.cid WHERE oid = 4"),
              Rows({{"217", "999"}}));
    // A dynaset keyed by the rows of both tables names them alike.
    Recordset keyed = database.openRecordset("SELECT Cust.*, Ord.* FROM Cust INNER JOIN Ord ON Cust.cid = Ord.cid "
                                             "WHERE oid = 4", RecordsetType::Dynaset);
    // The qualified names work as field names of an updatable recordset, not only as snapshot
    // headers.
    EXPECT_EQ(keyed.value("Cust.ac").toString(), "217");
    EXPECT_EQ(keyed.value("Ord.ac").toString(), "999");
    // Order 4 belongs to customer 3, so Ord.cid is 3.
    EXPECT_EQ(keyed.value("Ord.cid").toInt(), 3);
}

TEST_F(DialectStatements, SelectIntoKeepsBothClashingColumns)
{
    // Every Ord cid (1, 1, 2, 3, 3, 5) exists in Cust, so the inner join and the new table have 6
    // rows.
    EXPECT_EQ(database.execute("SELECT [Cust].*, [Ord].* INTO Joined FROM Cust INNER JOIN Ord ON Cust.cid = Ord.cid"), 6);
    EXPECT_EQ(fieldNames("Joined"), QStringList({"Cust.cid", "name", "Cust.ac", "oid", "Ord.cid", "Ord.ac", "amount", "yr"}));
    // Brackets let a name that contains a dot address the stored column as one name rather than as
    // table.column.
    EXPECT_EQ(rows("SELECT [Cust.ac], [Ord.ac], name FROM Joined WHERE oid = 4"), Rows({{"217", "999", "Cy"}}));
    // A name with a dot is still refused where a field is defined by hand.
    EXPECT_EQ(errorNumber([&] { database.execute("CREATE TABLE Dotted ([a.b] TEXT(5))"); }), Err::InvalidName);
}

TEST_F(DialectStatements, SavedJoinGivesQualifiedNamesToItsUsers)
{
    // The saved join is read below as if it were a table.
    database.createQueryDef("CustOrders", "SELECT Cust.*, Ord.* FROM Cust INNER JOIN Ord ON Cust.cid = Ord.cid");
    EXPECT_EQ(rows("SELECT [Ord.ac] FROM CustOrders WHERE oid = 4"), Rows({{"999"}}));
    // Only the first three names are checked: Cust's columns with the clashing ones qualified.
    EXPECT_EQ(names("CustOrders").mid(0, 3), QStringList({"Cust.cid", "name", "Cust.ac"}));
}

// ---- TOP with ties, DISTINCTROW -----------------------------------------------------------------

TEST_F(DialectStatements, TopKeepsRowsThatTieWithTheLast)
{
    // Score's points are 10, 9, 9, 8, 7. TOP 2 DESC gives a and b, and c joins because it ties b
    // at 9. TOP 40 PERCENT of 5 rows is 2 rows, also widened to 3. TOP 20 PERCENT is 1 row. The
    // last two group Ord by ac: 217 has 4 orders and 312 and 999 one each, so the tie-breaker ac
    // stops 999 from joining.
    const struct {
        const char *sql;
        QStringList first;
    } cases[] = {
        {"SELECT TOP 2 name FROM Score ORDER BY pts DESC", {"a", "b", "c"}},
        {"SELECT TOP 3 name FROM Score ORDER BY pts DESC", {"a", "b", "c"}},
        {"SELECT TOP 4 name FROM Score ORDER BY pts DESC", {"a", "b", "c", "d"}},
        {"SELECT TOP 1 name FROM Score ORDER BY pts", {"e"}},
        {"SELECT TOP 2 pts FROM Score ORDER BY 1 DESC", {"10", "9", "9"}},
        {"SELECT TOP 2 * FROM Score ORDER BY pts DESC", {"a", "b", "c"}},
        {"SELECT TOP 2 * FROM Score ORDER BY 2 DESC", {"a", "b", "c"}},
        {"SELECT TOP 2 name FROM (SELECT TOP 4 * FROM Score ORDER BY pts) ORDER BY pts DESC, name", {"b", "c"}},
        {"SELECT TOP 2 name, pts * 2 AS dbl FROM Score ORDER BY dbl DESC", {"a", "b", "c"}},
        {"SELECT DISTINCT TOP 2 pts FROM Score ORDER BY pts DESC", {"10", "9"}},
        {"SELECT TOP 40 PERCENT name FROM Score ORDER BY pts DESC", {"a", "b", "c"}},
        {"SELECT TOP 20 PERCENT name FROM Score ORDER BY pts DESC", {"a"}},
        {"SELECT TOP 1 ac FROM Ord GROUP BY ac ORDER BY Count(*) DESC", {"217"}},
        {"SELECT TOP 2 ac FROM Ord GROUP BY ac ORDER BY Count(*) DESC, ac", {"217", "312"}},
    };
    // Same trace pattern as the join-name test; only the first column is compared.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.sql);
        EXPECT_EQ(column(QString::fromLatin1(c.sql)), c.first);
    }
    // Without the ac tie-breaker, 312 and 999 both tie the second place with a count of 1, so
    // three rows come back. Their order is not fixed, so only 217 is checked first and the rest
    // are sorted.
    QStringList tied = column("SELECT TOP 2 ac FROM Ord GROUP BY ac ORDER BY Count(*) DESC");
    ASSERT_EQ(tied.size(), 3);
    EXPECT_EQ(tied.takeFirst(), "217");
    tied.sort();
    EXPECT_EQ(tied, QStringList({"312", "999"}));
    // Without ORDER BY there is nothing to tie on.
    EXPECT_EQ(rows("SELECT TOP 2 name FROM Score").size(), 2);
}

// The join has 6 rows: customer 1 twice, 2 once, 3 twice and 5 once.
TEST_F(DialectStatements, DistinctRowGivesEachRowOfTheNamedTableOnce)
{
    // Shared tail; every query below prefixes its own select list.
    const QString join = QStringLiteral(" FROM Cust INNER JOIN Ord ON Cust.cid = Ord.cid ORDER BY Cust.name, Cust.cid");
    // DISTINCTROW keeps one row per Cust row, so both Anns stay (cid 1 and cid 5) while Cy's two
    // orders collapse.
    EXPECT_EQ(column("SELECT DISTINCTROW Cust.name" + join), QStringList({"Ann", "Ann", "Bob", "Cy"}));
    // DISTINCT compares values, so the two Anns merge into one.
    EXPECT_EQ(column("SELECT DISTINCT Cust.name" + join), QStringList({"Ann", "Bob", "Cy"}));
    // Plain SELECT keeps all 6 joined rows.
    EXPECT_EQ(column("SELECT Cust.name" + join).size(), 6);
    // Fields of both tables: every joined row is a row of its own.
    EXPECT_EQ(rows("SELECT DISTINCTROW Cust.name, Ord.oid" + join).size(), 6);
    // On a single table every row is already distinct, so all 5 come back, both Anns included.
    EXPECT_EQ(rows("SELECT DISTINCTROW name FROM Cust").size(), 5);
    // Orders from 2002 are 2 (customer 1), 4 and 5 (both customer 3), so only 2 customers remain.
    EXPECT_EQ(rows("SELECT DISTINCTROW Cust.* FROM Cust INNER JOIN Ord ON Cust.cid = Ord.cid WHERE Ord.yr = 2002").size(), 2);
}

// ---- crosstabs ----------------------------------------------------------------------------------

TEST_F(DialectStatements, CrosstabGivesOneColumnPerPivotValue)
{
    // Each case lists the expected column names and rows; a cell with no source row is Null. In
    // the first case customer 3 has two 2002 orders of 7, so the cell sums to 14.
    const struct {
        const char *sql;
        QStringList names;
        Rows rows;
    } cases[] = {
        {"TRANSFORM Sum(amount) SELECT cid FROM Ord GROUP BY cid ORDER BY cid PIVOT yr",
         {"cid", "2001", "2002", "2003"},
         {{"1", "10", "20", "NULL"}, {"2", "5", "NULL", "NULL"}, {"3", "NULL", "14", "NULL"}, {"5", "NULL", "NULL", "1"}}},
        {"TRANSFORM Sum(amount) SELECT cid FROM Ord GROUP BY cid ORDER BY cid PIVOT yr IN (2002, 2001)",
         {"cid", "2002", "2001"},
         {{"1", "20", "10"}, {"2", "NULL", "5"}, {"3", "14", "NULL"}, {"5", "NULL", "NULL"}}},
        {"TRANSFORM Count(*) SELECT yr FROM Ord GROUP BY yr ORDER BY yr PIVOT ac",
         {"yr", "217", "312", "999"},
         {{"2001", "1", "1", "NULL"}, {"2002", "2", "NULL", "1"}, {"2003", "1", "NULL", "NULL"}}},
        {"TRANSFORM Sum(amount) SELECT ac, Sum(amount) AS Total FROM Ord WHERE yr > 2001 GROUP BY ac ORDER BY ac PIVOT yr",
         {"ac", "Total", "2002", "2003"},
         {{"217", "28", "27", "1"}, {"999", "7", "7", "NULL"}}},
        {"TRANSFORM Sum(amount) AS Total SELECT cid FROM Ord GROUP BY cid ORDER BY cid PIVOT 'Y' & yr IN ('Y2001')",
         {"cid", "Y2001"},
         {{"1", "10"}, {"2", "5"}, {"3", "NULL"}, {"5", "NULL"}}},
        {"TRANSFORM Max(Cust.name) SELECT Ord.yr FROM Cust INNER JOIN Ord ON Cust.cid = Ord.cid GROUP BY Ord.yr ORDER BY Ord.yr "
         "PIVOT Ord.ac IN ('217', '999')",
         {"yr", "217", "999"},
         {{"2001", "Ann", "NULL"}, {"2002", "Cy", "Cy"}, {"2003", "Ann", "NULL"}}},
    };
    // Each statement runs twice: once for its names, once for its rows.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.sql);
        EXPECT_EQ(names(QString::fromLatin1(c.sql)), c.names);
        EXPECT_EQ(rows(QString::fromLatin1(c.sql)), c.rows);
    }
}

TEST_F(DialectStatements, SavedCrosstabRunsAndServesAsTable)
{
    // No ORDER BY here, so only the row count and single cells are checked, never row order.
    QueryDef q = database.createQueryDef("ByYear", "TRANSFORM Sum(amount) SELECT cid FROM Ord GROUP BY cid PIVOT yr");
    EXPECT_EQ(q.type(), QueryType::Crosstab);
    Recordset rs = q.openRecordset(RecordsetType::Snapshot);
    // One row-heading column plus the three distinct years 2001, 2002 and 2003.
    EXPECT_EQ(rs.fieldCount(), 4);
    EXPECT_EQ(rows("SELECT [2002] FROM ByYear WHERE cid = 3"), Rows({{"14"}}));
    // One row per distinct cid (1, 2, 3, 5), so 4 rows are copied.
    EXPECT_EQ(database.execute("SELECT * INTO YearTable FROM ByYear"), 4);
    // The pivot values become field names of the new table as given, digits included.
    EXPECT_EQ(fieldNames("YearTable"), QStringList({"cid", "2001", "2002", "2003"}));
}

// 1001 distinct pivot values plus the row heading make 1002 columns, which is refused. After one
// value is deleted, 1001 columns pass.
TEST_F(DialectStatements, CrosstabWithTooManyPivotValuesIsRefused)
{
    database.execute("CREATE TABLE Many (v LONG, n LONG)");
    // Rows are added through a recordset. It is closed before the crosstabs run.
    Recordset rs = database.openRecordset("Many");
    for (int i = 0; i < 1001; ++i) {
        rs.addNew();
        rs.setValue("v", i);
        rs.setValue("n", 1);
        rs.update();
    }
    rs.close();
    // Grouping on the constant 1 gives a single row, so only the column count matters.
    const QString crosstab = QStringLiteral("TRANSFORM Sum(n) SELECT 1 AS one FROM Many GROUP BY 1 PIVOT v");
    EXPECT_EQ(errorNumber([&] { rows(crosstab); }), Err::TooManyFields);
    EXPECT_EQ(errorNumber([&] { database.execute("TRANSFORM Sum(n) SELECT n INTO Wide FROM Many GROUP BY n PIVOT v"); }),
              Err::TooManyFields);
    // A refused SELECT INTO leaves no partly made table.
    EXPECT_FALSE(database.tableDefs().contains("Wide"));
    // One value fewer is within the cap.
    database.execute("DELETE FROM Many WHERE v = 0");
    EXPECT_EQ(names(crosstab).size(), 1001);
}

// ---- parameters ---------------------------------------------------------------------------------

// Answers from a table of names; records what was asked.
struct Answers {
    // Answers looked up by parameter name; a name with no entry is left unanswered.
    QHash<QString, QString> values;
    // Every request in the order it came, answered or not, so tests can check how often and in
    // what order the engine asked.
    QList<ParameterRequest> asked;
    // The returned function captures this, so the Answers object must outlive any use of it. The
    // tests declare it before the prompt in the same scope.
    ParameterProvider provider()
    {
        return [this](const ParameterRequest &r) -> std::optional<QString> {
            asked << r;
            const auto it = values.constFind(r.name);
            if (it == values.constEnd())
                return std::nullopt;
            return *it;
        };
    }
};

// Answers stay in scope for the whole test; later steps add entries to the same table and the
// prompt sees them.
TEST_F(DialectStatements, ParametersAreAskedOnceEachAndUsedAsTypedValues)
{
    Answers answers;
    answers.values = {{"Which code", "217"}, {"Least", "10"}, {"Area code?", "999"}, {"Unused", "x"}};
    const ParameterPrompt prompt(answers.provider());
    // Code 217 matches customers 1, 3 and 5, so the names are Ann, Cy, Ann in cid order.
    EXPECT_EQ(column("PARAMETERS [Which code] Text ( 3 ); SELECT name FROM Cust WHERE ac = [Which code] ORDER BY cid"),
              QStringList({"Ann", "Cy", "Ann"}));
    // "10" is used as a Long: amounts of at least 10 are orders 1 (10) and 2 (20).
    EXPECT_EQ(column("PARAMETERS [Least] Long; SELECT oid FROM Ord WHERE amount >= [Least] ORDER BY oid"),
              QStringList({"1", "2"}));
    // An undeclared parameter used twice takes one answer. ac = '999' matches order 4, and no cid
    // is 999.
    EXPECT_EQ(column("SELECT oid FROM Ord WHERE ac = [Area code?] OR cid = [Area code?]"), QStringList({"4"}));
    answers.values.insert("Since", "1/2/2003");
    database.execute("CREATE TABLE Visit (vid LONG, at DATETIME)");
    database.execute("INSERT INTO Visit VALUES (1, #1/1/2003#)");
    database.execute("INSERT INTO Visit VALUES (2, #1/2/2003#)");
    // The answer is read as a date, so only the visit on the second date qualifies.
    EXPECT_EQ(column("PARAMETERS Since DateTime; SELECT vid FROM Visit WHERE at >= Since"), QStringList({"2"}));
    answers.asked.clear();
    // Least is 10, so the test is amount > 15, which only order 2 (20) passes.
    EXPECT_EQ(column("PARAMETERS [Unused] Text, [Least] Long; SELECT oid FROM Ord WHERE amount > [Least] + 5"),
              QStringList({"2"}));
    // Unused is asked although the statement never uses it, and it is asked first because it is
    // declared first.
    ASSERT_EQ(answers.asked.size(), 2); // declared ones in their order, used or not
    EXPECT_EQ(answers.asked[0].name, "Unused");
    EXPECT_EQ(answers.asked[1].name, "Least");
    EXPECT_TRUE(answers.asked[1].declared);
    EXPECT_EQ(answers.asked[1].type, FieldType::Long);

    // A control of another program's form is a parameter of that whole name, declared or not.
    answers.values.insert("Forms!Order Dialog!Least", "20");
    // The whole bang-joined path is one parameter whose answer is "20", so only order 2 qualifies.
    EXPECT_EQ(column("PARAMETERS [Forms]![Order Dialog]![Least] Long; SELECT oid FROM Ord "
                     "WHERE amount >= [Forms]![Order Dialog]![Least]"),
              QStringList({"2"}));
    // Ord!cid is a field of Ord, not a parameter; only the Forms path is asked for.
    EXPECT_EQ(column("SELECT oid FROM Ord WHERE amount >= [Forms]![Order Dialog]![Least] AND Ord!cid = 1"),
              QStringList({"2"}));

    // A saved parameter query that changes rows.
    QueryDef q = database.createQueryDef("Raise", "PARAMETERS [Least] Long; UPDATE Ord SET amount = amount + 1 WHERE amount >= [Least]");
    // The PARAMETERS clause does not hide the statement kind from type().
    EXPECT_EQ(q.type(), QueryType::Update);
    // Least still answers 10, so orders 1 and 2 are raised by one.
    EXPECT_EQ(q.execute(), 2);
    EXPECT_EQ(column("SELECT amount FROM Ord WHERE oid <= 2 ORDER BY oid"), QStringList({"11", "21"}));
}

// The prompts live only in the inner block; after it closes, the engine has nobody to ask.
TEST_F(DialectStatements, ParameterWithoutAnswerCancelsAndChangesNothing)
{
    {
        // No entries, so every request goes unanswered.
        Answers none;
        const ParameterPrompt prompt(none.provider());
        // An unanswered parameter cancels the statement.
        EXPECT_EQ(errorNumber([&] { database.execute("DELETE FROM Ord WHERE ac = [Code]"); }), Err::OperationCanceled);
        EXPECT_EQ(errorNumber([&] { database.execute("PARAMETERS [Code] Text; SELECT * INTO Kept FROM Ord WHERE ac = [Code]"); }),
                  Err::OperationCanceled);
        // "ten" cannot be read as a Long.
        Answers bad;
        bad.values = {{"Least", "ten"}};
        // Declared after the first prompt in the same scope; the test expects this one to answer
        // the DELETE below.
        const ParameterPrompt typed(bad.provider());
        EXPECT_EQ(errorNumber([&] { database.execute("PARAMETERS [Least] Long; DELETE FROM Ord WHERE amount > [Least]"); }),
                  Err::TypeMismatch);
    }
    // Neither canceled DELETE removed any of the 6 orders.
    EXPECT_EQ(rows("SELECT oid FROM Ord").size(), 6);
    // The canceled SELECT INTO left no table.
    EXPECT_FALSE(database.tableDefs().contains("Kept"));
    // With nobody to ask the classic error stands.
    EXPECT_EQ(errorNumber([&] { rows("PARAMETERS [a] Text, [b] Long; SELECT * FROM Ord"); }), Err::ParametersExpected);
    // An unknown field name is taken as one unanswered parameter; the message gives the count.
    try {
        rows("SELECT nofield FROM Ord");
        ADD_FAILURE();
    } catch (const EngineError &e) {
        EXPECT_EQ(e.description(), "Too few parameters. Expected 1.");
    }
}

// Closes the database first so the separate program can open the same file.
TEST_F(DialectStatements, CommandLineNamesTheMissingParameter)
{
    database.close();
    QProcess tool;
    // Runs the program named by the build's PROSPECTRA_SQL macro on the file and one statement,
    // with no one to answer the parameter.
    tool.start(QStringLiteral(PROSPECTRA_SQL),
               {tmp.path("stmts.mdb"), "PARAMETERS [Which code] Text; SELECT name FROM Cust WHERE ac = [Which code]"});
    // Waits up to 60 seconds for the program to end.
    ASSERT_TRUE(tool.waitForFinished(60000));
    EXPECT_EQ(tool.exitCode(), 1);
    const QString error = QString::fromUtf8(tool.readAllStandardError());
    // The standard error must start with the number prefix and name the parameter in quotes.
    EXPECT_TRUE(error.startsWith("Error 3061:")) << error.toStdString();
    EXPECT_TRUE(error.contains("'Which code'")) << error.toStdString();
}

// ---- definitions --------------------------------------------------------------------------------

TEST_F(DialectStatements, AlterColumnChangesTypeAndKeepsValues)
{
    // The text codes convert to numbers, so customer 1's '217' becomes 217.
    database.execute("ALTER TABLE Cust ALTER COLUMN ac LONG");
    EXPECT_EQ(database.tableDefs().item("Cust").fields().item("ac").type(), FieldType::Long);
    // Arithmetic now works on the column: 217 + 1 = 218.
    EXPECT_EQ(column("SELECT ac + 1 FROM Cust WHERE cid = 1"), QStringList({"218"}));
    // Every Score row has a name, so the new required rule can be applied to the existing rows.
    database.execute("ALTER TABLE Score ALTER COLUMN name TEXT(50) NOT NULL");
    const Field name = database.tableDefs().item("Score").fields().item("name");
    EXPECT_EQ(name.size(), 50);
    EXPECT_TRUE(name.required());
    // Values survive the rebuild: 'a' still sorts first by points.
    EXPECT_EQ(column("SELECT name FROM Score ORDER BY pts DESC, name").first(), "a");

    // What does not fit is refused and the table stays as it was.
    EXPECT_EQ(errorNumber([&] { database.execute("ALTER TABLE Cust ALTER COLUMN name TEXT(2)"); }), Err::FieldTooSmall);
    // Names such as 'Ann' are not numbers.
    EXPECT_EQ(errorNumber([&] { database.execute("ALTER TABLE Cust ALTER COLUMN name LONG"); }), Err::ConversionError);
    // Codes such as '217' cannot become dates.
    EXPECT_EQ(errorNumber([&] { database.execute("ALTER TABLE Cust ALTER COLUMN ac DATETIME"); }), Err::ConversionError);
    // The refused changes left the column at its original size of 20.
    EXPECT_EQ(database.tableDefs().item("Cust").fields().item("name").size(), 20);
    EXPECT_EQ(column("SELECT name FROM Cust ORDER BY cid"), QStringList({"Ann", "Bob", "Cy", "Dee", "Ann"}));
    // A column that does not exist gives item-not-found.
    EXPECT_EQ(errorNumber([&] { database.execute("ALTER TABLE Cust ALTER COLUMN nofield LONG"); }), Err::ItemNotFound);
}

// table() is the referenced table, foreignTable() the one that holds the reference.
TEST_F(DialectStatements, ReferencesMakesARelation)
{
    database.execute("CREATE TABLE Pay (pid LONG PRIMARY KEY, cid LONG REFERENCES Cust (cid), amount LONG)");
    const QList<Relation> relations = database.relations().items();
    ASSERT_EQ(relations.size(), 1);
    EXPECT_EQ(relations[0].table(), "Cust");
    EXPECT_EQ(relations[0].foreignTable(), "Pay");
    ASSERT_EQ(relations[0].fields().size(), 1);
    EXPECT_EQ(relations[0].fields()[0].name, "cid");
    EXPECT_EQ(relations[0].fields()[0].foreignName, "cid");
    database.execute("INSERT INTO Pay VALUES (1, 1, 5)");
    // No customer 99 exists, so the insert needs a related record.
    EXPECT_EQ(errorNumber([&] { database.execute("INSERT INTO Pay VALUES (2, 99, 5)"); }), Err::RelatedRecordRequired);

    // A named constraint; the referenced table's primary key when no column is named.
    database.execute("DELETE FROM Ord WHERE cid = 5");
    // Without a column list, the reference goes to Cust's primary key, cid.
    database.execute("ALTER TABLE Ord ADD CONSTRAINT OrdCust FOREIGN KEY (cid) REFERENCES Cust");
    EXPECT_EQ(database.relations().item("OrdCust").table(), "Cust");
    // Customer 3 still has orders 4 and 5.
    EXPECT_EQ(errorNumber([&] { database.execute("DELETE FROM Cust WHERE cid = 3"); }), Err::RelatedRecordsExist);
    database.execute("ALTER TABLE Score ADD COLUMN cid LONG CONSTRAINT ScoreCust REFERENCES Cust (cid) ON DELETE CASCADE");
    // attributes() is a bit set, so only the cascade flag is masked and compared.
    EXPECT_EQ(database.relations().item("ScoreCust").attributes() & RelationAttr::DeleteCascade, RelationAttr::DeleteCascade);

    // A relation that cannot be made leaves no table behind.
    EXPECT_EQ(errorNumber([&] { database.execute("CREATE TABLE Bad (x LONG REFERENCES Nowhere (id))"); }), Err::TableNotFound);
    EXPECT_FALSE(database.tableDefs().contains("Bad"));
    // Score has no primary key for a bare REFERENCES to use.
    EXPECT_EQ(errorNumber([&] { database.execute("CREATE TABLE Bad2 (x LONG REFERENCES Score)"); }), // no primary key
              Err::InvalidFieldInIndex);
    EXPECT_EQ(errorNumber([&] { database.execute("CREATE TABLE Bad3 (x LONG REFERENCES Cust (nofield))"); }),
              Err::InvalidFieldInIndex);
    EXPECT_FALSE(database.tableDefs().contains("Bad3"));
    // A column used in a relation cannot change its type.
    EXPECT_EQ(errorNumber([&] { database.execute("ALTER TABLE Pay ALTER COLUMN cid DOUBLE"); }), Err::InRelationship);
    EXPECT_FALSE(database.tableDefs().contains("Bad2"));
}

// Checks that a column can be added as required to a table whose rows have no value for it.
TEST_F(DialectStatements, AddRequiredColumnToTableWithRows)
{
    // The five existing rows get Null in the new column, as the next check counts.
    database.execute("ALTER TABLE Score ADD COLUMN bonus LONG NOT NULL");
    EXPECT_TRUE(database.tableDefs().item("Score").fields().item("bonus").required());
    EXPECT_EQ(column("SELECT Count(*) FROM Score WHERE bonus IS NULL"), QStringList({"5"}));
    // Rows written from now on need the value, old rows changed included.
    EXPECT_EQ(errorNumber([&] { database.execute("INSERT INTO Score (name, pts) VALUES ('f', 1)"); }), Err::RequiredNull);
    // Updating an old row fails because its bonus is still Null.
    EXPECT_EQ(errorNumber([&] { database.execute("UPDATE Score SET pts = 11 WHERE name = 'a'"); }), Err::RequiredNull);
    // Setting bonus in the same update passes; one row changes.
    EXPECT_EQ(database.execute("UPDATE Score SET pts = 11, bonus = 1 WHERE name = 'a'"), 1);
    database.execute("INSERT INTO Score (name, pts, bonus) VALUES ('f', 1, 0)");
    // Another change that rebuilds the table keeps the rule while old rows still hold Null.
    database.execute("ALTER TABLE Score ALTER COLUMN name TEXT(40)");
    // Row b still holds Null in bonus, so updating it fails after the rebuild too.
    EXPECT_EQ(errorNumber([&] { database.execute("UPDATE Score SET pts = 1 WHERE name = 'b'"); }), Err::RequiredNull);
    // a got a bonus and f was inserted with 0, so b, c, d and e, 4 rows, still hold Null.
    EXPECT_EQ(column("SELECT Count(*) FROM Score WHERE bonus IS NULL"), QStringList({"4"}));

    // On an empty table, adding a required column leaves no rows holding Null.
    database.execute("CREATE TABLE Empty (x LONG)");
    database.execute("ALTER TABLE Empty ADD COLUMN y TEXT(5) NOT NULL");
    // Leaving y out of the insert gives a Null, which the rule refuses.
    EXPECT_EQ(errorNumber([&] { database.execute("INSERT INTO Empty (x) VALUES (1)"); }), Err::RequiredNull);
}

// ---- classic errors of bad statements -----------------------------------------------------------

TEST_F(DialectStatements, BadStatementsGiveTheClassicErrors)
{
    // The folder must exist so that only the file is missing.
    const QString folder = tmp.path("text");
    QDir().mkpath(folder);
    // Each case pairs a bad statement with the error number it must raise. The last two nest 5000
    // parentheses and must still be reported as a syntax error.
    const struct {
        QString sql;
        int number;
    } cases[] = {
        {"INSERT INTO Score (name, pts) VALUES ('z')", Err::QueryValuesMismatch},
        {"INSERT INTO Score VALUES ('z')", Err::QueryValuesMismatch},
        {"INSERT INTO Score (name) SELECT name, pts FROM Score", Err::QueryValuesMismatch},
        {"INSERT INTO Score (name, pts) SELECT name FROM Score", Err::QueryValuesMismatch},
        {QStringLiteral("SELECT * INTO Copied FROM [Text;database=%1].[missing.txt]").arg(folder), Err::ObjectNotFound},
        {"TRANSFORM Sum(amount) SELECT cid FROM Ord GROUP BY cid", Err::SelectPunctuation},
        {"PARAMETERS [a] Nonsense; DELETE FROM Ord", Err::InvalidFieldType},
        {"PARAMETERS [a] Text DELETE FROM Ord", Err::SyntaxInExpression},
        {"TRANSFORM Sum(amount) SELECT cid FROM Ord GROUP BY cid PIVOT " + QString(5000, '(') + "yr" + QString(5000, ')'),
         Err::SyntaxInExpression},
        {"TRANSFORM Sum(" + QString(5000, '(') + "amount" + QString(5000, ')') + ") SELECT cid FROM Ord GROUP BY cid PIVOT yr",
         Err::SyntaxInExpression},
    };
    // The trace keeps the first 120 characters, since the nested cases are over 10000 characters
    // long.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.sql.left(120).toStdString());
        EXPECT_EQ(errorNumber([&] { database.execute(c.sql); }), c.number);
    }
    // None of the failed INSERTs added rows to Score.
    EXPECT_EQ(rows("SELECT * FROM Score").size(), 5);
    // The failed SELECT INTO from the missing file left no table.
    EXPECT_FALSE(database.tableDefs().contains("Copied"));
    // A plain SELECT from the missing file gives the same error number and the full message naming
    // the file.
    try {
        rows(QStringLiteral("SELECT * FROM [Text;database=%1].[missing.txt]").arg(folder));
        ADD_FAILURE();
    } catch (const EngineError &e) {
        EXPECT_EQ(e.number(), Err::ObjectNotFound);
        EXPECT_EQ(e.description(), "The database engine could not find the object 'missing.txt'. Make sure the object "
                                   "exists and that you spell its name and the path name correctly.");
    }
}

} // namespace
