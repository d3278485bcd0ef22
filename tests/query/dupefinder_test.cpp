// The dupe finder offscreen over a real master database, driven with the driver's own mouse actions and
// its messages answered by script.
#include "dialogdriving.h"
#include "phonebookfixture.h"
#include "windowprobe.h"

#include <dupefinder.h>
#include <savedquery.h>

#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

const QString Created = QStringLiteral("Query created successfully!");
const QString Exists = QStringLiteral("Query already exists please delete old query first!");
const QString TooMany = QStringLiteral("Select up to 10 fields only!");
const QString LnFnText = QStringLiteral(
    "SELECT [phonebook].[ln], [phonebook].[fn], [phonebook].[index] FROM [phonebook] WHERE ((([phonebook].[ln]) IN "
    "(SELECT [ln] FROM [phonebook] AS Tmp GROUP BY [ln], [fn] HAVING Count(*)>1  AND [ln]=[phonebook].[ln] AND "
    "[fn]=[phonebook].[fn]))) ORDER BY [phonebook].[ln], [phonebook].[fn];");

QStringList entries(const QListWidget *list)
{
    QStringList texts;
    for (int r = 0; r < list->count(); ++r)
        texts << list->item(r)->text();
    return texts;
}

class DupeFinderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        startScriptedDialogs();
        // Smith John three times and Jones Ann twice; Smith Ann shares only the surname.
        master.execute({
            "INSERT INTO phonebook (ln, fn, c) VALUES ('Smith', 'John', 'Newark')",
            "INSERT INTO phonebook (ln, fn, c) VALUES ('Smith', 'John', 'Avenel')",
            "INSERT INTO phonebook (ln, fn, c) VALUES ('Jones', 'Ann', 'Newark')",
            "INSERT INTO phonebook (ln, fn, c) VALUES ('Smith', 'Ann', 'Newark')",
        });
        phonebookFields = master.open().fieldNames(QStringLiteral("phonebook"));
    }

    void TearDown() override
    {
        delete window;
        delete mainWindow;
        ui::Dialogs::instance().clearQueues();
    }

    query::DupeFinder *open()
    {
        if (!mainWindow) {
            mainWindow = new QWidget;
            mainWindow->setGeometry(100, 100, 900, 700);
        }
        auto *opened = new query::DupeFinder(master.path(), mainWindow);
        opened->load();
        opened->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(opened));
        if (!window)
            window = opened;
        return opened;
    }

    template <typename T = QWidget>
    T *control(const char *name, const QWidget *in = nullptr) const
    {
        return findControl<T>(in ? in : window.data(), name);
    }
    QListWidget *list(const char *name, const QWidget *in = nullptr) const { return control<QListWidget>(name, in); }
    QPushButton *button(const char *name, const QWidget *in = nullptr) const { return control<QPushButton>(name, in); }

    void choose(const char *listName, const QString &entry, const QWidget *in = nullptr)
    {
        clickOn(list(listName, in), entry);
    }
    void press(const char *name, const QWidget *in = nullptr) { clickOn(button(name, in)); }

    // Step 0 to step 2 with phonebook, ln and fn as duplicate value fields.
    void toAdditionalFields(const QWidget *in = nullptr)
    {
        choose("List1", QStringLiteral("phonebook"), in);
        press("Command1", in);
        for (const char *field : {"ln", "fn"}) {
            choose("List2", QLatin1String(field), in);
            press("Command5", in);
        }
        press("Command1", in);
    }

    QStringList queryNames() const
    {
        QStringList names;
        for (const db::QueryDef &def : master.open().queryDefs().items())
            names << def.name();
        return names;
    }

    PhonebookFixture master;
    QStringList phonebookFields;
    QWidget *mainWindow = nullptr;
    QPointer<query::DupeFinder> window;
};

