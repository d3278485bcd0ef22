// The simple query window offscreen over a real master database, messages answered by script.
#include "phonebookfixture.h"

#include <simplequery.h>

#include <datagrid.h>
#include <datasource.h>
#include <dialogs.h>
#include <waitcursor.h>

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>

#include "defaultquery.h"
#include "windowprobe.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

const QString TableExists = QStringLiteral("Table Exists! Please choose a different table name!");

class SimpleQueryTest : public ::testing::Test
{
protected:
    void SetUp() override { startScriptedDialogs(); }

    void TearDown() override
    {
        closeAll();
        ui::Dialogs::instance().clearQueues();
        ui::setDefaultPointer();
    }

    void closeAll()
    {
        delete window;
        delete mainWindow;
        mainWindow = nullptr;
    }

    // Opens the window as the main window does: construction, show, load.
    query::SimpleQuery &open()
    {
        mainWindow = new QWidget;
        mainWindow->setGeometry(100, 100, 900, 700);
        window = new query::SimpleQuery(master.path(), {[this] { ++ownerRefreshes; }}, mainWindow);
        window->show();
        window->load();
        return *window;
    }

    template <typename T = QWidget>
    T *control(const char *name) const { return findControl<T>(window, name); }
    QStringList items(const char *picker) const { return comboItems(control<QComboBox>(picker)); }
    void choose(const char *picker, const QString &item) { chooseItem(control<QComboBox>(picker), item); }
    void click(const char *name) { control<QAbstractButton>(name)->click(); }
    QStringList messages() const { return shownMessages(); }

    QString text(const char *name) const
    {
        if (auto *box = window->findChild<QPlainTextEdit *>(QLatin1String(name)))
            return box->toPlainText();
        if (auto *combo = window->findChild<QComboBox *>(QLatin1String(name)))
            return combo->currentText();
        return control<QLineEdit>(name)->text();
    }

    void type(const char *name, const QString &value)
    {
        if (auto *box = window->findChild<QPlainTextEdit *>(QLatin1String(name)))
            box->setPlainText(value);
        else
            control<QLineEdit>(name)->setText(value);
    }

    int gridRows() const { return control<ui::DataGrid>("DBGrid1")->model()->rowCount(); }
    int gridColumns() const { return control<ui::DataGrid>("DBGrid1")->model()->columnCount(); }
    QString countCaption() const { return control<ui::DataSource>("Data1")->caption(); }
    QString recordSource() const { return control<ui::DataSource>("Data1")->recordSource(); }

    PhonebookFixture master;
    QWidget *mainWindow = nullptr;
    QPointer<query::SimpleQuery> window;
    int ownerRefreshes = 0;
};

// ---- window and controls ----------------------------------------------------------------------------

TEST_F(SimpleQueryTest, ASeparateModelessWindowCentredOnTheMainWindow)
{
    open();
    EXPECT_EQ(window->objectName(), "frmExport");
    EXPECT_EQ(window->windowTitle(), "Simple Query");
    EXPECT_TRUE(window->isWindow());
    EXPECT_EQ(window->parentWidget(), mainWindow);
    EXPECT_EQ(window->windowModality(), Qt::NonModal);
    EXPECT_TRUE(window->testAttribute(Qt::WA_DeleteOnClose));
    EXPECT_LE((window->geometry().center() - mainWindow->frameGeometry().center()).manhattanLength(), 2);
}

