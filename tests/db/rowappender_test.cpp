// Rows added through one prepared insert: values a field cannot take are left out of their row, rows the
// table refuses are not added, and everything goes with the caller's transaction.
#include "testutil.h"

#include <rowappender.h>
#include <workspacetransaction.h>

using namespace db;

namespace {

class Appending : public ::testing::Test
{
protected:
    void SetUp() override
    {
        database = Engine::instance().defaultWorkspace().createDatabase(tmp.path("append.mdb"));
        database.execute("CREATE TABLE People (id COUNTER, name TEXT(8), age LONG, seen DATETIME, note TEXT(20))");
        database.execute("CREATE UNIQUE INDEX byName ON People (name)");
    }

    TempFolder tmp;
    Database database;
};

TEST_F(Appending, ValuesAreConvertedOrLeftOutAndRefusedRowsSkipped)
{
    RowAppender rows(database, "People", {"id", "name", "age", "seen", "note"});
    struct Case {
        QList<QVariant> values;
        bool added;
        int failures; // counted after the row
    };
    const Case cases[] = {
        {{QVariant(), "Ann", "42", "1/2/2003", "first"}, true, 0},
        {{QVariant(), "Bob", "old", QVariant(), ""}, true, 1},             // age left out; "" goes in as Null
        {{QVariant(), "Carl", 30, "not a day", QVariant()}, true, 2},      // seen left out
        {{QVariant(), "far too long", 1, QVariant(), QVariant()}, true, 3}, // name left out (8 characters)
        {{7, "Dora", 1, QVariant(), QVariant()}, true, 4},                  // the counter numbers its own rows
        {{QVariant(), "Ann", 50, QVariant(), QVariant()}, false, 5},        // the unique index refuses the row
        {{QVariant(), "Eve"}, true, 5},                                     // missing values are Null
    };
    for (const Case &c : cases) {
        EXPECT_EQ(rows.append(c.values), c.added) << c.values.value(1).toString().toStdString();
        EXPECT_EQ(rows.failures(), c.failures) << c.values.value(1).toString().toStdString();
    }
    EXPECT_EQ(rows.added(), 6);
    ASSERT_TRUE(rows.lastFailure().has_value());
    EXPECT_EQ(rows.lastFailure()->number(), int(Err::DuplicateKey));

    EXPECT_EQ(textRows(database, "SELECT id, name, age, Year(seen), note FROM People ORDER BY id"),
              (QList<QStringList>{{"1", "Ann", "42", "2003", "first"},
                                  {"2", "Bob", "NULL", "NULL", "NULL"},
                                  {"3", "Carl", "30", "NULL", "NULL"},
                                  {"4", "NULL", "1", "NULL", "NULL"},
                                  {"5", "Dora", "1", "NULL", "NULL"},
                                  {"6", "Eve", "NULL", "NULL", "NULL"}}));
}

TEST_F(Appending, RowsGoWithTheTransaction)
{
    {
        WorkspaceTransaction transaction;
        RowAppender rows(database, "People", {"name"});
        EXPECT_TRUE(rows.append({"Gone"}));
    }
    EXPECT_EQ(database.countRows("People"), 0);
}

TEST_F(Appending, UnknownTableOrFieldAndReadOnlyFiles)
{
    EXPECT_EQ(errorNumber([&] { RowAppender(database, "Nobody", {"name"}); }), int(Err::TableNotFound));
    EXPECT_EQ(errorNumber([&] { RowAppender(database, "People", {"name", "shoe"}); }), int(Err::ItemNotFound));
    const QString path = database.name();
    database.close();
    Database readOnly = Engine::instance().defaultWorkspace().openDatabase(path, false, true);
    EXPECT_EQ(errorNumber([&] { RowAppender(readOnly, "People", {"name"}); }), int(Err::ReadOnly));
}

} // namespace