TEST_F(DupeFinderTest, OpensOnTheWelcomeStepWithEveryControl)
{
    master.execute({"CREATE TABLE [Owner's list] ([last name] TEXT(20))"});
    ASSERT_EQ(query::saveNamedQuery(master.open(), "A query", "SELECT [ln] FROM [phonebook];").outcome,
              query::QuerySave::Saved);
    open();
    EXPECT_EQ(window->objectName(), "Form9");
    EXPECT_EQ(window->windowTitle(), "Dupe Finder");
    EXPECT_TRUE(window->isWindow());
    EXPECT_EQ(window->windowModality(), Qt::NonModal);
    // Tables first, then saved queries.
    EXPECT_EQ(entries(list("List1")), (QStringList{"Codes", "Housing Data", "Income Data", "Owner's list", "phonebook",
                                                   "Population Data", "prefixlist", "Summary Data", "USA", "A query"}));

    const struct {
        const char *name;
        const char *caption;
        const char *tip;
    } buttons[] = {
        {"Command1", "Next>", ""},
        {"Command2", "<<Previous", ""},
        {"Command3", "Cancel", ""},
        {"Command5", ">", ""},
        {"Command6", "<", ""},
        {"Command7", ">", "Click to add selected fields  to query."},
        {"Command4", "<", "Click to remove selected fields from query."},
        {"Command9", ">>", "Click to add all additional fields to query."},
        {"Command8", "<<", "Click to remove all fields from query."},
    };
    for (const auto &b : buttons) {
        EXPECT_EQ(button(b.name)->text(), b.caption) << b.name;
        EXPECT_EQ(button(b.name)->toolTip(), b.tip) << b.name;
    }
    const struct {
        const char *name;
        const char *text;
    } labels[] = {
        {"lblTitle", "Find Dupes Wizard"},
        {"lblWelcome", "The Find Dupes Wizard makes it easy to find duplicate records in your data. This Wizard "
                       "guides you through the steps to find duplicate records in your database file."},
        {"lblPrompt", "Please Select the table or Query that may contain duplicate field values."},
        {"Label1", "Available Fields"},
        {"Label2", "Duplicate Value Fields"},
        {"Label3", "Additional Fields"},
        {"Label4", "Additional Query Fields"},
    };
    for (const auto &l : labels)
        EXPECT_EQ(control<QLabel>(l.name)->text(), l.text) << l.name;
    EXPECT_FALSE(control<QLabel>("imgWizard(1)")->pixmap().isNull());

    for (const char *name : {"List4", "List5"})
        EXPECT_EQ(list(name)->selectionMode(), QAbstractItemView::ExtendedSelection) << name;
    EXPECT_TRUE(control("picWizard(0)")->isVisible());
    for (const char *hidden : {"picHeader", "picWizard(1)", "picWizard(2)", "Text1"})
        EXPECT_FALSE(control(hidden)->isVisible()) << hidden;
    EXPECT_FALSE(button("Command1")->isEnabled());
    EXPECT_FALSE(button("Command2")->isEnabled());
    EXPECT_EQ(window->step(), 0);
}