TEST_F(SimpleQueryTest, ControlsAndCaptions)
{
    open();
    const struct {
        const char *name;
        const char *caption;
    } buttons[] = {
        {"Command7", "Execute Query"}, {"Command2", "Test Query"},  {"Command5", "Clear Database"},
        {"Command4", "Test Query"},    {"Command1", "Build Table"}, {"Command3", "Export . . ."},
        {"Command6", "Close"},
        {"Check1", "Don't Include County Name"},
        {"Check2", "Combine First and Last Name"},
        {"Check3", "Don't Format Phone Numbers"},
        {"Check4", "Separate Address Field"},
        {"Check5", "Don't Include Spouse Name"},
        {"Check6", "Separate Spouse Field"},
        {"Check7", "Export all Fields."},
    };
    for (const auto &b : buttons)
        EXPECT_EQ(control<QAbstractButton>(b.name)->text(), QLatin1String(b.caption)) << b.name;
    for (int i = 1; i <= 7; ++i) {
        const QByteArray name = "Check" + QByteArray::number(i);
        EXPECT_FALSE(control<QCheckBox>(name.constData())->isChecked()) << name.constData();
    }
    EXPECT_EQ(control<QGroupBox>("Frame1")->title(), "Export Table Custom Query");
    EXPECT_EQ(control<QGroupBox>("Frame2")->title(), "Export Table Auto Query");
    const char *labels[][2] = {{"Label1", "County"}, {"Label2", "Zip Code"}, {"Label3", "City"},
                               {"Label4", "State"}, {"Label5", "Table Name"}};
    for (const auto &l : labels)
        EXPECT_EQ(control<QLabel>(l[0])->text(), QLatin1String(l[1]));
    for (const char *picker : {"Combo1", "Combo2", "Combo3", "Combo4"})
        EXPECT_TRUE(control<QComboBox>(picker)->isEditable()) << picker;
    EXPECT_NE(control<QPlainTextEdit>("Text1"), nullptr);
    EXPECT_NE(control<QLineEdit>("Text2"), nullptr);
    EXPECT_EQ(control<ui::DataGrid>("DBGrid1")->dataSource(), control<ui::DataSource>("Data1"));
    EXPECT_FALSE(control<QPushButton>("Command2")->isEnabled());
    EXPECT_TRUE(control<QPushButton>("Command3")->isEnabled());
}

TEST_F(SimpleQueryTest, CloseButtonDeletesTheWindow)
{
    open();
    click("Command6");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull());
}

// ---- load -------------------------------------------------------------------------------------------

TEST_F(SimpleQueryTest, LoadCountsTheJoinedRowsAndFillsThePickers)
{
    open();
    EXPECT_TRUE(messages().isEmpty());
    EXPECT_EQ(countCaption(), "Records Count: 7"); // the listing whose ZIP code is not in USA is left out
    EXPECT_EQ(gridRows(), PhonebookFixture::JoinedRows);
    EXPECT_EQ(gridColumns(), 8);
    EXPECT_EQ(recordSource(), DefaultQuery);
    EXPECT_EQ(items("Combo1"), QStringList({"Select County", "Essex", "Middlesex", "New York", "Prince George's"}));
    EXPECT_EQ(items("Combo2"),
              QStringList({"Select Zip Code", "07001", "07003", "07102", "10001", "19103", "20607"}));
    EXPECT_EQ(items("Combo3"), QStringList({"Select City", "Accokeek", "Avenel", "Bloomfield", "New York", "Newark",
                                            "Philadelphia"}));
    EXPECT_EQ(items("Combo4"), QStringList({"Select State", "MD", "NJ", "NY", "PA"}));
    const char *prompts[][2] = {{"Combo1", "Select County"}, {"Combo2", "Select Zip Code"},
                                {"Combo3", "Select City"}, {"Combo4", "Select State"}};
    for (const auto &p : prompts)
        EXPECT_EQ(text(p[0]), QLatin1String(p[1]));
    EXPECT_TRUE(text("Text1").isEmpty());
    EXPECT_FALSE(ui::busyPointerShown());
}

TEST_F(SimpleQueryTest, EmptyPhonebookSaysSoAndLeavesThePickersEmpty)
{
    master.execute({"DELETE FROM phonebook"});
    open();
    EXPECT_EQ(messages(), QStringList{"You have no records to query!"});
    for (const char *picker : {"Combo1", "Combo2", "Combo3", "Combo4"})
        EXPECT_EQ(control<QComboBox>(picker)->count(), 0) << picker;
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(ui::busyPointerShown());
}

