// Append, Clear and Reset on prefix list tables of a real master database.
#include "codesfixture.h"

#include <prefixlistops.h>

#include "qtprint.h"

#include <gtest/gtest.h>

using namespace prefix;

namespace {

// Only the ac/pre pair and the done flag are compared here; BookkeepingColumns adds XX, page and
// Last Update, which are checked to be Null on rows that append adds.
const QStringList PairColumns = {"ac", "pre", "done"};
const QStringList BookkeepingColumns = {"ac", "pre", "done", "XX", "page", "Last Update"};

// Sorting by ac and then pre makes the expected row lists independent of insertion order. The
// table name goes inside brackets so that names with spaces still work.
QString orderedRows(const QString &table)
{
    return QStringLiteral("SELECT * FROM [%1] ORDER BY ac, pre").arg(table);
}

// The engine error number a step throws; 0 when it holds.
template <typename Step>
int errorOf(Step &&step)
{
    // Only db::EngineError is caught, so any other exception escapes and fails the test.
    try {
        step();
    } catch (const db::EngineError &e) {
        return e.number();
    }
    return 0;
}

// True only for QueryRefused; a step that completes and a step that throws an engine error both
// give false. QueryRefused is caught first, so it counts as refused even if it also derives from
// the engine error type.
template <typename Step>
bool refusedAsQuery(Step &&step)
{
    try {
        step();
    } catch (const QueryRefused &) {
        return true;
    } catch (const db::EngineError &) {
        return false;
    }
    return false;
}

} // namespace

// Each row that append adds is passed to the progress callback as a running count, so three rows
// give 1, 2, 3. New rows have done set to false and every bookkeeping column Null. A second
// identical run adds the same three pairs again, so each pair is stored twice.
TEST(PrefixListAppend, AddsAreaCodeAndPrefixOfEveryRowAgainOnEachRun)
{
    CodesFixture codes;
    PrefixListOps list(codes.open(), "prefixlist");
    QList<qint64> progress;
    const qint64 added = list.append("SELECT * From Codes Where [State]='NJ' AND NPA='201';",
                                     [&](qint64 n) { progress << n; });
    EXPECT_EQ(added, 3);
    EXPECT_EQ(progress, QList<qint64>({1, 2, 3}));
    EXPECT_EQ(codes.rows(orderedRows("prefixlist"), BookkeepingColumns),
              QStringList({"201|200|false|<null>|<null>|<null>", "201|216|false|<null>|<null>|<null>",
                           "201|224|false|<null>|<null>|<null>"}));

    // Nothing checks for pairs already listed.
    EXPECT_EQ(list.append("SELECT * From Codes Where [State]='NJ' AND NPA='201';"), 3);
    EXPECT_EQ(codes.count("prefixlist"), 6);
    EXPECT_EQ(
        codes.rows("SELECT ac, pre, Count(*) AS n FROM prefixlist GROUP BY ac, pre", {"ac", "pre", "n"}),
        QStringList({"201|200|2", "201|216|2", "201|224|2"}));
}

// The doubled quote in O''Fallon matches the place O'Fallon, and two pairs come back. State='*'
// compares with the literal star, so no row matches: append returns 0 and the earlier two rows
// stay.
TEST(PrefixListAppend, QuotedPlaceAndEmptyResult)
{
    CodesFixture codes;
    PrefixListOps list(codes.open(), "prefixlist");
    EXPECT_EQ(list.append("SELECT * From Codes Where RC='O''Fallon';"), 2);
    EXPECT_EQ(codes.rows(orderedRows("prefixlist"), PairColumns),
              QStringList({"618|624|false", "636|240|false"}));
    EXPECT_EQ(list.append("SELECT * From Codes Where [State]='*';"), 0);
    EXPECT_EQ(codes.count("prefixlist"), 2);
}