TEST_F(DupeFinderTest, EachStepShowsItsPanelHeaderAndNext)
{
    open();
    choose("List1", QStringLiteral("phonebook"));
    EXPECT_TRUE(button("Command1")->isEnabled());
    EXPECT_EQ(entries(list("List2")), phonebookFields);

    const struct {
        int step;
        const char *panel;
        const char *header;
        const char *explanation;
        const char *next;
        bool nextEnabled;
    } looks[] = {
        {1, "picWizard(1)", "Select Fields with dupes", "Which fields might contain duplicate information?", "Next>",
         false},
        {2, "picWizard(2)", "Select additional Fields",
         "Select any additional fields you would like to display in your query.", "Finish", true},
    };
    press("Command1");
    for (const auto &look : looks) {
        if (look.step == 2) {
            choose("List2", QStringLiteral("z"));
            press("Command5");
            EXPECT_TRUE(button("Command1")->isEnabled());
            press("Command1");
        }
        EXPECT_EQ(window->step(), look.step);
        for (const char *panel : {"picWizard(0)", "picWizard(1)", "picWizard(2)"})
            EXPECT_EQ(control(panel)->isVisible(), QLatin1String(panel) == QLatin1String(look.panel))
                << panel << " at step " << look.step;
        EXPECT_TRUE(control("picHeader")->isVisible());
        EXPECT_EQ(control<QLabel>("lblHeader")->text(), look.header);
        EXPECT_EQ(control<QLabel>("lblStep")->text(), look.explanation);
        EXPECT_EQ(button("Command1")->text(), look.next);
        EXPECT_EQ(button("Command1")->isEnabled(), look.nextEnabled) << look.step;
        EXPECT_TRUE(button("Command2")->isEnabled());
    }

    // Back: step 1 with its field chosen, then the welcome step with its source.
    press("Command2");
    EXPECT_EQ(window->step(), 1);
    EXPECT_EQ(button("Command1")->text(), "Next>");
    EXPECT_TRUE(button("Command1")->isEnabled());
    press("Command2");
    EXPECT_EQ(window->step(), 0);
    EXPECT_TRUE(control("picWizard(0)")->isVisible());
    EXPECT_FALSE(control("picHeader")->isVisible());
    EXPECT_FALSE(button("Command2")->isEnabled());
    EXPECT_TRUE(button("Command1")->isEnabled());
    EXPECT_EQ(entries(list("List3")), QStringList{"z"});
}

TEST_F(DupeFinderTest, DuplicateFieldsMoveAndStopAtTen)
{
    open();
    choose("List1", QStringLiteral("phonebook"));
    press("Command1");
    const QStringList ten = phonebookFields.mid(0, 10);
    for (const QString &field : ten) {
        choose("List2", field);
        press("Command5");
        // A moved field leaves nothing selected: pressing again moves nothing.
        press("Command5");
    }
    EXPECT_EQ(entries(list("List3")), ten);
    EXPECT_TRUE(shownMessages().isEmpty());

    const QString eleventh = phonebookFields.at(10);
    choose("List2", eleventh);
    press("Command5");
    EXPECT_EQ(shownMessages(), QStringList{TooMany});
    EXPECT_EQ(entries(list("List3")), ten);
    EXPECT_EQ(entries(list("List2")), phonebookFields.mid(10));

    // "<" puts a field back at the end of the available ones; none left disables Next.
    choose("List3", phonebookFields.first());
    press("Command6");
    EXPECT_EQ(entries(list("List2")).last(), phonebookFields.first());
    for (int i = 1; i < 10; ++i) {
        choose("List3", phonebookFields.at(i));
        press("Command6");
    }
    EXPECT_EQ(list("List3")->count(), 0);
    EXPECT_EQ(list("List2")->count(), phonebookFields.size());
    EXPECT_FALSE(button("Command1")->isEnabled());
}

TEST_F(DupeFinderTest, GoingBackAndForthKeepsTheListsWithoutRepeats)
{
    open();
    toAdditionalFields();
    QStringList rest = phonebookFields;
    rest.removeAll("ln");
    rest.removeAll("fn");
    EXPECT_EQ(entries(list("List4")), rest);
    choose("List4", QStringLiteral("index"));
    press("Command7");
    EXPECT_EQ(entries(list("List5")), QStringList{"index"});

    press("Command2");
    press("Command1");
    rest.removeAll("index");
    EXPECT_EQ(entries(list("List4")), rest);
    EXPECT_EQ(entries(list("List5")), QStringList{"index"});

    // fn back among the available fields, c and index now duplicates.
    press("Command2");
    choose("List3", QStringLiteral("fn"));
    press("Command6");
    for (const char *field : {"c", "index"}) {
        choose("List2", QLatin1String(field));
        press("Command5");
    }
    press("Command1");
    rest.removeAll("c");
    rest << "fn";
    EXPECT_EQ(entries(list("List4")), rest);
    EXPECT_EQ(list("List5")->count(), 0);
}