TEST_F(SimpleQueryTest, PhonebookReachingNoUsaRowIsEmptyToo)
{
    master.execute({"DELETE FROM USA"});
    open();
    EXPECT_EQ(messages(), QStringList{"You have no records to query!"});
}

TEST_F(SimpleQueryTest, MissingTableShowsTheEnginesMessage)
{
    master.execute({"DROP TABLE USA"});
    open();
    ASSERT_EQ(messages().size(), 1);
    EXPECT_NE(messages().first(), "You have no records to query!");
    EXPECT_FALSE(ui::busyPointerShown());
}

// ---- tick boxes -------------------------------------------------------------------------------------

TEST_F(SimpleQueryTest, TickBoxesChangeTheGridsColumns)
{
    open();
    click("Check1"); // no county
    EXPECT_EQ(gridColumns(), 7);
    EXPECT_EQ(recordSource(), QString(DefaultQuery).replace(", USA.county FROM", " FROM"));
    click("Check4"); // address in five columns
    EXPECT_EQ(gridColumns(), 11);
    click("Check6"); // spouse in a column of its own
    EXPECT_EQ(gridColumns(), 12);
    click("Check2"); // one name column
    EXPECT_EQ(gridColumns(), 11);
    EXPECT_EQ(gridRows(), PhonebookFixture::JoinedRows);
    EXPECT_TRUE(recordSource().startsWith(
        "SELECT phonebook.ln+' '+[fn]+'  '+[mi]+'  '+[gs] AS [Name], [sn] AS [Spouse], phonebook.[stnum], "));
    click("Check3");
    EXPECT_TRUE(recordSource().contains(", [ac]+[p] AS Phone FROM"));
    EXPECT_FALSE(ui::busyPointerShown());
}

TEST_F(SimpleQueryTest, LeavingTheSpouseOutUnticksAndDisablesTheSeparateSpouse)
{
    open();
    auto *separate = control<QCheckBox>("Check6");
    click("Check6");
    ASSERT_TRUE(separate->isChecked());
    click("Check5");
    EXPECT_FALSE(separate->isChecked());
    EXPECT_FALSE(separate->isEnabled());
    EXPECT_TRUE(recordSource().startsWith(
        "SELECT phonebook.ln AS [Last Name], [fn]+'  '+[mi]+'  '+[gs] AS [First Name], phonebook."));
    click("Check5");
    EXPECT_TRUE(separate->isEnabled());
    EXPECT_FALSE(separate->isChecked());
}

TEST_F(SimpleQueryTest, AllFieldsDisablesTheOtherBoxesAndShowsEveryColumn)
{
    open();
    click("Check3");
    click("Check7");
    for (const char *name : {"Check1", "Check2", "Check3", "Check4", "Check5", "Check6"})
        EXPECT_FALSE(control<QCheckBox>(name)->isEnabled()) << name;
    EXPECT_TRUE(control<QCheckBox>("Check3")->isChecked());
    EXPECT_EQ(recordSource(), "SELECT phonebook.* FROM phonebook INNER JOIN USA ON phonebook.z = USA.zip;");
    EXPECT_EQ(gridColumns(), 32);
    click("Check7");
    for (const char *name : {"Check1", "Check2", "Check3", "Check4", "Check5", "Check6"})
        EXPECT_TRUE(control<QCheckBox>(name)->isEnabled()) << name;
    EXPECT_TRUE(control<QCheckBox>("Check3")->isChecked());
    EXPECT_EQ(recordSource(), DefaultQuery); // the load-time texts, whatever the boxes show
}

TEST_F(SimpleQueryTest, AllFieldsDropsTheConditionAndCountsAgain)
{
    open();
    choose("Combo2", "07102");
    click("Command4");
    ASSERT_EQ(countCaption(), "Records Count: 2");
    click("Check7");
    EXPECT_EQ(gridRows(), 7);
    EXPECT_EQ(countCaption(), "Records Count: 7");
}

