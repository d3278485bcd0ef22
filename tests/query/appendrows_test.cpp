// The append copy over a real master database: counts, refused rows, counter fields, a source over its
// own destination, the progress it reports.
#include "phonebookfixture.h"

#include <appendrows.h>

#include <engineerror.h>

#include <gtest/gtest.h>

namespace {

using query::FieldPair;

// The phonebook fixture (eight listings) and a few destinations beside it.
class AppendRowsTest : public ::testing::Test
{
protected:
    AppendRowsTest()
    {
        master.execute({
            "CREATE TABLE mailing (ln TEXT(50), fn TEXT(50), zip TEXT(5))",
            // Five characters at most: "Miller" does not fit.
            "CREATE TABLE short (id COUNTER, ln TEXT(5), fn TEXT(50))",
            "CREATE TABLE numbered (id COUNTER, name TEXT(50))",
            "INSERT INTO numbered (name) VALUES ('first')",
            "INSERT INTO numbered (name) VALUES ('second')",
        });
    }

    qint64 append(const QString &source, const QString &destination, const QList<FieldPair> &pairs,
                  const query::AppendProgress &progress = {})
    {
        return query::appendRows(master.open(), source, destination, pairs, progress);
    }

    PhonebookFixture master;
};

TEST_F(AppendRowsTest, EveryPairedFieldIsCopied)
{
    const qint64 added = append("SELECT [phonebook].[ln], [phonebook].[fn], [phonebook].[z] FROM [phonebook]",
                                "mailing", {{"fn", "fn"}, {"ln", "ln"}, {"z", "zip"}});
    EXPECT_EQ(added, 8);
    EXPECT_EQ(master.column("SELECT ln + ' ' + fn + ' ' + zip FROM mailing ORDER BY ln"),
              QStringList({"Brown Carl 07003", "Ghost Hal 00000", "Green Dora 07001", "Jones Ann 07102",
                           "Miller Fay 20607", "Penn Gus 19103", "Smith John 07102", "Stone Emil 10001"}));
}

TEST_F(AppendRowsTest, UnpairedFieldsStayEmpty)
{
    EXPECT_EQ(append("phonebook", "mailing", {{"ln", "ln"}}), 8);
    EXPECT_EQ(master.scalar("SELECT Count(*) FROM mailing WHERE fn IS NULL AND zip IS NULL").toLongLong(), 8);
}

TEST_F(AppendRowsTest, RefusedRowsAreSkippedAndNotCounted)
{
    // Six-letter last names do not fit a five-character field: Miller is refused, the others go in.
    const qint64 added = append("SELECT * FROM phonebook ORDER BY ln", "short", {{"ln", "ln"}, {"fn", "fn"}});
    EXPECT_EQ(added, 7);
    EXPECT_EQ(master.count("short"), 7);
    EXPECT_EQ(master.column("SELECT ln FROM short WHERE ln = 'Miller'"), QStringList());
    // The rows go in in the source's order.
    EXPECT_EQ(master.column("SELECT ln FROM short ORDER BY id").join(' '), "Brown Ghost Green Jones Penn Smith Stone");
}

TEST_F(AppendRowsTest, ValuesTheFieldCannotTakeRefuseTheRow)
{
    master.execute({"CREATE TABLE amounts (n LONG, label TEXT(50))",
                    "CREATE TABLE raw (v TEXT(50), label TEXT(50))",
                    "INSERT INTO raw (v, label) VALUES ('12', 'twelve')",
                    "INSERT INTO raw (v, label) VALUES ('abc', 'letters')",
                    "INSERT INTO raw (v, label) VALUES ('7', 'seven')"});
    EXPECT_EQ(append("raw", "amounts", {{"v", "n"}, {"label", "label"}}), 2);
    EXPECT_EQ(master.column("SELECT label FROM amounts ORDER BY n"), QStringList({"seven", "twelve"}));
}

TEST_F(AppendRowsTest, ACounterDestinationNumbersTheRowsItself)
{
    // phonebook's own counter paired with the destination's: the destination goes on from its own rows.
    const qint64 added = append("SELECT [index], ln FROM phonebook WHERE s = 'NJ' ORDER BY ln", "numbered",
                                {{"index", "id"}, {"ln", "name"}});
    EXPECT_EQ(added, 5);
    EXPECT_EQ(master.column("SELECT Str(id) + ' ' + name FROM numbered ORDER BY id"),
              QStringList({" 1 first", " 2 second", " 3 Brown", " 4 Ghost", " 5 Green", " 6 Jones", " 7 Smith"}));
}

TEST_F(AppendRowsTest, ATableAppendedToItselfDoublesOnce)
{
    EXPECT_EQ(append("SELECT * FROM phonebook", "phonebook", {{"ln", "ln"}, {"fn", "fn"}, {"index", "index"}}), 8);
    EXPECT_EQ(master.count("phonebook"), 16);
    EXPECT_EQ(master.scalar("SELECT Count(*) FROM phonebook WHERE ln = 'Smith'").toLongLong(), 2);
    // A copy through the query's own sorting reads its rows before writing any, too.
    EXPECT_EQ(append("SELECT ln FROM phonebook ORDER BY ln DESC", "phonebook", {{"ln", "ln"}}), 16);
    EXPECT_EQ(master.count("phonebook"), 32);
}

// The destination read inside the source's condition: the rows are those the query gave when the copy
// began, not fewer because the first Smith is already in when the second is met.
TEST_F(AppendRowsTest, ASourceThatLooksIntoTheDestinationGivesItsRowsAsTheyWere)
{
    master.execute({"INSERT INTO phonebook (ln, fn) VALUES ('Smith', 'Jane')"});
    EXPECT_EQ(append("SELECT ln, fn FROM phonebook WHERE NOT EXISTS (SELECT * FROM mailing WHERE mailing.ln = "
                     "phonebook.ln)",
                     "mailing", {{"ln", "ln"}, {"fn", "fn"}}),
              9);
    EXPECT_EQ(master.column("SELECT fn FROM mailing WHERE ln = 'Smith' ORDER BY fn"), QStringList({"Jane", "John"}));
}

TEST_F(AppendRowsTest, AnEmptySourceAddsNothing)
{
    bool started = false;
    int rowsDone = 0;
    const qint64 added = append("SELECT * FROM phonebook WHERE ln = 'Nobody'", "mailing", {{"ln", "ln"}},
                                {[&](qint64 rows) { started = rows == 0; }, [&](qint64) { ++rowsDone; }});
    EXPECT_EQ(added, 0);
    EXPECT_TRUE(started);
    EXPECT_EQ(rowsDone, 0);
    EXPECT_EQ(master.count("mailing"), 0);
}

TEST_F(AppendRowsTest, ProgressCountsEveryRowFromNought)
{
    qint64 total = -1;
    QList<qint64> done;
    append("SELECT * FROM phonebook ORDER BY ln", "short", {{"ln", "ln"}},
           {[&](qint64 rows) { total = rows; }, [&](qint64 row) { done << row; }});
    EXPECT_EQ(total, 8);
    EXPECT_EQ(done, QList<qint64>({0, 1, 2, 3, 4, 5, 6, 7})); // the refused row is a row done too
}

TEST_F(AppendRowsTest, ASourceOrDestinationThatCannotOpenAddsNothing)
{
    const struct {
        const char *name;
        QString source;
        QString destination;
        QList<FieldPair> pairs;
    } cases[] = {
        {"no query", "DELETE FROM phonebook", "mailing", {{"ln", "ln"}}},
        {"garbage", "SELEKT nothing", "mailing", {{"ln", "ln"}}},
        {"no such destination", "phonebook", "nowhere", {{"ln", "ln"}}},
        {"a paired field gone", "phonebook", "mailing", {{"ln", "ln"}, {"fn", "gone"}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_THROW(append(c.source, c.destination, c.pairs), db::EngineError);
        EXPECT_EQ(master.count("mailing"), 0);
        EXPECT_EQ(master.count("phonebook"), 8);
    }
}

TEST(DestinationTables, UserTablesInCatalogueOrder)
{
    MasterFile master;
    master.execute({"CREATE TABLE leads (ln TEXT(50))"});
    db::Database database = master.open();
    database.createQueryDef("Smiths", "SELECT * FROM phonebook WHERE ln = 'Smith'");
    QStringList expected;
    for (const db::TableDef &table : database.tableDefs().items()) {
        if (table.attributes() == 0)
            expected << table.name();
    }
    const QStringList tables = query::destinationTables(database);
    EXPECT_EQ(tables, expected);
    EXPECT_TRUE(tables.contains("leads"));
    EXPECT_TRUE(tables.contains("phonebook"));
    EXPECT_FALSE(tables.contains("Smiths"));
}

} // namespace
