#include "listtables.h"
#include "masterfixture.h"

#include <engine.h>
#include <engineerror.h>

#include <QTemporaryDir>

#include "qtprint.h"

#include <gtest/gtest.h>

using namespace app;

namespace {

class ListTables : public ::testing::Test
{
protected:
    void SetUp() override { MasterFixture::create(master); }

    db::Database open() const { return db::Engine::instance().defaultWorkspace().openDatabase(master); }

    int errorOf(const QString &name) const
    {
        try {
            createListTable(master, name);
        } catch (const db::EngineError &e) {
            return e.number();
        }
        return 0;
    }

    QTemporaryDir dir;
    QString master = dir.filePath("masterlist.mdb");
};

} // namespace

TEST_F(ListTables, PickersOfferPlainTablesOnly)
{
    // Catalogue order; system tables and the saved query stay out.
    const QStringList tables = {"imported", "Named", "noPage", "phonebook", "prefixlist"};
    EXPECT_EQ(userTableNames(open()), tables);
}

TEST_F(ListTables, ColumnCheckGatesRetrieval)
{
    const struct {
        const char *list;
        const char *prefix;
        bool disabled;
    } cases[] = {
        {"phonebook", "prefixlist", false},
        {"imported", "prefixlist", true}, // lacks zip4
        {"phonebook", "noPage", true},    // lacks page
        {"Named", "prefixlist", false},   // names match without regard to case
        {"nothing", "prefixlist", true},
        {"phonebook", "", true},
        {"prefixlist", "phonebook", true},
    };
    for (const auto &c : cases)
        EXPECT_EQ(checkFields(master, c.list, c.prefix), c.disabled) << c.list << " / " << c.prefix;
    EXPECT_TRUE(checkFields(dir.filePath("missing.mdb"), "phonebook", "prefixlist"));
}

TEST_F(ListTables, ColumnCheckTextsAreTheRunsColumns)
{
    EXPECT_EQ(listColumnsSql("my list"),
              "SELECT [ln], [fn], [mi], [gs], [sn], [stnum], [stdir], [stnam], [ud], [un], [c], [s], [z], "
              "[z4], [p], [ac], [Date], [Street Address], [City Name], [State Abbreviation], [Zip Code], "
              "[MSA Code], [State Code], [County Code], [Tract / BNA Code], [name], [firstname], "
              "[firstname spousename], [formated phone], [address], [zip4], [index] FROM [my list];");
    EXPECT_EQ(prefixColumnsSql("p"), "SELECT ac, pre, done, [Last Update], XX, page FROM [p];");
}

TEST_F(ListTables, NewListTableCopiesPhonebooksColumns)
{
    createListTable(master, "second list");
    const db::Database database = open();
    const db::TableDef made = database.tableDefs().item("second list");
    const db::TableDef phonebook = database.tableDefs().item("phonebook");
    ASSERT_EQ(made.fields().count(), MasterFixture::ListColumns.size());
    for (int i = 0; i < made.fields().count(); ++i) {
        const db::Field field = made.fields().item(i);
        const db::Field original = phonebook.fields().item(i);
        EXPECT_EQ(field.name(), MasterFixture::ListColumns[i]);
        EXPECT_EQ(field.type(), original.type()) << field.name();
        EXPECT_EQ(field.size(), db::defaultFieldSize(field.type())) << field.name();
    }
    EXPECT_EQ(made.indexes().count(), 0);
    EXPECT_TRUE(made.fields().item("index").attributes() & db::FieldAttr::AutoIncrement);
    EXPECT_FALSE(checkFields(master, "second list", "prefixlist"));

    // The counter starts at 1 and text columns take empty text.
    MasterFixture::execute(master, {
        "INSERT INTO [second list] (ln, fn, [Street Address]) VALUES ('', 'x', '')",
        "INSERT INTO [second list] (ln) VALUES ('y')",
    });
    EXPECT_EQ(MasterFixture::scalar(master, "SELECT Min([index]) FROM [second list]").toInt(), 1);
    EXPECT_EQ(MasterFixture::scalar(master, "SELECT Max([index]) FROM [second list]").toInt(), 2);
    EXPECT_EQ(MasterFixture::scalar(master, "SELECT Count(*) FROM [second list] WHERE ln = ''").toInt(), 1);
}

TEST_F(ListTables, NewListTableFailuresMakeNothing)
{
    const int before = open().tableDefs().count();
    EXPECT_EQ(errorOf("phonebook"), db::Err::TableExists);
    EXPECT_EQ(errorOf("PHONEBOOK"), db::Err::TableExists);
    EXPECT_NE(errorOf(""), 0);
    EXPECT_EQ(open().tableDefs().count(), before);

    MasterFixture::execute(master, {"DROP TABLE phonebook"});
    EXPECT_EQ(errorOf("fresh"), db::Err::TableNotFound);
    EXPECT_FALSE(open().tableDefs().contains("fresh"));
}