// ---- pickers ----------------------------------------------------------------------------------------

TEST_F(SimpleQueryTest, ChoosingAPickerResetsOthersToTheirPrompts)
{
    const struct {
        const char *picker;
        const char *value;
        QStringList reset; // pickers back at their prompts
        QStringList kept;
    } cases[] = {
        {"Combo1", "Essex", {"Combo2", "Combo3"}, {"Combo4"}},
        {"Combo2", "07102", {"Combo1", "Combo3", "Combo4"}, {}},
        {"Combo3", "Newark", {"Combo1", "Combo2"}, {"Combo4"}},
        {"Combo4", "NJ", {}, {"Combo1", "Combo2", "Combo3"}},
    };
    open();
    const QHash<QString, QString> prompts = {{"Combo1", "Select County"}, {"Combo2", "Select Zip Code"},
                                             {"Combo3", "Select City"}, {"Combo4", "Select State"}};
    const QHash<QString, QString> values = {{"Combo1", "Middlesex"}, {"Combo2", "07001"}, {"Combo3", "Avenel"},
                                            {"Combo4", "PA"}};
    for (const auto &c : cases) {
        // Every other picker holds a value first (set directly, as no click allows them all at once).
        for (auto it = values.begin(); it != values.end(); ++it) {
            auto *combo = control<QComboBox>(it.key().toLatin1().constData());
            combo->setCurrentIndex(combo->findText(it.value()));
        }
        choose(c.picker, QLatin1String(c.value));
        EXPECT_EQ(text(c.picker), QLatin1String(c.value));
        for (const QString &name : c.reset)
            EXPECT_EQ(text(name.toLatin1().constData()), prompts[name]) << c.picker << " resets " << name.toStdString();
        for (const QString &name : c.kept)
            EXPECT_EQ(text(name.toLatin1().constData()), values[name]) << c.picker << " keeps " << name.toStdString();
    }
}

// ---- Test Query -------------------------------------------------------------------------------------

TEST_F(SimpleQueryTest, TestQueryWithNothingChosenShowsTheDefaultQuery)
{
    open();
    click("Command4");
    EXPECT_EQ(text("Text1"), DefaultQuery);
    EXPECT_TRUE(control<QPushButton>("Command2")->isEnabled());
    EXPECT_EQ(countCaption(), "Records Count: 7");
    EXPECT_EQ(gridRows(), 7);
    EXPECT_TRUE(messages().isEmpty());
}

TEST_F(SimpleQueryTest, TestQueryWhereTextsAndCounts)
{
    const struct {
        const char *county, *zip, *city, *state;
        const char *where;
        int rows;
    } cases[] = {
        {"Essex", nullptr, nullptr, "NJ", " WHERE USA.county='Essex' AND phonebook.s='NJ'", 3},
        {"Essex", nullptr, nullptr, nullptr, " WHERE USA.county='Essex'", 3},
        {nullptr, "07102", nullptr, nullptr, " WHERE USA.zip='07102'", 2},
        {nullptr, nullptr, "Newark", nullptr, " WHERE phonebook.c='Newark'", 2},
        {nullptr, nullptr, nullptr, "NJ", " WHERE phonebook.s='NJ'", 4},
        {"Prince George's", nullptr, nullptr, "MD", " WHERE USA.county='Prince George''s' AND phonebook.s='MD'", 1},
    };
    for (const auto &c : cases) {
        open();
        if (c.county)
            choose("Combo1", QString::fromUtf8(c.county));
        if (c.zip)
            choose("Combo2", QLatin1String(c.zip));
        if (c.city)
            choose("Combo3", QLatin1String(c.city));
        if (c.state)
            choose("Combo4", QLatin1String(c.state));
        click("Command4");
        EXPECT_EQ(text("Text1"), QString(DefaultQuery).replace("USA.zip;", "USA.zip" + QString::fromUtf8(c.where) + ";"))
            << c.where;
        EXPECT_EQ(gridRows(), c.rows) << c.where;
        EXPECT_EQ(countCaption(), "Records Count: " + QString::number(c.rows)) << c.where;
        EXPECT_TRUE(messages().isEmpty()) << c.where;
        closeAll();
    }
}