// The queries are: an unclosed quote, an unknown table, a select without the code columns, a
// statement that is not a select, and a blank. Each must raise QueryRefused rather than an engine
// error. Codes still has every row afterwards, so the DELETE text removed nothing.
TEST(PrefixListAppend, RefusedQueryIsTheQuerysFaultAndAddsNothing)
{
    CodesFixture codes;
    PrefixListOps list(codes.open(), "prefixlist");
    for (const char *query : {"SELECT * From Codes Where [State]='NJ;", "SELECT * FROM Nowhere",
                              "SELECT State, RC FROM Codes", "DELETE FROM Codes", " "}) {
        EXPECT_TRUE(refusedAsQuery([&] { list.append(query); })) << query;
    }
    EXPECT_EQ(codes.count("prefixlist"), 0);
    EXPECT_EQ(codes.count("Codes"), CodesFixture::CodesRows);
}

// Each of these names, including one that closes the bracket early, must make append, clear and
// reset fail with TableNotFound before the source query is read.
TEST(PrefixListAppend, TargetThatIsNoTableIsRefusedBeforeAnythingIsRead)
{
    CodesFixture codes;
    db::Database master = codes.open();
    // Pairs exists as a query over prefixlist, but it is not a table, so it is still refused.
    master.createQueryDef("Pairs", "SELECT * FROM prefixlist");
    for (const char *name : {"no such table", "Pairs", "", "prefixlist] WHERE 1=0 --", "PSysFields"}) {
        PrefixListOps list(master, name);
        // The failure is the target's fault, not the query's, so it must not surface as
        // QueryRefused.
        EXPECT_FALSE(refusedAsQuery([&] { list.append("SELECT * FROM Codes"); })) << name;
        EXPECT_EQ(errorOf([&] { list.append("SELECT * FROM Codes"); }), db::Err::TableNotFound) << name;
        EXPECT_EQ(errorOf([&] { list.clear(); }), db::Err::TableNotFound) << name;
        EXPECT_EQ(errorOf([&] { list.reset(); }), db::Err::TableNotFound) << name;
    }
    EXPECT_EQ(codes.count("prefixlist"), 0);
}

// The unique index on (ac, pre) plus a stored 201-224 row makes the third NJ pair, in NPA/NXX
// order, collide with DuplicateKey.
TEST(PrefixListAppend, AFailurePartWayAddsNothing)
{
    CodesFixture codes;
    codes.execute({"CREATE TABLE pairs (ac TEXT(3), pre TEXT(3), done YESNO)",
                   "CREATE UNIQUE INDEX pair ON pairs (ac, pre)",
                   "INSERT INTO pairs (ac, pre, done) VALUES ('201', '224', True)"});
    PrefixListOps list(codes.open(), "pairs");
    QList<qint64> progress;
    const int number = errorOf([&] {
        list.append("SELECT * FROM Codes WHERE State = 'NJ' ORDER BY NPA, NXX",
                    [&](qint64 n) { progress << n; });
    });
    EXPECT_EQ(number, db::Err::DuplicateKey);
    EXPECT_EQ(progress, QList<qint64>({1, 2})); // 201-200 and 201-216 were in before 201-224 failed
    // Two rows were reported as written, yet only the original row is left, still done=true, so a
    // failed append is undone as a whole.
    EXPECT_EQ(codes.rows(orderedRows("pairs"), PairColumns), QStringList({"201|224|true"}));

    // A table without a pre column takes no row either.
    codes.execute({"CREATE TABLE acOnly (ac TEXT(3), done YESNO)"});
    // A target without a pre column fails with ItemNotFound and keeps no partial rows.
    EXPECT_EQ(errorOf([&] { PrefixListOps(codes.open(), "acOnly").append("SELECT * FROM Codes"); }),
              db::Err::ItemNotFound);
    EXPECT_EQ(codes.count("acOnly"), 0);
}

// Clearing an empty list returns 0. After two full appends, clear reports one progress call for
// each deleted row, and the last call equals the total it returns. Codes itself is untouched.
TEST(PrefixListClear, DeletesEveryRowAndCountsThem)
{
    CodesFixture codes;
    PrefixListOps list(codes.open(), "prefixlist");
    EXPECT_EQ(list.count(), 0);
    EXPECT_EQ(list.clear(), 0);
    list.append("SELECT * FROM Codes");
    list.append("SELECT * FROM Codes");
    EXPECT_EQ(list.count(), 2 * CodesFixture::CodesRows);
    QList<qint64> progress;
    EXPECT_EQ(list.clear([&](qint64 n) { progress << n; }), 2 * CodesFixture::CodesRows);
    ASSERT_EQ(progress.size(), 2 * CodesFixture::CodesRows);
    EXPECT_EQ(progress.last(), 2 * CodesFixture::CodesRows);
    EXPECT_EQ(codes.count("prefixlist"), 0);
    EXPECT_EQ(codes.count("Codes"), CodesFixture::CodesRows);
}

