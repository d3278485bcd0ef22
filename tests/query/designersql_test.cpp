// The designer's SQL assembly: exact texts for the lists' states, each run through the engine on a real
// master database where it should run.
#include "phonebookfixture.h"

#include <designercommands.h>
#include <designersql.h>

#include <engineerror.h>

#include <gtest/gtest.h>

#include <initializer_list>

namespace {

using query::CheckedEntry;
using query::DesignerLists;

QList<CheckedEntry> ticked(std::initializer_list<const char *> texts)
{
    QList<CheckedEntry> entries;
    for (const char *text : texts)
        entries << CheckedEntry{QString::fromUtf8(text), true};
    return entries;
}

QList<CheckedEntry> unticked(std::initializer_list<const char *> texts)
{
    QList<CheckedEntry> entries = ticked(texts);
    for (CheckedEntry &entry : entries)
        entry.ticked = false;
    return entries;
}

QStringList sorts(std::initializer_list<const char *> texts)
{
    QStringList list;
    for (const char *text : texts)
        list << QString::fromUtf8(text);
    return list;
}

// Small tables beside the phonebook: A (k 1, 2, 3), B (k 1, 2), C (k 1, 3), D (k 3), and a table named k
// whose field is also k (k 1), so that "[k] " stands in ON conditions as a field.
class DesignerSqlFixture : public PhonebookFixture
{
public:
    DesignerSqlFixture()
    {
        execute({
            "CREATE TABLE A (k TEXT(10), x TEXT(10))",
            "CREATE TABLE B (k TEXT(10), y TEXT(10))",
            "CREATE TABLE C (k TEXT(10), z TEXT(10))",
            "CREATE TABLE D (k TEXT(10), d TEXT(10))",
            "CREATE TABLE k (k TEXT(10), w TEXT(10))",
            "INSERT INTO A (k, x) VALUES ('1', 'a1')",
            "INSERT INTO A (k, x) VALUES ('2', 'a2')",
            "INSERT INTO A (k, x) VALUES ('3', 'a3')",
            "INSERT INTO B (k, y) VALUES ('1', 'b1')",
            "INSERT INTO B (k, y) VALUES ('2', 'b2')",
            "INSERT INTO C (k, z) VALUES ('1', 'c1')",
            "INSERT INTO C (k, z) VALUES ('3', 'c3')",
            "INSERT INTO D (k, d) VALUES ('3', 'd3')",
            "INSERT INTO k (k, w) VALUES ('1', 'k1')",
        });
        open().createQueryDef(QStringLiteral("NJ listings"), QStringLiteral("SELECT * FROM phonebook WHERE s='NJ'"));
    }