TEST_F(SimpleQueryTest, StateTwiceLeavesOneCondition)
{
    open();
    choose("Combo4", "NJ");
    click("Command4");
    click("Command4");
    EXPECT_TRUE(text("Text1").endsWith("USA.zip WHERE phonebook.s='NJ';"));
    EXPECT_EQ(gridRows(), 4);
}

// The conditions follow what the pickers show now, not what an earlier press left behind.
TEST_F(SimpleQueryTest, ChangedPickersReplaceEarlierConditions)
{
    open();
    choose("Combo4", "NJ");
    click("Command4");
    choose("Combo4", "NY");
    click("Command4");
    EXPECT_TRUE(text("Text1").endsWith("USA.zip WHERE phonebook.s='NY';"));
    EXPECT_EQ(gridRows(), 1);

    choose("Combo1", "Essex");
    choose("Combo4", "NJ");
    click("Command4");
    EXPECT_EQ(gridRows(), 3);
    choose("Combo1", "Select County");
    click("Command4");
    EXPECT_TRUE(text("Text1").endsWith("USA.zip WHERE phonebook.s='NJ';"));
    EXPECT_EQ(gridRows(), 4);

    choose("Combo4", "Select State");
    click("Command4");
    EXPECT_EQ(text("Text1"), DefaultQuery);
    EXPECT_TRUE(messages().isEmpty());
}

TEST_F(SimpleQueryTest, TickBoxAfterTestQueryKeepsTheWhere)
{
    open();
    choose("Combo2", "07102");
    click("Command4");
    click("Check1");
    EXPECT_TRUE(recordSource().endsWith(" FROM phonebook INNER JOIN USA ON phonebook.z = USA.zip WHERE USA.zip='07102';"));
    EXPECT_EQ(gridRows(), 2);
    EXPECT_EQ(countCaption(), "Records Count: 2");
}

TEST_F(SimpleQueryTest, TypedStateCountsByItsText)
{
    open();
    control<QComboBox>("Combo4")->setEditText("ny");
    click("Command4");
    EXPECT_TRUE(text("Text1").endsWith(" WHERE phonebook.s='ny';"));
    EXPECT_EQ(gridRows(), 1); // text compares without case
}

// ---- custom query -----------------------------------------------------------------------------------

TEST_F(SimpleQueryTest, CustomTestQueryShowsItsRows)
{
    open();
    type("Text1", "SELECT ln, c FROM phonebook WHERE s = 'NJ'");
    ASSERT_TRUE(control<QPushButton>("Command2")->isEnabled());
    click("Command2");
    EXPECT_TRUE(messages().isEmpty());
    EXPECT_EQ(countCaption(), "Records Count: 5"); // the listing missing from USA too: no join here
    EXPECT_EQ(gridRows(), 5);
    EXPECT_EQ(gridColumns(), 2);
    EXPECT_FALSE(ui::busyPointerShown());
}

TEST_F(SimpleQueryTest, CustomTestQueryErrorsKeepTheGrid)
{
    const char *queries[] = {
        "SELECT * FROM nowhere",
        "SELEKT everything",
        "SELECT * FROM phonebook WHERE s = 'ZZ'", // no rows: there is no last row to count to
        "DELETE FROM phonebook",
    };
    open();
    for (const char *sql : queries) {
        ui::Dialogs::instance().shown().clear();
        type("Text1", QLatin1String(sql));
        click("Command2");
        EXPECT_EQ(messages(), QStringList{"Error in query!"}) << sql;
        EXPECT_EQ(recordSource(), DefaultQuery) << sql;
        EXPECT_EQ(gridRows(), 7) << sql;
        EXPECT_EQ(countCaption(), "Records Count: 7") << sql;
        EXPECT_FALSE(ui::busyPointerShown());
    }
    EXPECT_EQ(master.count("phonebook"), 8);
}

