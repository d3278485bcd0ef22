// The prefix list editor window offscreen over a real master database, messages answered by script.
#include "codesfixture.h"

#include <prefixeditor.h>

#include <datagrid.h>
#include <datasource.h>
#include <dialogs.h>
#include <urllink.h>
#include <waitcursor.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QUrl>

#include "qtprint.h"
#include "windowprobe.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class PrefixEditorTest : public ::testing::Test
{
protected:
    // Message boxes are answered by script and recorded, so no test waits for a user.
    void SetUp() override { startScriptedDialogs(); }

    // The editor goes first. The QPointer is null if the editor has already closed itself, and
    // deleting null does nothing. Leftover scripted answers and a busy pointer left by a failed
    // test are cleared, so the next test does not inherit them.
    void TearDown() override
    {
        delete editor;
        delete mainWindow;
        ui::Dialogs::instance().clearQueues();
        ui::setDefaultPointer();
    }

    // Opens the editor as the main window does: busy pointer, construction, load, show.
    prefix::PrefixEditor &open()
    {
        mainWindow = new QWidget;
        mainWindow->resize(800, 600);
        // The owner's two callbacks read chosenTable when called and count refreshes. A test must
        // therefore set chosenTable before open.
        prefix::PrefixEditorOwner owner{[this] { return chosenTable; }, [this] { ++ownerRefreshes; }};
        // The busy pointer is set before construction, so tests can check that the editor restores
        // the default pointer once loaded.
        ui::setBusyPointer();
        editor = new prefix::PrefixEditor(codes.folder(), codes.path(), std::move(owner), mainWindow);
        editor->load();
        editor->show();
        return *editor;
    }

    template <typename T = QWidget>
    T *control(const char *name) const { return findControl<T>(editor, name); }
    QStringList items(const char *picker) const { return comboItems(control<QComboBox>(picker)); }
    void choose(const char *picker, const QString &item) { chooseItem(control<QComboBox>(picker), item); }
    void click(const char *button) { control<QPushButton>(button)->click(); }
    QStringList messages() const { return shownMessages(); }

    // Rows of the grid's model, not the rows in view.
    int gridRows(const char *grid) const { return control<ui::DataGrid>(grid)->model()->rowCount(); }

    QStringList statusTexts() const
    {
        return {control<QLabel>("status1")->text(), control<QLabel>("status2")->text(),
                control<QLabel>("status3")->text()};
    }

    CodesFixture codes;
    QString chosenTable = QStringLiteral("prefixlist");
    int ownerRefreshes = 0;
    QWidget *mainWindow = nullptr;
    // A QPointer, because the editor deletes itself on close; TearDown then finds it null.
    QPointer<prefix::PrefixEditor> editor;
};

// All three status labels empty.
const QStringList NoStatus = {"", "", ""};

} // namespace