    // The rows the text gives, counted to the last.
    qint64 rows(const QString &sql) const
    {
        db::Recordset records = open().openRecordset(sql, db::RecordsetType::Snapshot);
        qint64 count = 0;
        for (; !records.eof(); records.moveNext())
            ++count;
        return count;
    }
};

struct AssemblyCase {
    const char *what;
    DesignerLists lists;
    const char *sql;
    qint64 rows; // -1: a text the engine need not run
};

const char *const JoinAB = "[A] INNER JOIN [B] ON [A].[k] = [B].[k]";
const char *const PhonebookUsa = "[phonebook] INNER JOIN [USA] ON [phonebook].[z] = [USA].[zip]";

const AssemblyCase Cases[] = {
    {"nothing ticked", {}, ";", -1},
    {"unticked entries count nowhere",
     {unticked({"phonebook"}), unticked({"[phonebook].[ln]"}), unticked({PhonebookUsa}), {}, {}},
     ";",
     -1},
    {"one table and its field",
     {ticked({"phonebook"}), ticked({"[phonebook].[ln]"}), {}, {}, {}},
     "SELECT [phonebook].[ln] FROM [phonebook] ;",
     8},
    {"the table's star entry",
     {ticked({"USA"}), ticked({"[USA].*"}), {}, {}, {}},
     "SELECT [USA].* FROM [USA] ;",
     7},
    {"two tables without a relation: the later in front",
     {ticked({"A", "B"}), ticked({"[A].[x]", "[B].[y]"}), {}, {}, {}},
     "SELECT [A].[x], [B].[y] FROM [B] ,[A] ;",
     6},
    {"three tables, latest first",
     {ticked({"A", "B", "C"}), ticked({"[A].[x]"}), {}, {}, {}},
     "SELECT [A].[x] FROM [C] ,[B] ,[A] ;",
     12},
    {"a relation and both its tables: the join alone",
     {ticked({"A", "B"}), ticked({"[A].[x]"}), ticked({JoinAB}), {}, {}},
     "SELECT [A].[x] FROM ([A] INNER JOIN [B] ON [A].[k] = [B].[k]);",
     2},
    {"a plain table in front of a join",
     {ticked({"phonebook", "USA", "A"}), ticked({"[phonebook].[ln]"}), ticked({PhonebookUsa}), {}, {}},
     "SELECT [phonebook].[ln] FROM [A] ,([phonebook] INNER JOIN [USA] ON [phonebook].[z] = [USA].[zip]);",
     PhonebookFixture::JoinedRows * 3},
    {"two relations from A nest around the A of the first",
     {ticked({"A", "B", "C"}), ticked({"[A].[x]"}),
      ticked({"[A] LEFT JOIN [B] ON [A].[k] = [B].[k]", "[A] INNER JOIN [C] ON [A].[k] = [C].[k]"}), {}, {}},
     "SELECT [A].[x] FROM (([A] INNER JOIN [C] ON [A].[k] = [C].[k]) LEFT JOIN [B] ON [A].[k] = [B].[k]);",
     2},
    {"a relation from a table on the right of an earlier one replaces it where it stands",
     {ticked({"A", "B", "C"}), ticked({"[A].[x]"}),
      ticked({"[A] LEFT JOIN [B] ON [A].[k] = [B].[k]", "[B] INNER JOIN [C] ON [B].[k] = [C].[k]"}), {}, {}},
     "SELECT [A].[x] FROM ([A] LEFT JOIN ([B] INNER JOIN [C] ON [B].[k] = [C].[k]) ON [A].[k] = [B].[k]);",
     3},
    {"a second relation from a table not yet there stands beside the first",
     {{}, ticked({"[A].[x]"}), ticked({JoinAB, "[C] INNER JOIN [D] ON [C].[k] = [D].[k]"}), {}, {}},
     "SELECT [A].[x] FROM ([A] INNER JOIN [B] ON [A].[k] = [B].[k]), ([C] INNER JOIN [D] ON [C].[k] = [D].[k]);",
     2},
    {"a table named like a field of an ON condition is still listed",
     {ticked({"A", "B", "k"}), ticked({"[A].[x]", "[k].[w]"}), ticked({JoinAB}), {}, {}},
     "SELECT [A].[x], [k].[w] FROM [k] ,([A] INNER JOIN [B] ON [A].[k] = [B].[k]);",
     2},
    {"a relation from that table is not nested into the ON condition",
     {ticked({"A", "B", "k", "C"}), ticked({"[A].[x]"}), ticked({JoinAB, "[k] INNER JOIN [C] ON [k].[k] = [C].[k]"}),
      {}, {}},
     "SELECT [A].[x] FROM ([A] INNER JOIN [B] ON [A].[k] = [B].[k]), ([k] INNER JOIN [C] ON [k].[k] = [C].[k]);",
     2},
    {"a saved query used as a table",
     {ticked({"NJ listings"}), ticked({"[NJ listings].[ln]"}), {}, {}, {}},
     "SELECT [NJ listings].[ln] FROM [NJ listings] ;",
     5},
    {"a field a calculated column already names is left out",
     {ticked({"phonebook"}), ticked({"[phonebook].[ln]", "[phonebook].[c]"}), {},
      ticked({"[phonebook].[ln]+' '+[phonebook].[fn] AS [Name]"}), sorts({"NONE"})},
     "SELECT [phonebook].[ln]+' '+[phonebook].[fn] AS [Name], [phonebook].[c] FROM [phonebook] ;",
     8},
    {"calculated columns are joined by a bare comma",
     {ticked({"phonebook"}), {}, {}, ticked({"[phonebook].[ln] AS [L]", "[phonebook].[fn] AS [F]"}),
      sorts({"NONE", "NONE"})},
     "SELECT [phonebook].[ln] AS [L],[phonebook].[fn] AS [F] FROM [phonebook] ;",
     8},
    {"an unticked custom entry still sorts",
     {ticked({"phonebook"}), ticked({"[phonebook].[ln]"}), {}, unticked({"[phonebook].[ln] AS [L]"}),
      sorts({"[phonebook].[ln] ASC"})},
     "SELECT [phonebook].[ln] FROM [phonebook]  ORDER BY [phonebook].[ln] ASC;",
     8},
    {"a criterion: its left side as a column, its comparison in the WHERE",
     {ticked({"phonebook"}), ticked({"[phonebook].[ln]"}), {}, ticked({"WHERE [phonebook].[s]='NJ' AS [State]"}),
      sorts({"NONE"})},
     "SELECT [phonebook].[s] AS [State], [phonebook].[ln] FROM [phonebook]  WHERE (([phonebook].[s]='NJ'));",
     5},
    {"the blank before the operator stays in the column",
     {ticked({"phonebook"}), {}, {}, ticked({"WHERE [phonebook].[s] = 'NJ' AS [State]"}), sorts({"NONE"})},
     "SELECT [phonebook].[s]  AS [State] FROM [phonebook]  WHERE (([phonebook].[s] = 'NJ'));",
     5},
    {"two criteria and two sorts",
     {ticked({"phonebook"}), {}, {},
      ticked({"WHERE [phonebook].[s]='NJ' AS [State]", "WHERE [phonebook].[c]<>'Newark' AS [City]"}),
      sorts({"[phonebook].[s] ASC", "[phonebook].[c] DESC"})},
     "SELECT [phonebook].[s] AS [State], [phonebook].[c] AS [City] FROM [phonebook]  WHERE "
     "(([phonebook].[s]='NJ') AND ([phonebook].[c]<>'Newark')) ORDER BY [phonebook].[s] ASC, [phonebook].[c] DESC;",
     3},
    {"<= stops the column before its <",
     {ticked({"phonebook"}), {}, {}, ticked({"WHERE [phonebook].[z]<='07003' AS [Zip]"}), sorts({"NONE"})},
     "SELECT [phonebook].[z] AS [Zip] FROM [phonebook]  WHERE (([phonebook].[z]<='07003'));",
     3},
    {">= stops the column before its >",
     {ticked({"phonebook"}), {}, {}, ticked({"WHERE [phonebook].[z]>='19103' AS [Zip]"}), sorts({"NONE"})},
     "SELECT [phonebook].[z] AS [Zip] FROM [phonebook]  WHERE (([phonebook].[z]>='19103'));",
     2},
    {"LIKE: the column is the text before it",
     {ticked({"phonebook"}), {}, {}, ticked({"WHERE [phonebook].[c] LIKE 'New*' AS [City]"}), sorts({"NONE"})},
     "SELECT [phonebook].[c] AS [City] FROM [phonebook]  WHERE (([phonebook].[c] LIKE 'New*'));",
     3},
    {"operators and AS inside a literal do not count",
     {ticked({"phonebook"}), {}, {}, ticked({"WHERE [phonebook].[ln]<>'a=b AS [c' AS [L]"}), sorts({"NONE"})},
     "SELECT [phonebook].[ln] AS [L] FROM [phonebook]  WHERE (([phonebook].[ln]<>'a=b AS [c'));",
     8},
    {"a literal holding WHERE is no criterion",
     {ticked({"phonebook"}), ticked({"[phonebook].[ln]"}), {}, ticked({"'WHERE' AS [W]"}), sorts({"NONE"})},
     "SELECT 'WHERE' AS [W], [phonebook].[ln] FROM [phonebook] ;",
     8},
};

class DesignerSqlTest : public ::testing::TestWithParam<AssemblyCase>
{
protected:
    static void SetUpTestSuite() { fixture = new DesignerSqlFixture; }
    static void TearDownTestSuite()
    {
        delete fixture;
        fixture = nullptr;
    }
    static DesignerSqlFixture *fixture;
};

DesignerSqlFixture *DesignerSqlTest::fixture = nullptr;

TEST_P(DesignerSqlTest, AssemblesAndRuns)
{
    const AssemblyCase &c = GetParam();
    const QString sql = query::assembleDesignerSql(c.lists);
    EXPECT_EQ(sql.toStdString(), c.sql) << c.what;
    if (c.rows < 0)
        return;
    try {
        EXPECT_EQ(fixture->rows(sql), c.rows) << c.what;
    } catch (const db::EngineError &error) {
        ADD_FAILURE() << c.what << ": " << error.description().toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, DesignerSqlTest, ::testing::ValuesIn(Cases));

TEST(DesignerSqlOrder, FirstRowsFollowTheSortEntries)
{
    DesignerSqlFixture master;
    const DesignerLists lists{ticked({"phonebook"}), ticked({"[phonebook].[ln]"}), {},
                              unticked({"[phonebook].[ln] AS [L]"}), sorts({"[phonebook].[ln] DESC"})};
    EXPECT_EQ(master.column(query::assembleDesignerSql(lists)).first(), "Stone");
}

TEST(DesignerSqlBadInput, TwoJoinsNamingOneTableAreRefusedByTheEngine)
{
    DesignerSqlFixture master;
    const DesignerLists lists{{}, ticked({"[A].[x]"}), ticked({JoinAB, "[C] INNER JOIN [B] ON [C].[k] = [B].[k]"}), {}, {}};
    const QString sql = query::assembleDesignerSql(lists);
    EXPECT_EQ(sql, "SELECT [A].[x] FROM ([A] INNER JOIN [B] ON [A].[k] = [B].[k]), ([C] INNER JOIN [B] ON [C].[k] = "
                   "[B].[k]);");
    // The designer shows this as a failed run; nothing is half done.
    EXPECT_THROW(master.rows(sql), db::EngineError);
}

TEST(DesignerSqlTableInFrom, OnlyWhereATableStands)
{
    const QString from = QStringLiteral("[k] ,([A] INNER JOIN [B] ON [A].[k] = [B].[k])");
    EXPECT_EQ(query::tableIndexInFrom(from, QStringLiteral("[k]")), 0);
    EXPECT_EQ(query::tableIndexInFrom(from, QStringLiteral("[A]")), 6);
    EXPECT_EQ(query::tableIndexInFrom(from, QStringLiteral("[B]")), 21);
    const QString join = QStringLiteral("([A] INNER JOIN [B] ON [A].[k] = [B].[k])");
    EXPECT_EQ(query::tableIndexInFrom(join, QStringLiteral("[k]")), -1);
}

// ---- Build Table's statement and the protected names ---------------------------------------------------

TEST(DesignerIntoStatement, SplitsBeforeTheStatementsOwnFrom)
{
    const struct {
        const char *sql;
        const char *into; // nullptr: refused
    } cases[] = {
        {"SELECT [phonebook].[ln] FROM [phonebook] ;", "SELECT [phonebook].[ln]  INTO [T]FROM [phonebook] ;"},
        {"select ln from phonebook", "select ln  INTO [T]from phonebook"},
        {"SELECT [ FROM ] FROM [phonebook] ;", "SELECT [ FROM ]  INTO [T]FROM [phonebook] ;"},
        {"SELECT ' FROM ' AS a FROM [phonebook] ;", "SELECT ' FROM ' AS a  INTO [T]FROM [phonebook] ;"},
        {"SELECT (SELECT Count(*) FROM USA) AS n FROM [phonebook] ;",
         "SELECT (SELECT Count(*) FROM USA) AS n  INTO [T]FROM [phonebook] ;"},
        {"SELECT 1;", nullptr},
        {"SELECT 'unclosed FROM phonebook", nullptr},
        {"", nullptr},
    };
    for (const auto &c : cases) {
        const std::optional<QString> into = query::intoStatement(QString::fromUtf8(c.sql), QStringLiteral("T"));
        if (c.into)
            EXPECT_EQ(into.value_or(QStringLiteral("<none>")).toStdString(), c.into) << c.sql;
        else
            EXPECT_FALSE(into.has_value()) << c.sql;
    }
}

TEST(DesignerIntoStatement, TheStatementBuildsTheTable)
{
    PhonebookFixture master;
    const std::optional<QString> into = query::intoStatement(
        QStringLiteral("SELECT [phonebook].[ln] FROM [phonebook]  WHERE (([phonebook].[s]='NJ'));"),
        QStringLiteral("NJ names"));
    ASSERT_TRUE(into.has_value());
    master.execute({*into});
    EXPECT_EQ(master.count(QStringLiteral("NJ names")), 5);
}

TEST(DesignerProtectedNames, ExactAndCaseSensitive)
{
    for (const char *name : {"prefixlist", "phonebook", "Housing Data", "Income Data", "Population Data",
                             "Summary Data", "USA", "Codes", ""})
        EXPECT_TRUE(query::isProtectedName(QString::fromUtf8(name))) << name;
    for (const char *name : {"PHONEBOOK", "usa", "Phonebook", "codes", " USA", "phonebook2", "my list"})
        EXPECT_FALSE(query::isProtectedName(QString::fromUtf8(name))) << name;
}

TEST(DesignerTableNames, QueriesFirstThenPlainTables)
{
    DesignerSqlFixture master;
    const QStringList names = query::designerTableNames(master.open());
    ASSERT_TRUE(names.contains(QStringLiteral("NJ listings")));
    EXPECT_LT(names.indexOf(QStringLiteral("NJ listings")), names.indexOf(QStringLiteral("phonebook")));
    for (const char *table : {"phonebook", "USA", "A", "k"})
        EXPECT_TRUE(names.contains(QString::fromUtf8(table))) << table;
    EXPECT_GT(names.indexOf(QStringLiteral("k")), names.indexOf(QStringLiteral("A")));
    for (const QString &name : names)
        EXPECT_FALSE(name.startsWith(QStringLiteral("MSys"))) << name.toStdString();
}

TEST(DesignerCaption, PlainNumber)
{
    EXPECT_EQ(query::recordsFoundCaption(1000000), "1000000 Records found");
    EXPECT_EQ(query::recordsFoundCaption(0), "0 Records found");
}

} // namespace