TEST_F(DupeFinderTest, AnotherSourceEmptiesEveryFieldList)
{
    master.execute({"CREATE TABLE Towns (c TEXT(50), county TEXT(50))"});
    open();
    toAdditionalFields();
    press("Command9");
    press("Command2");
    press("Command2");
    choose("List1", QStringLiteral("Towns"));
    EXPECT_EQ(entries(list("List2")), (QStringList{"c", "county"}));
    for (const char *name : {"List3", "List4", "List5"})
        EXPECT_EQ(list(name)->count(), 0) << name;
    press("Command1");
    choose("List2", QStringLiteral("county"));
    press("Command5");
    press("Command1");
    EXPECT_EQ(entries(list("List4")), QStringList{"c"});
    EXPECT_EQ(list("List5")->count(), 0);
}

TEST_F(DupeFinderTest, AdditionalFieldButtonsMoveSelectedOrAllInListOrder)
{
    open();
    toAdditionalFields();
    QListWidget *offered = list("List4");
    QListWidget *chosen = list("List5");
    const QStringList all = entries(offered);
    // Selected out of order: they arrive in list order.
    for (const char *field : {"z", "c", "mi"})
        offered->findItems(QLatin1String(field), Qt::MatchExactly).first()->setSelected(true);
    press("Command7");
    EXPECT_EQ(entries(chosen), (QStringList{"mi", "c", "z"}));
    chosen->findItems("c", Qt::MatchExactly).first()->setSelected(true);
    press("Command4");
    EXPECT_EQ(entries(chosen), (QStringList{"mi", "z"}));
    EXPECT_EQ(entries(offered).last(), "c");
    press("Command9");
    EXPECT_EQ(offered->count(), 0);
    EXPECT_EQ(chosen->count(), all.size());
    press("Command8");
    EXPECT_EQ(chosen->count(), 0);
    EXPECT_EQ(offered->count(), all.size());
}

TEST_F(DupeFinderTest, FinishSavesTheQueryAndCloses)
{
    open();
    toAdditionalFields();
    choose("List4", QStringLiteral("index"));
    press("Command7");
    press("Command1");
    EXPECT_EQ(shownMessages(), QStringList{Created});
    EXPECT_TRUE(window.isNull());
    db::Database database = master.open();
    EXPECT_EQ(database.queryDefs().item("phonebook Dupes").sql(), LnFnText);
    // Smith John three times, Jones Ann twice.
    EXPECT_EQ(master.count("phonebook Dupes"), 5);
    EXPECT_EQ(master.column("SELECT fn FROM [phonebook Dupes]"), (QStringList{"Ann", "Ann", "John", "John", "John"}));
}

TEST_F(DupeFinderTest, FinishWithoutAdditionalFieldsOnAnEmptyTable)
{
    master.execute({"CREATE TABLE [Empty list] ([last name] TEXT(20))"});
    open();
    choose("List1", QStringLiteral("Empty list"));
    press("Command1");
    choose("List2", QStringLiteral("last name"));
    press("Command5");
    press("Command1");
    EXPECT_EQ(list("List4")->count(), 0);
    press("Command1");
    EXPECT_EQ(shownMessages(), QStringList{Created});
    EXPECT_EQ(master.count("Empty list Dupes"), 0);
}