TEST_F(PrefixEditorTest, OpensWithItsControlsBoundGridsAndFilledPickers)
{
    open();
    EXPECT_EQ(editor->objectName(), QString("frmPrefix"));
    EXPECT_EQ(editor->windowTitle(), QString("Edit prefix list"));
    EXPECT_TRUE(editor->isWindow());
    EXPECT_EQ(editor->parentWidget(), mainWindow);
    EXPECT_TRUE(editor->testAttribute(Qt::WA_DeleteOnClose));
    // No minimise or maximise button and equal minimum and maximum sizes: the window cannot be
    // resized.
    EXPECT_FALSE(editor->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    EXPECT_EQ(editor->minimumSize(), editor->maximumSize());
    EXPECT_FALSE(ui::busyPointerShown());
    EXPECT_TRUE(messages().isEmpty()) << messages().join(" / ").toStdString();

    const struct {
        const char *name;
        const char *caption;
    } buttons[] = {{"Command3", "Build Query"}, {"Command6", "Run Query"},  {"Command4", "Append  to List"},
                   {"Command5", "Clear list"},  {"Command2", "Reset List"}, {"Command1", "Close"}};
    for (const auto &b : buttons)
        EXPECT_EQ(control<QPushButton>(b.name)->text(), QString(b.caption)) << b.name;
    const struct {
        const char *picker;
        const char *prompt;
        const char *label;
        const char *caption;
    } pickers[] = {{"Combo1", "Select State", "Label1", "State"},
                   {"Combo2", "Select Area Code", "Label2", "Area Code"},
                   {"Combo3", "Select City", "Label3", "City"},
                   {"Combo4", "Select Company", "Label4", "Company"}};
    // Each picker shows its prompt with no item chosen. The prompt is never an item, since every
    // list starts with "*".
    for (const auto &p : pickers) {
        EXPECT_EQ(control<QComboBox>(p.picker)->currentText(), QString(p.prompt)) << p.picker;
        EXPECT_EQ(control<QComboBox>(p.picker)->currentIndex(), -1) << p.picker;
        EXPECT_EQ(control<QLabel>(p.label)->text(), QString(p.caption)) << p.label;
    }
    EXPECT_EQ(items("Combo1"), QStringList({"*", "IL", "MO", "NJ", "NY"}));
    EXPECT_EQ(items("Combo2"), QStringList({"*", "201", "212", "217", "618", "636", "973"}));
    EXPECT_EQ(items("Combo3"),
              QStringList({"*", "Fort Lee", "Jersey City", "Newark", "O'Fallon", "Springfield"}));
    EXPECT_EQ(items("Combo4"), QStringList({"*", "AT&T", "CenturyLink", "Comcast", "Verizon"}));
    EXPECT_EQ(statusTexts(), NoStatus);
    EXPECT_TRUE(control<QPlainTextEdit>("Text1")->toPlainText().isEmpty());

    auto *data1 = control<ui::DataSource>("Data1");
    auto *data2 = control<ui::DataSource>("Data2");
    EXPECT_EQ(data1->caption(), QString("Area Code / Prefix List"));
    EXPECT_EQ(data2->caption(), QString("Prefix List"));
    EXPECT_EQ(data1->databaseName(), codes.path());
    EXPECT_EQ(data2->databaseName(), codes.path());
    EXPECT_EQ(data1->recordSource(), QString("Codes"));
    EXPECT_EQ(data2->recordSource(), QString("prefixlist"));
    // The upper grid shows all of Codes and the lower grid starts empty, since the fixture adds no
    // prefixlist rows.
    EXPECT_EQ(gridRows("DBGrid1"), CodesFixture::CodesRows);
    EXPECT_EQ(gridRows("DBGrid2"), 0);

    auto *link = control<ui::URLLink>("URLLink1");
    // The terms link is a file address for terms.htm in the database's folder.
    EXPECT_EQ(link->url(), QUrl::fromLocalFile(codes.folder() + "/terms.htm").toString());
    EXPECT_TRUE(link->url().startsWith("file:///"));
    EXPECT_EQ(link->text(), ui::URLLink::DefaultText);
}

TEST_F(PrefixEditorTest, OpensCentredOnTheMainWindow)
{
    mainWindow = new QWidget;
    mainWindow->setGeometry(100, 80, 900, 700);
    editor = new prefix::PrefixEditor(codes.folder(), codes.path(), {}, mainWindow);
    // Centring happens at construction, with no load or show. The 2-pixel allowance covers
    // rounding when a size is odd.
    EXPECT_LE((editor->geometry().center() - mainWindow->frameGeometry().center()).manhattanLength(), 2);
}

// Choosing a state reloads the other three pickers and leaves each of them unchosen, showing its
// prompt. A city then narrows the companies within that state: Springfield in NJ gives only
// Verizon.
TEST_F(PrefixEditorTest, StateNarrowsTheOtherPickersAndCityTheCompanies)
{
    open();
    choose("Combo1", "NJ");
    EXPECT_FALSE(ui::busyPointerShown());
    EXPECT_EQ(control<QComboBox>("Combo1")->currentText(), QString("NJ"));
    EXPECT_EQ(items("Combo3"), QStringList({"*", "Fort Lee", "Jersey City", "Newark", "Springfield"}));
    EXPECT_EQ(items("Combo2"), QStringList({"*", "201", "973"}));
    EXPECT_EQ(items("Combo4"), QStringList({"*", "Comcast", "Verizon"}));
    for (const char *picker : {"Combo2", "Combo3", "Combo4"})
        EXPECT_EQ(control<QComboBox>(picker)->currentIndex(), -1) << picker;
    EXPECT_EQ(control<QComboBox>("Combo3")->currentText(), QString("Select City"));
    EXPECT_EQ(control<QComboBox>("Combo2")->currentText(), QString("Select Area Code"));
    EXPECT_EQ(control<QComboBox>("Combo4")->currentText(), QString("Select Company"));

    choose("Combo3", "Springfield");
    EXPECT_EQ(items("Combo4"), QStringList({"*", "Verizon"}));
    EXPECT_EQ(control<QComboBox>("Combo4")->currentText(), QString("Select Company"));

    // "*" as the state matches no row: the three pickers keep "*" alone.
    choose("Combo1", "*");
    for (const char *picker : {"Combo2", "Combo3", "Combo4"})
        EXPECT_EQ(items(picker), QStringList({"*"})) << picker;
    EXPECT_TRUE(messages().isEmpty());
}

TEST_F(PrefixEditorTest, CityWithoutStateListsItsCompaniesInEveryState)
{
    open();
    // Without a state, O'Fallon matches both its IL and MO rows.
    choose("Combo3", "O'Fallon");
    EXPECT_EQ(items("Combo4"), QStringList({"*", "AT&T", "CenturyLink"}));
    // The other pickers are left alone.
    EXPECT_EQ(items("Combo1"), QStringList({"*", "IL", "MO", "NJ", "NY"}));
    EXPECT_EQ(items("Combo2").size(), 7);
    EXPECT_TRUE(messages().isEmpty());
}

TEST_F(PrefixEditorTest, BuildQueryShowsTheTextAndItsRows)
{
    open();
    click("Command3");
    // No choice gives a query with no Where clause and a space before the semicolon.
    EXPECT_EQ(control<QPlainTextEdit>("Text1")->toPlainText(), QString("SELECT * From Codes ;"));
    EXPECT_EQ(gridRows("DBGrid1"), CodesFixture::CodesRows);

    choose("Combo1", "NJ");
    choose("Combo2", "201");
    click("Command3");
    EXPECT_EQ(control<QPlainTextEdit>("Text1")->toPlainText(),
              QString("SELECT * From Codes Where [State]='NJ' AND NPA='201';"));
    EXPECT_EQ(control<ui::DataSource>("Data1")->recordSource(),
              QString("SELECT * From Codes Where [State]='NJ' AND NPA='201';"));
    // NJ and 201 match three rows: 200, 216 and 224.
    EXPECT_EQ(gridRows("DBGrid1"), 3);
    EXPECT_FALSE(ui::busyPointerShown());

    // Typed text is not a choice, not even an entry's text when the field is left: the city picker still
    // adds nothing and the company picker keeps its list.
    auto *city = control<QComboBox>("Combo3");
    city->lineEdit()->clear();
    QTest::keyClicks(city->lineEdit(), "Newark");
    // Emitting editingFinished stands for the user leaving the field. The picker's index stays -1,
    // so neither the query nor the companies change.
    emit city->lineEdit()->editingFinished();
    EXPECT_EQ(city->currentIndex(), -1);
    EXPECT_EQ(items("Combo4"), QStringList({"*", "Comcast", "Verizon"}));
    click("Command3");
    EXPECT_EQ(control<QPlainTextEdit>("Text1")->toPlainText(),
              QString("SELECT * From Codes Where [State]='NJ' AND NPA='201';"));

    // Changing the state resets the area code picker, so the NPA condition drops out of the next
    // query.
    choose("Combo1", "IL");
    choose("Combo3", "O'Fallon");
    click("Command3");
    EXPECT_EQ(control<QPlainTextEdit>("Text1")->toPlainText(),
              QString("SELECT * From Codes Where [State]='IL' AND RC='O''Fallon';"));
    EXPECT_EQ(gridRows("DBGrid1"), 1);
    EXPECT_TRUE(messages().isEmpty());
}

// Run Query executes the typed text as it stands. A refused text shows a message and leaves the
// last accepted record source, and its rows, in place.
TEST_F(PrefixEditorTest, RunQueryShowsEditedTextAndReportsARefusedOne)
{
    open();
    auto *text = control<QPlainTextEdit>("Text1");
    text->setPlainText("SELECT * FROM Codes WHERE NPA = '973'");
    click("Command6");
    EXPECT_EQ(gridRows("DBGrid1"), 3);
    EXPECT_TRUE(messages().isEmpty());

    text->setPlainText("SELECT * FROM Codes WHERE");
    click("Command6");
    EXPECT_EQ(messages(), QStringList({"Error in SQL Query!"}));
    // The grid keeps the rows it showed, and the text stays for the user to mend.
    EXPECT_EQ(gridRows("DBGrid1"), 3);
    EXPECT_EQ(control<ui::DataSource>("Data1")->recordSource(),
              QString("SELECT * FROM Codes WHERE NPA = '973'"));
    EXPECT_EQ(text->toPlainText(), QString("SELECT * FROM Codes WHERE"));
    EXPECT_FALSE(ui::busyPointerShown());
}

TEST_F(PrefixEditorTest, AppendTwiceThenClearCountsInTheMessages)
{
    open();
    choose("Combo1", "NJ");
    choose("Combo2", "201");
    click("Command3");
    // Appends the three rows that Build Query just selected.
    click("Command4");
    EXPECT_EQ(messages(), QStringList({"Finished Appending 3 records to prefix list!"}));
    EXPECT_EQ(codes.count("prefixlist"), 3);
    // Only a completed append calls the owner's refresh.
    EXPECT_EQ(ownerRefreshes, 1);
    EXPECT_EQ(gridRows("DBGrid2"), 3);
    EXPECT_EQ(statusTexts(), NoStatus);
    EXPECT_FALSE(ui::busyPointerShown());

    click("Command4");
    EXPECT_EQ(messages().last(), QString("Finished Appending 3 records to prefix list!"));
    // Appending the same query again adds the same three rows again; nothing filters duplicates.
    EXPECT_EQ(codes.count("prefixlist"), 6);
    // Appended rows are stored with done False.
    EXPECT_EQ(codes.scalar("SELECT Count(*) FROM prefixlist WHERE ac = '201' AND done = False").toInt(), 6);
    EXPECT_EQ(gridRows("DBGrid2"), 6);

    ui::Dialogs::instance().queueAnswer(ui::Answer::No);
    // Answering No leaves the table and the refresh count unchanged.
    click("Command5");
    EXPECT_EQ(messages().last(), QString("This will delete your prefix list are you sure?"));
    EXPECT_EQ(codes.count("prefixlist"), 6);

    ui::Dialogs::instance().queueAnswer(ui::Answer::Yes);
    click("Command5");
    // Messages so far: two appends and the first question, so the new question and its result sit
    // at indexes 3 and 4.
    EXPECT_EQ(messages().mid(3), QStringList({"This will delete your prefix list are you sure?",
                                              "Finished deleting 6 records from prefix list!"}));
    EXPECT_EQ(codes.count("prefixlist"), 0);
    EXPECT_EQ(gridRows("DBGrid2"), 0);
    // Two appends and one deletion make three refreshes.
    EXPECT_EQ(ownerRefreshes, 3);
    EXPECT_EQ(statusTexts(), NoStatus);

    ui::Dialogs::instance().queueAnswer(ui::Answer::Yes);
    click("Command5");
    // Clearing an empty table reports that there is nothing to delete and does not refresh the
    // owner.
    EXPECT_EQ(messages().mid(5), QStringList({"This will delete your prefix list are you sure?",
                                              "You have no records to delete!"}));
    EXPECT_EQ(ownerRefreshes, 3);
}

TEST_F(PrefixEditorTest, StatusLabelsShowTheActionWhileItRuns)
{
    open();
    control<QPlainTextEdit>("Text1")->setPlainText("SELECT * FROM Codes");
    QStringList seen;
    // The count label is read when the message shows, before the labels are emptied.
    QObject::connect(&ui::Dialogs::instance(), &ui::Dialogs::dialogShown, editor,
                     [&](const ui::ShownDialog &) { seen << statusTexts().join("|"); });
    click("Command4");
    ui::Dialogs::instance().queueAnswer(ui::Answer::Yes);
    click("Command5");
    // The append reports all ten rows, since Text1 holds the typed query and no Where clause. The
    // clear's question comes before deleting starts, so its labels are empty.
    EXPECT_EQ(seen, QStringList({"Appending|10|Records", "||", "Deleting|10|Records"}));
    EXPECT_EQ(statusTexts(), NoStatus);
}

TEST_F(PrefixEditorTest, AppendWithoutQueryOrWithARefusedOneAddsNothing)
{
    open();
    click("Command4");
    EXPECT_EQ(messages(), QStringList({"You must first create a query!"}));
    EXPECT_FALSE(ui::busyPointerShown());

    control<QPlainTextEdit>("Text1")->setPlainText("SELECT * FROM Codes WHERE");
    click("Command4");
    // A query that runs but selects only State is refused with the same message as a broken one.
    control<QPlainTextEdit>("Text1")->setPlainText("SELECT State FROM Codes");
    click("Command4");
    EXPECT_EQ(messages().mid(1), QStringList({"Error in SQL Query!", "Error in SQL Query!"}));
    EXPECT_EQ(codes.count("prefixlist"), 0);
    EXPECT_EQ(ownerRefreshes, 0);
    EXPECT_EQ(statusTexts(), NoStatus);
    EXPECT_FALSE(ui::busyPointerShown());
}

// Reset sets done to false and turns XX and page into empty text, not Null, which the rows helper
// would show as <null>. It does not call the owner's refresh.
TEST_F(PrefixEditorTest, ResetClearsBookkeepingOfTheChosenTableOnly)
{
    codes.execute({
        "INSERT INTO prefixlist (ac, pre, done, XX, page) VALUES ('201', '200', True, '57', '3')",
        "INSERT INTO prefixlist (ac, pre, done) VALUES ('201', '216', False)",
    });
    open();
    click("Command2");
    EXPECT_EQ(messages(), QStringList({"Finished reseting list!"}));
    EXPECT_EQ(codes.rows("SELECT * FROM prefixlist ORDER BY pre", {"ac", "pre", "done", "XX", "page"}),
              QStringList({"201|200|false||", "201|216|false||"}));
    EXPECT_EQ(ownerRefreshes, 0);
}

TEST_F(PrefixEditorTest, ActsOnTheOwnersTableWhileTheLowerGridKeepsPrefixlist)
{
    codes.execute(
        {"CREATE TABLE other (ac TEXT(3), pre TEXT(3), done YESNO, [Last Update] DATETIME, XX TEXT(2), "
         "page TEXT(10))",
         "INSERT INTO prefixlist (ac, pre, done) VALUES ('555', '123', True)",
         "INSERT INTO other (ac, pre, done, XX) VALUES ('555', '999', True, '12')"});
    // The other table allows empty text in XX and page, since reset writes empty text into those
    // fields.
    codes.open().tableDefs()["other"].fields()["XX"].setAllowZeroLength(true);
    codes.open().tableDefs()["other"].fields()["page"].setAllowZeroLength(true);
    chosenTable = "other";
    open();
    control<QPlainTextEdit>("Text1")->setPlainText("SELECT * From Codes Where RC='O''Fallon';");
    // Append, reset and clear act on the table named by the owner, while the lower grid stays
    // bound to prefixlist.
    click("Command4");
    EXPECT_EQ(messages().last(), QString("Finished Appending 2 records to prefix list!"));
    // One row was there and the two O'Fallon rows were added, making three.
    EXPECT_EQ(codes.count("other"), 3);
    EXPECT_EQ(codes.count("prefixlist"), 1);
    EXPECT_EQ(control<ui::DataSource>("Data2")->recordSource(), QString("prefixlist"));
    EXPECT_EQ(gridRows("DBGrid2"), 1);

    click("Command2");
    EXPECT_EQ(codes.scalar("SELECT Count(*) FROM other WHERE done = False AND XX = ''").toInt(), 3);
    EXPECT_EQ(codes.scalar("SELECT done FROM prefixlist").toBool(), true);

    ui::Dialogs::instance().queueAnswer(ui::Answer::Yes);
    click("Command5");
    EXPECT_EQ(messages().last(), QString("Finished deleting 3 records from prefix list!"));
    EXPECT_EQ(codes.count("other"), 0);
    EXPECT_EQ(codes.count("prefixlist"), 1);
    EXPECT_EQ(gridRows("DBGrid2"), 1);
}

TEST_F(PrefixEditorTest, ATableNameThatIsNoTableChangesNothing)
{
    chosenTable = "no such list";
    open();
    // The expected text is the engine's own description for the missing table.
    const QString notFound = db::errorDescription(db::Err::TableNotFound, "no such list");
    control<QPlainTextEdit>("Text1")->setPlainText("SELECT * FROM Codes");
    click("Command4");
    ui::Dialogs::instance().queueAnswer(ui::Answer::Yes);
    click("Command5");
    click("Command2");
    // Each action reports the missing table. Clear still asks its question first and fails only
    // after the Yes.
    EXPECT_EQ(messages(), QStringList({notFound, "This will delete your prefix list are you sure?", notFound,
                                       notFound}));
    EXPECT_EQ(codes.count("prefixlist"), 0);
    EXPECT_EQ(codes.count("Codes"), CodesFixture::CodesRows);
    EXPECT_EQ(ownerRefreshes, 0);
    EXPECT_EQ(statusTexts(), NoStatus);
    EXPECT_FALSE(ui::busyPointerShown());
}

// The picker queries fail once at load, and that failure is reported once. The pickers stay empty
// with their prompts, and both grids stay empty.
TEST_F(PrefixEditorTest, MissingCodesTableIsReportedAtOpenAndPickersKeepTheirPrompt)
{
    codes.execute({"DROP TABLE Codes"});
    open();
    const QString notFound = db::errorDescription(db::Err::TableNotFound, "Codes");
    EXPECT_EQ(messages(), QStringList({notFound}));
    EXPECT_FALSE(ui::busyPointerShown());
    EXPECT_EQ(control<QComboBox>("Combo1")->count(), 0);
    EXPECT_EQ(control<QComboBox>("Combo1")->currentText(), QString("Select State"));
    EXPECT_EQ(gridRows("DBGrid1"), 0);
    EXPECT_EQ(gridRows("DBGrid2"), 0);

    click("Command3");
    // Build Query against the missing table is reported as an error in the query, and the busy
    // pointer is still cleared.
    EXPECT_EQ(messages().last(), QString("Error in SQL Query!"));
    EXPECT_FALSE(ui::busyPointerShown());
}

TEST_F(PrefixEditorTest, CloseDeletesTheWindow)
{
    open();
    click("Command1");
    // Close only schedules the deletion. Sending the DeferredDelete events runs it, and the
    // QPointer then reads null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(editor.isNull());
}