// The three rows cover full bookkeeping, explicit Nulls, and only ac/pre given. After reset, done
// is false and XX and page hold empty text on all three rows. Last Update keeps its value, so only
// the first row has one.
TEST(PrefixListReset, EmptiesBookkeepingAndKeepsEverythingElse)
{
    CodesFixture codes;
    codes.execute({
        "INSERT INTO prefixlist (ac, pre, done, XX, page, [Last Update]) "
        "VALUES ('201', '200', True, '57', '3', #5/1/2024#)",
        "INSERT INTO prefixlist (ac, pre, done, XX, page) VALUES ('201', '216', False, Null, Null)",
        "INSERT INTO prefixlist (ac, pre) VALUES ('973', '300')",
    });
    PrefixListOps(codes.open(), "prefixlist").reset();
    // An empty text prints as nothing between the bars, whereas a Null would print as <null>.
    EXPECT_EQ(codes.rows(orderedRows("prefixlist"), {"ac", "pre", "done", "XX", "page"}),
              QStringList({"201|200|false||", "201|216|false||", "973|300|false||"}));
    // Empty texts, not Nulls; the update date stays.
    EXPECT_EQ(codes.scalar("SELECT Count(*) FROM prefixlist WHERE XX = '' AND page = ''").toInt(), 3);
    EXPECT_EQ(codes.scalar("SELECT Count(*) FROM prefixlist WHERE [Last Update] IS NOT NULL").toInt(), 1);

    // An empty table is reset without complaint.
    codes.execute({"DELETE FROM prefixlist"});
    // errorOf gives 0 only when reset returned without throwing.
    EXPECT_EQ(errorOf([&] { PrefixListOps(codes.open(), "prefixlist").reset(); }), 0);
}

// Reset goes field by field: a missing column or a refused value does not stop the other fields or
// rows, and reset itself still returns normally.
TEST(PrefixListReset, FailingFieldsAndRowsAreSkipped)
{
    CodesFixture codes;
    // No page column: XX and done are still reset.
    codes.execute({"CREATE TABLE noPage (ac TEXT(3), pre TEXT(3), done YESNO, XX TEXT(2))"});
    // XX must accept empty text here, or setting it to '' would be refused.
    codes.open().tableDefs()["noPage"].fields()["XX"].setAllowZeroLength(true);
    codes.execute({
        "INSERT INTO noPage (ac, pre, done, XX) VALUES ('201', '200', True, '12')",
        "INSERT INTO noPage (ac, pre, done, XX) VALUES ('201', '216', True, '34')",
    });
    PrefixListOps(codes.open(), "noPage").reset();
    EXPECT_EQ(codes.rows(orderedRows("noPage"), {"ac", "pre", "done", "XX"}),
              QStringList({"201|200|false|", "201|216|false|"}));

    // Text columns made by SQL refuse empty text unless told otherwise: the engine refuses the row when it
    // is saved, and only the refusing field keeps its value.
    codes.execute({
        "CREATE TABLE strict (ac TEXT(3), pre TEXT(3), done YESNO, XX TEXT(2), page TEXT(10))",
        "INSERT INTO strict (ac, pre, done, XX, page) VALUES ('201', '200', True, '12', '4')",
        "INSERT INTO strict (ac, pre, done, XX, page) VALUES ('201', '216', True, Null, '5')",
    });
    // Only page is allowed empty text in strict. On row 1 the XX value '12' is kept while done and
    // page are reset, and on row 2 XX stays Null.
    db::Database master = codes.open();
    master.tableDefs()["strict"].fields()["page"].setAllowZeroLength(true);
    EXPECT_EQ(errorOf([&] { PrefixListOps(master, "strict").reset(); }), 0);
    EXPECT_EQ(codes.rows(orderedRows("strict"), {"ac", "pre", "done", "XX", "page"}),
              QStringList({"201|200|false|12|", "201|216|false|<null>|"}));
}