TEST_F(SimpleQueryTest, ExecuteQueryRunsTheStatement)
{
    open();
    type("Text1", "UPDATE phonebook SET s = 'DE' WHERE ln = 'Penn'");
    click("Command7");
    EXPECT_TRUE(messages().isEmpty());
    EXPECT_EQ(master.scalar("SELECT s FROM phonebook WHERE ln = 'Penn'").toString(), "DE");
    EXPECT_EQ(recordSource(), DefaultQuery); // the grid is not refreshed
    type("Text1", "SELECT phonebook.* INTO [Copy] FROM phonebook");
    click("Command7");
    EXPECT_EQ(master.count("Copy"), 8);
    EXPECT_FALSE(ui::busyPointerShown());
}

TEST_F(SimpleQueryTest, ExecuteQueryErrors)
{
    open();
    for (const char *sql : {"DELETE FROM nowhere", "UPDATE phonebook SET", "SELECT * FROM phonebook"}) {
        ui::Dialogs::instance().shown().clear();
        type("Text1", QLatin1String(sql));
        click("Command7");
        EXPECT_EQ(messages(), QStringList{"Error in query!"}) << sql;
    }
    EXPECT_EQ(master.count("phonebook"), 8);
}

// ---- Build Table ------------------------------------------------------------------------------------

TEST_F(SimpleQueryTest, BuildTableWritesTheChosenRowsIntoANewTable)
{
    open();
    choose("Combo1", "Essex");
    type("Text2", "Essex list");
    click("Command1");
    EXPECT_TRUE(messages().isEmpty());
    EXPECT_EQ(master.count("Essex list"), 3);
    EXPECT_EQ(master.column("SELECT county FROM [Essex list] GROUP BY county"), QStringList{"Essex"});
    EXPECT_EQ(master.scalar("SELECT [First Name] FROM [Essex list] WHERE [Last Name] = 'Smith'").toString(),
              "John  A  Jr  Mary");
    EXPECT_EQ(master.scalar("SELECT Phone FROM [Essex list] WHERE [Last Name] = 'Smith'").toString(),
              "(973) 555-1234");
    EXPECT_EQ(text("Text1"),
              QString(DefaultQuery)
                  .replace(", USA.county FROM", ", USA.county INTO [Essex list] FROM")
                  .replace("USA.zip;", "USA.zip WHERE USA.county='Essex';"));
    EXPECT_EQ(recordSource(), DefaultQuery); // the grid is not refreshed
    EXPECT_FALSE(ui::busyPointerShown());

    // The FROM is back to its plain form: a Test Query selects again.
    click("Command4");
    EXPECT_TRUE(text("Text1").endsWith(", USA.county FROM phonebook INNER JOIN USA ON phonebook.z = USA.zip WHERE "
                                       "USA.county='Essex';"));
    EXPECT_EQ(gridRows(), 3);
}

TEST_F(SimpleQueryTest, BuildTableWithoutCountyAndEveryRow)
{
    open();
    click("Check1");
    type("Text2", "Everyone");
    click("Command1");
    EXPECT_TRUE(messages().isEmpty());
    EXPECT_EQ(master.count("Everyone"), 7); // the listing missing from USA stays out
    EXPECT_FALSE(text("Text1").contains(", USA.county"));
    db::Recordset rows = master.open().openRecordset("Everyone");
    EXPECT_EQ(rows.fieldCount(), 7);
}