TEST_F(DupeFinderTest, ATakenOrRefusedNameWritesNothing)
{
    const QString longTable = QStringLiteral("a table with a name of sixty characters, which is quite long");
    ASSERT_EQ(longTable.size(), 60);
    struct Case {
        const char *what;
        QStringList setUp;
        QString source;
        bool engineMessage; // else the exists message
    };
    const Case cases[] = {
        {"a saved query", {"CREATE TABLE Towns (c TEXT(50))", "INSERT INTO Towns (c) VALUES ('x')"}, "Towns", false},
        {"a table in another case", {"CREATE TABLE Streets (c TEXT(50))", "CREATE TABLE [STREETS DUPES] (c TEXT(5))"},
         "Streets", false},
        {"a name over 64 characters", {QStringLiteral("CREATE TABLE [%1] (c TEXT(50))").arg(longTable)}, longTable,
         true},
    };
    // The first case's query is there before: the wizard on the same source finds it.
    master.execute(cases[0].setUp);
    ASSERT_EQ(query::saveNamedQuery(master.open(), "Towns Dupes", "SELECT [c] FROM [Towns];").outcome,
              query::QuerySave::Saved);
    for (const Case &c : cases) {
        if (&c != &cases[0])
            master.execute(c.setUp);
        const QStringList before = queryNames();
        ui::Dialogs::instance().shown().clear();
        QPointer<query::DupeFinder> opened = open();
        choose("List1", c.source, opened);
        press("Command1", opened);
        choose("List2", QStringLiteral("c"), opened);
        press("Command5", opened);
        press("Command1", opened);
        press("Command1", opened);
        const QStringList messages = shownMessages();
        ASSERT_EQ(messages.size(), 1) << c.what;
        if (c.engineMessage)
            EXPECT_TRUE(messages.first() != Exists && messages.first() != Created && !messages.first().isEmpty())
                << c.what << ": " << messages.first().toStdString();
        else
            EXPECT_EQ(messages.first(), Exists) << c.what;
        EXPECT_TRUE(opened.isNull()) << c.what;
        EXPECT_EQ(queryNames(), before) << c.what;
    }
    EXPECT_EQ(master.open().queryDefs().item("Towns Dupes").sql(), "SELECT [c] FROM [Towns];");
}

TEST_F(DupeFinderTest, CancelAtEveryStepWritesNothing)
{
    for (int step = 0; step <= 2; ++step) {
        QPointer<query::DupeFinder> opened = open();
        choose("List1", QStringLiteral("phonebook"), opened);
        if (step >= 1) {
            press("Command1", opened);
            choose("List2", QStringLiteral("ln"), opened);
            press("Command5", opened);
        }
        if (step >= 2)
            press("Command1", opened);
        ASSERT_EQ(opened->step(), step);
        press("Command3", opened);
        EXPECT_TRUE(opened.isNull()) << step;
        EXPECT_TRUE(queryNames().isEmpty()) << step;
    }
    EXPECT_TRUE(shownMessages().isEmpty());
}

TEST_F(DupeFinderTest, ASourceThatCannotBeOpenedShowsTheEngineMessage)
{
    master.execute({"CREATE TABLE Gone (c TEXT(50))"});
    ASSERT_EQ(query::saveNamedQuery(master.open(), "Broken", "SELECT [c] FROM [Gone];").outcome,
              query::QuerySave::Saved);
    master.execute({"DROP TABLE Gone"});
    open();
    choose("List1", QStringLiteral("phonebook"));
    press("Command1");
    choose("List2", QStringLiteral("ln"));
    press("Command5");
    press("Command2");
    choose("List1", QStringLiteral("Broken"));
    const QStringList messages = shownMessages();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages.first().contains("Gone")) << messages.first().toStdString();
    for (const char *name : {"List2", "List3", "List4", "List5"})
        EXPECT_EQ(list(name)->count(), 0) << name;
    EXPECT_FALSE(button("Command1")->isEnabled());
}

TEST_F(DupeFinderTest, TwoOpenWindowsKeepTheirOwnSteps)
{
    master.execute({"CREATE TABLE Towns (c TEXT(50))"});
    open();
    toAdditionalFields();
    query::DupeFinder *second = open();
    EXPECT_EQ(window->step(), 2);
    EXPECT_EQ(second->step(), 0);
    choose("List1", QStringLiteral("Towns"), second);
    press("Command1", second);
    EXPECT_EQ(window->step(), 2);
    EXPECT_EQ(button("Command1")->text(), "Finish");
    press("Command1");
    EXPECT_EQ(shownMessages(), QStringList{Created});
    EXPECT_EQ(second->step(), 1);
    EXPECT_EQ(queryNames(), QStringList{"phonebook Dupes"});
    delete second;
}

} // namespace