TEST_F(SimpleQueryTest, BuildTableOverAnExistingTableCreatesNothing)
{
    open();
    type("Text2", "USA");
    click("Command1");
    EXPECT_EQ(messages(), QStringList{TableExists});
    EXPECT_EQ(master.count("USA"), 7);
    EXPECT_FALSE(ui::busyPointerShown());

    // and it is the select form again afterwards
    ui::Dialogs::instance().shown().clear();
    click("Command4");
    EXPECT_TRUE(messages().isEmpty());
    EXPECT_EQ(text("Text1"), DefaultQuery);
}

TEST_F(SimpleQueryTest, BuildTableRefusesANameThatWouldLeaveItsBrackets)
{
    open();
    type("Text1", "kept");
    type("Text2", "x] FROM phonebook; DROP TABLE [USA");
    click("Command1");
    EXPECT_EQ(messages(), QStringList{TableExists});
    EXPECT_EQ(text("Text1"), "kept"); // refused before anything was built or run
    EXPECT_EQ(master.count("USA"), 7);
    EXPECT_FALSE(master.open().tableDefs().contains("x"));
}

TEST_F(SimpleQueryTest, BuildTableNeedsAName)
{
    open();
    click("Command1");
    EXPECT_EQ(messages(), QStringList{"You must supply a table name!"});
    EXPECT_TRUE(text("Text1").isEmpty());
}

// ---- Clear Database ---------------------------------------------------------------------------------

TEST_F(SimpleQueryTest, ClearDatabaseDeletesEveryListing)
{
    open();
    ui::Dialogs::instance().queueAnswer(ui::Answer::Yes);
    click("Command5");
    EXPECT_EQ(messages(), QStringList({"This will delete your entire phone book are you sure?",
                                       "Finished deleting  8 records from phonebook!"}));
    EXPECT_EQ(master.count("phonebook"), 0);
    EXPECT_EQ(master.count("USA"), 7);
    EXPECT_EQ(gridRows(), 0);
    EXPECT_EQ(countCaption(), "Records Count: 0");
    EXPECT_EQ(ownerRefreshes, 1);
    EXPECT_FALSE(ui::busyPointerShown());

    ui::Dialogs::instance().shown().clear();
    ui::Dialogs::instance().queueAnswer(ui::Answer::Yes);
    click("Command5");
    EXPECT_EQ(messages(), QStringList({"This will delete your entire phone book are you sure?",
                                       "You have no records to delete!"}));
    EXPECT_EQ(ownerRefreshes, 1);
}

TEST_F(SimpleQueryTest, ClearDatabaseAnsweredNoKeepsEverything)
{
    open();
    ui::Dialogs::instance().queueAnswer(ui::Answer::No);
    click("Command5");
    EXPECT_EQ(messages(), QStringList{"This will delete your entire phone book are you sure?"});
    EXPECT_EQ(master.count("phonebook"), 8);
    EXPECT_EQ(ownerRefreshes, 0);
}

// A row that cannot be deleted part way through: the rows already deleted come back.
TEST_F(SimpleQueryTest, ClearDatabaseIsAllOrNothing)
{
    sqlite3 *raw = nullptr;
    ASSERT_EQ(sqlite3_open(master.path().toUtf8().constData(), &raw), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(raw,
                           "CREATE TRIGGER keep_jones BEFORE DELETE ON phonebook WHEN old.ln = 'Jones' "
                           "BEGIN SELECT RAISE(ABORT, 'Jones stays'); END",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(raw);

    open();
    ui::Dialogs::instance().queueAnswer(ui::Answer::Yes);
    click("Command5");
    const QStringList shown = messages();
    ASSERT_EQ(shown.size(), 2);
    EXPECT_FALSE(shown[1].startsWith("Finished deleting")) << shown[1].toStdString();
    EXPECT_EQ(master.count("phonebook"), 8);
    EXPECT_EQ(ownerRefreshes, 0);
    EXPECT_FALSE(ui::busyPointerShown());
}

} // namespace
