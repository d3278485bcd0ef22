// The advanced query designer offscreen over a real master database, messages answered by script, its
// dialogs stood in for by a recorder of what it asked of them.
#include "phonebookfixture.h"

#include <advancedquery.h>

#include <checklist.h>
#include <datagrid.h>
#include <datasource.h>
#include <dialogs.h>
#include <urllink.h>
#include <waitcursor.h>

#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTest>
#include <QUrl>

#include "qtprint.h"
#include "windowprobe.h"

#include <gtest/gtest.h>

namespace {

const QString NoRecordsFound = QStringLiteral("No Records selected or none found.");
const QString DuplicateTable = QStringLiteral("Please check table Name! (Duplicate table names not allowed)");
const QString DuplicateQuery = QStringLiteral("Please check query Name! (Duplicate query names not allowed!)");
const QString DeleteQuestion =
    QStringLiteral("This will delete all records in datagrid. Are you sure you want to continue?");

// What the designer asked of its dialogs.
struct RecordedDialogs : query::DesignerDialogs {
    QList<QStringList> handed;
    QStringList shown;

    void handTables(const QStringList &tables) override { handed << tables; }
    void showCalculatedField() override { shown << QStringLiteral("Form4"); }
    void showJoin() override { shown << QStringLiteral("Form5"); }
    void showAppend() override { shown << QStringLiteral("Form11"); }
    void showRemoval() override { shown << QStringLiteral("Form6"); }
};

class AdvancedQueryTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        startScriptedDialogs();
        master.execute({"CREATE TABLE A (k TEXT(10), x TEXT(10))", "INSERT INTO A (k, x) VALUES ('1', 'a1')"});
    }

    void TearDown() override
    {
        delete window;
        delete mainWindow;
        ui::Dialogs::instance().clearQueues();
        ui::setDefaultPointer();
    }

    query::AdvancedQuery &open()
    {
        mainWindow = new QWidget;
        mainWindow->setGeometry(100, 100, 900, 700);
        window = new query::AdvancedQuery(master.folder(), master.path(), &dialogs, mainWindow);
        window->load();
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window));
        return *window;
    }

    template <typename T = QWidget>
    T *control(const char *name) const { return findControl<T>(window, name); }
    ui::CheckList *list(const char *name) const { return control<ui::CheckList>(name); }
    void click(const char *name) { control<QAbstractButton>(name)->click(); }
    QString caption() const { return control<ui::DataSource>("Data1")->caption(); }
    QString sql() const { return control<QPlainTextEdit>("Text2")->toPlainText(); }
    bool gridShown() const { return control<ui::DataGrid>("DBGrid1")->isVisible(); }
    int gridRows() const { return control<ui::DataGrid>("DBGrid1")->model()->rowCount(); }

    // A mouse click on an entry's check box, as a person (and the driver's tick) makes it.
    void tick(const char *listName, const QString &entry)
    {
        ui::CheckList *l = list(listName);
        const QList<QListWidgetItem *> found = l->findItems(entry, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << entry.toStdString();
        l->scrollToItem(found.first());
        const QModelIndex index = l->indexFromItem(found.first());
        QStyleOptionViewItem option;
        option.initFrom(l);
        option.rect = l->visualRect(index);
        option.features = QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDisplay;
        option.text = entry;
        const QRect box = l->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, l);
        QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, box.center());
        QCoreApplication::processEvents();
    }

    // A click on an entry's text, away from its check box.
    void clickEntry(const char *listName, const QString &entry)
    {
        ui::CheckList *l = list(listName);
        const QList<QListWidgetItem *> found = l->findItems(entry, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << entry.toStdString();
        l->scrollToItem(found.first());
        const QRect rect = l->visualItemRect(found.first());
        QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, QPoint(rect.right() - 4, rect.center().y()));
        QCoreApplication::processEvents();
    }

    void doubleClickEntry(const char *listName, const QString &entry)
    {
        ui::CheckList *l = list(listName);
        const QList<QListWidgetItem *> found = l->findItems(entry, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << entry.toStdString();
        l->scrollToItem(found.first());
        const QPoint at(l->visualItemRect(found.first()).right() - 4, l->visualItemRect(found.first()).center().y());
        QTest::mouseDClick(l->viewport(), Qt::LeftButton, {}, at);
        QCoreApplication::processEvents();
    }

    // The list's double-click signal for an entry (the scenarios double-click with the mouse).
    void activate(const char *listName, const QString &entry)
    {
        const QList<QListWidgetItem *> found = list(listName)->findItems(entry, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << entry.toStdString();
        emit list(listName)->itemDoubleClicked(found.first());
    }

    // Ticks phonebook and its field ln, the simplest query that finds rows.
    void phonebookNames()
    {
        tick("List3", QStringLiteral("phonebook"));
        tick("List1", QStringLiteral("[phonebook].[ln]"));
    }

    void sqlView(const QString &text)
    {
        control<QRadioButton>("Option1(1)")->click();
        control<QPlainTextEdit>("Text2")->setPlainText(text);
    }

    QString savedSql(const QString &query) const { return master.open().queryDefs().item(query).sql(); }

    PhonebookFixture master;
    RecordedDialogs dialogs;
    QWidget *mainWindow = nullptr;
    QPointer<query::AdvancedQuery> window;
};

// ---- window and controls ----------------------------------------------------------------------------

TEST_F(AdvancedQueryTest, ControlsCaptionsTipsAndTags)
{
    open();
    EXPECT_EQ(window->objectName(), "Form1");
    EXPECT_EQ(window->windowTitle(), "Advanced Query");
    EXPECT_TRUE(window->isWindow());
    EXPECT_EQ(window->windowModality(), Qt::NonModal);
    const struct {
        const char *name;
        const char *caption;
        const char *tag;
        const char *tip;
    } buttons[] = {
        {"Command2", "Refresh", "rXY", ""},
        {"Command3", "Save Query", "rXY", ""},
        {"Command8", "Clear", "rXY", ""},
        {"Command1", "Close", "rXY", ""},
        {"Command6", "Build Table From Query", "rXY", ""},
        {"Command10", "Delete From Table", "rXY", ""},
        {"Command7", "Export to file", "rXY", ""},
        {"Command11", "Append to Table", "rXY", ""},
        {"Command5", "Add Join", "rXY", ""},
        {"Command4", "Build Field", "rXY", ""},
        {"Command9", "T", "rXY", "Move Selected to Top"},
        {"Command28", "^", "rXY", "Move Selected up One"},
        {"Command29", "v", "rXY", "Move Selected down One"},
        {"Option1(0)", "Design View", "rXY", ""},
        {"Option1(1)", "SQL View", "rXY", ""},
    };
    for (const auto &b : buttons) {
        const QAbstractButton *button = control<QAbstractButton>(b.name);
        ASSERT_NE(button, nullptr) << b.name;
        EXPECT_EQ(button->text(), b.caption) << b.name;
        EXPECT_EQ(button->property("tag").toString(), b.tag) << b.name;
        EXPECT_EQ(button->toolTip(), b.tip) << b.name;
    }
    QStringList labels;
    for (const QLabel *label : window->findChildren<QLabel *>(QString(), Qt::FindDirectChildrenOnly))
        labels << label->text() + QLatin1Char('=') + label->property("tag").toString();
    for (const char *label : {"Tables/Query=rY", "Dbl Click to Remove=rY", "Fields=rXY", "Relations=rXY",
                              "Custom / Calculated Fields=rXY", "Dbl Click to remove join=rXY",
                              "Dbl Click to remove custom field=rXY"})
        EXPECT_TRUE(labels.contains(QString::fromUtf8(label))) << label;
    const struct {
        const char *name;
        const char *tag;
        bool shown;
    } others[] = {
        {"DBGrid1", "sXY", false}, {"List3", "rysx", true}, {"List1", "rXY", true},  {"List2", "rXY", true},
        {"List4", "rXY", true},    {"List7", "", false},    {"Text2", "rYsX", false}, {"Data1", "", true},
        {"URLLink1", "rXY", true},
    };
    for (const auto &o : others) {
        EXPECT_EQ(control(o.name)->property("tag").toString(), o.tag) << o.name;
        EXPECT_EQ(control(o.name)->isVisible(), o.shown) << o.name;
    }
    EXPECT_TRUE(control<QRadioButton>("Option1(0)")->isChecked());
    EXPECT_TRUE(control("Command7")->isEnabled());
    EXPECT_EQ(caption(), "");
    EXPECT_EQ(control<ui::URLLink>("URLLink1")->url(),
              QUrl::fromLocalFile(master.folder() + QStringLiteral("/census.htm")).toString());
}

TEST_F(AdvancedQueryTest, TablesListQueriesFirstThenPlainTables)
{
    master.open().createQueryDef(QStringLiteral("NJ"), QStringLiteral("SELECT * FROM phonebook WHERE s='NJ'"));
    open();
    const QStringList entries = list("List3")->entries();
    ASSERT_FALSE(entries.isEmpty());
    EXPECT_EQ(entries.first(), "NJ");
    for (const char *table : {"phonebook", "prefixlist", "USA", "Codes", "A"})
        EXPECT_TRUE(entries.contains(QString::fromUtf8(table))) << table;
    EXPECT_TRUE(list("List3")->tickedEntries().isEmpty());
}

// ---- the run -------------------------------------------------------------------------------------------

TEST_F(AdvancedQueryTest, ATableAndItsFieldFindTheRows)
{
    open();
    tick("List3", QStringLiteral("phonebook"));
    const QStringList fields = list("List1")->entries();
    ASSERT_GE(fields.size(), 3);
    EXPECT_EQ(fields[0], "[phonebook].*");
    EXPECT_EQ(fields[1], "[phonebook].[ln]");
    EXPECT_EQ(fields[2], "[phonebook].[fn]");
    EXPECT_EQ(dialogs.handed.last(), QStringList{QStringLiteral("phonebook")});
    // A table without a field is no query.
    EXPECT_EQ(caption(), NoRecordsFound);
    EXPECT_FALSE(gridShown());

    tick("List1", QStringLiteral("[phonebook].[ln]"));
    EXPECT_EQ(sql(), "SELECT [phonebook].[ln] FROM [phonebook] ;");
    EXPECT_EQ(caption(), "8 Records found");
    EXPECT_TRUE(gridShown());
    EXPECT_EQ(gridRows(), 8);
    EXPECT_EQ(control<ui::DataGrid>("DBGrid1")->model()->columnCount(), 1);
}

TEST_F(AdvancedQueryTest, AnEmptyResultHidesTheGrid)
{
    open();
    phonebookNames();
    ASSERT_TRUE(gridShown());
    window->addCustomField(QStringLiteral("WHERE [phonebook].[s]='ZZ' AS [State]"), QStringLiteral("NONE"));
    EXPECT_EQ(list("List4")->entries(), QStringList{QStringLiteral("WHERE [phonebook].[s]='ZZ' AS [State]")});
    EXPECT_FALSE(list("List4")->isTicked(0));
    tick("List4", QStringLiteral("WHERE [phonebook].[s]='ZZ' AS [State]"));
    EXPECT_EQ(sql(), "SELECT [phonebook].[s] AS [State], [phonebook].[ln] FROM [phonebook]  WHERE "
                     "(([phonebook].[s]='ZZ'));");
    EXPECT_EQ(caption(), NoRecordsFound);
    EXPECT_FALSE(gridShown());
    EXPECT_EQ(control<ui::DataSource>("Data1")->recordSource(), "");
}

TEST_F(AdvancedQueryTest, ACheckBoxClickRunsOnce)
{
    open();
    phonebookNames();
    QSignalSpy runs(control<ui::DataSource>("Data1"), &ui::DataSource::reset);
    tick("List1", QStringLiteral("[phonebook].[fn]"));
    EXPECT_EQ(runs.size(), 1);
    runs.clear();
    tick("List3", QStringLiteral("USA"));
    EXPECT_EQ(runs.size(), 1);
    // A click on a table's name keeps the ticked fields on top and runs once.
    runs.clear();
    clickEntry("List3", QStringLiteral("USA"));
    EXPECT_EQ(runs.size(), 1);
    EXPECT_EQ(list("List1")->tickedEntries(),
              (QStringList{QStringLiteral("[phonebook].[ln]"), QStringLiteral("[phonebook].[fn]")}));
    EXPECT_EQ(caption(), "56 Records found");
}

TEST_F(AdvancedQueryTest, UntickingATableKeepsTheOtherFieldsOnTop)
{
    open();
    tick("List3", QStringLiteral("phonebook"));
    tick("List3", QStringLiteral("USA"));
    tick("List1", QStringLiteral("[USA].[city]"));
    tick("List1", QStringLiteral("[phonebook].[ln]"));
    tick("List1", QStringLiteral("[USA].[zip]"));
    clickEntry("List3", QStringLiteral("USA"));
    // After a rebuild the ticked ones lead, in list order.
    const QStringList ticked = list("List1")->tickedEntries();
    ASSERT_EQ(ticked.size(), 3);
    EXPECT_EQ(list("List1")->entries().mid(0, 3), ticked);

    tick("List3", QStringLiteral("phonebook"));
    const QStringList entries = list("List1")->entries();
    for (const QString &entry : entries)
        EXPECT_FALSE(entry.startsWith(QStringLiteral("[phonebook]"))) << entry.toStdString();
    EXPECT_EQ(list("List1")->tickedEntries(), (QStringList{"[USA].[zip]", "[USA].[city]"}));
    EXPECT_EQ(entries.mid(0, 2), list("List1")->tickedEntries());
    EXPECT_EQ(entries[2], "[USA].*");
    EXPECT_EQ(caption(), "7 Records found");
}

TEST_F(AdvancedQueryTest, UpAndDownMoveTheCurrentFieldAndTickIt)
{
    open();
    tick("List3", QStringLiteral("A"));
    ui::CheckList *fields = list("List1");
    ASSERT_EQ(fields->entries(), (QStringList{"[A].*", "[A].[k]", "[A].[x]"}));
    fields->setCurrentRow(0);
    click("Command28");
    EXPECT_EQ(fields->entries(), (QStringList{"[A].*", "[A].[k]", "[A].[x]"}));
    EXPECT_TRUE(fields->tickedEntries().isEmpty());
    fields->setCurrentRow(2);
    click("Command29");
    EXPECT_EQ(fields->entries(), (QStringList{"[A].*", "[A].[k]", "[A].[x]"}));
    EXPECT_TRUE(fields->tickedEntries().isEmpty());

    click("Command28"); // [A].[x] one up, ticked, run
    EXPECT_EQ(fields->entries(), (QStringList{"[A].*", "[A].[x]", "[A].[k]"}));
    EXPECT_EQ(fields->tickedEntries(), QStringList{"[A].[x]"});
    EXPECT_EQ(fields->currentRow(), 1);
    EXPECT_EQ(caption(), "1 Records found");
    fields->setCurrentRow(0);
    click("Command29");
    EXPECT_EQ(fields->entries(), (QStringList{"[A].[x]", "[A].*", "[A].[k]"}));
    EXPECT_EQ(fields->tickedEntries(), (QStringList{"[A].[x]", "[A].*"}));
    EXPECT_EQ(sql(), "SELECT [A].[x], [A].* FROM [A] ;");

    fields->setCurrentRow(-1);
    click("Command29");
    EXPECT_EQ(fields->entries(), (QStringList{"[A].[x]", "[A].*", "[A].[k]"}));
}

TEST_F(AdvancedQueryTest, SqlViewRunsTheTextAsTypedAndRefusesNonQueries)
{
    open();
    phonebookNames();
    click("Option1(1)");
    EXPECT_TRUE(control("Text2")->isVisible());
    control<QPlainTextEdit>("Text2")->setPlainText(QStringLiteral("SELECT ln FROM phonebook WHERE s = 'NJ'"));
    click("Command2");
    EXPECT_EQ(caption(), "5 Records found");
    for (const char *text : {"DROP TABLE A", "DELETE FROM phonebook", "no query at all", ""}) {
        control<QPlainTextEdit>("Text2")->setPlainText(QString::fromUtf8(text));
        click("Command2");
        EXPECT_EQ(caption(), NoRecordsFound) << text;
        EXPECT_FALSE(gridShown()) << text;
    }
    EXPECT_EQ(master.count(QStringLiteral("A")), 1);
    EXPECT_EQ(master.count(QStringLiteral("phonebook")), 8);

    // Back in Design View the lists write the text again.
    click("Option1(0)");
    EXPECT_FALSE(control("Text2")->isVisible());
    click("Command2");
    EXPECT_EQ(sql(), "SELECT [phonebook].[ln] FROM [phonebook] ;");
    EXPECT_EQ(caption(), "8 Records found");
}

TEST_F(AdvancedQueryTest, ATickedQueryWithInvalidSqlIsAFailedRun)
{
    master.open().createQueryDef(QStringLiteral("Broken"), QStringLiteral("SELECT nothing FROM nowhere"));
    open();
    tick("List3", QStringLiteral("Broken"));
    EXPECT_EQ(list("List1")->entries(), QStringList{QStringLiteral("[Broken].*")});
    tick("List1", QStringLiteral("[Broken].*"));
    EXPECT_EQ(caption(), NoRecordsFound);
    EXPECT_FALSE(gridShown());
}

// ---- relations and custom fields --------------------------------------------------------------------------

TEST_F(AdvancedQueryTest, RelationsAndCustomFieldsFromTheDialogs)
{
    open();
    tick("List3", QStringLiteral("phonebook"));
    tick("List3", QStringLiteral("USA"));
    tick("List1", QStringLiteral("[phonebook].[ln]"));
    window->addRelation(QStringLiteral("[phonebook] INNER JOIN [USA] ON [phonebook].[z] = [USA].[zip]"));
    EXPECT_EQ(window->relations(), QStringList{"[phonebook] INNER JOIN [USA] ON [phonebook].[z] = [USA].[zip]"});
    tick("List2", QStringLiteral("[phonebook] INNER JOIN [USA] ON [phonebook].[z] = [USA].[zip]"));
    EXPECT_EQ(caption(), "7 Records found");
    window->addCustomField(QStringLiteral("WHERE [USA].[county]='Essex' AS [County]"),
                           QStringLiteral("[USA].[county] ASC"));
    tick("List4", QStringLiteral("WHERE [USA].[county]='Essex' AS [County]"));
    EXPECT_EQ(sql(), "SELECT [USA].[county] AS [County], [phonebook].[ln] FROM ([phonebook] INNER JOIN [USA] ON "
                     "[phonebook].[z] = [USA].[zip]) WHERE (([USA].[county]='Essex')) ORDER BY [USA].[county] ASC;");
    EXPECT_EQ(caption(), "3 Records found");

    // Removing the custom field takes its sort entry with it; no run.
    doubleClickEntry("List4", QStringLiteral("WHERE [USA].[county]='Essex' AS [County]"));
    EXPECT_EQ(list("List4")->count(), 0);
    EXPECT_EQ(control<QListWidget>("List7")->count(), 0);
    EXPECT_EQ(caption(), "3 Records found");
    doubleClickEntry("List2", QStringLiteral("[phonebook] INNER JOIN [USA] ON [phonebook].[z] = [USA].[zip]"));
    EXPECT_TRUE(window->relations().isEmpty());
    click("Command2");
    EXPECT_EQ(caption(), "56 Records found");
}

TEST_F(AdvancedQueryTest, DialogButtonsAndProtectedNames)
{
    open();
    tick("List3", QStringLiteral("phonebook"));
    tick("List3", QStringLiteral("A"));
    click("Command4");
    EXPECT_EQ(dialogs.shown, QStringList{"Form4"});
    EXPECT_EQ(dialogs.handed.last(), window->tickedTables());
    click("Command5");
    click("Command11");
    EXPECT_EQ(dialogs.shown, (QStringList{"Form4", "Form5", "Form11"}));

    for (const char *name : {"phonebook", "USA", "Codes", "prefixlist"}) {
        ui::Dialogs::instance().shown().clear();
        activate("List3", QString::fromUtf8(name));
        EXPECT_EQ(shownMessages(), QStringList{"You cannot delete this table!"}) << name;
    }
    EXPECT_EQ(dialogs.shown.size(), 3);
    // Only the exact spelling is protected.
    list("List3")->addEntry(QStringLiteral("PHONEBOOK"));
    ui::Dialogs::instance().shown().clear();
    activate("List3", QStringLiteral("PHONEBOOK"));
    EXPECT_TRUE(shownMessages().isEmpty());
    EXPECT_EQ(dialogs.shown.last(), "Form6");
    EXPECT_EQ(window->currentTable(), "PHONEBOOK");
    delete list("List3")->takeItem(list("List3")->count() - 1);

    dialogs.shown.clear();
    activate("List3", QStringLiteral("A"));
    EXPECT_TRUE(shownMessages().isEmpty());
    EXPECT_EQ(dialogs.shown.last(), "Form6");
    EXPECT_EQ(window->currentTable(), "A");
    QStringList ticked;
    for (const QString &entry : list("List3")->entries()) {
        if (entry == QLatin1String("phonebook") || entry == QLatin1String("A"))
            ticked << entry;
    }
    EXPECT_EQ(window->tickedTables(), ticked);
}

TEST_F(AdvancedQueryTest, ReloadAfterARemovalTicksTheOthersAgain)
{
    open();
    tick("List3", QStringLiteral("phonebook"));
    tick("List3", QStringLiteral("A"));
    tick("List1", QStringLiteral("[phonebook].[ln]"));
    tick("List1", QStringLiteral("[A].[x]"));
    master.execute({"DROP TABLE A"});
    window->reloadTables({QStringLiteral("phonebook"), QStringLiteral("A")},
                         QStringLiteral("No Records Currently Selected"));
    EXPECT_FALSE(list("List3")->entries().contains(QStringLiteral("A")));
    EXPECT_EQ(list("List3")->tickedEntries(), QStringList{"phonebook"});
    EXPECT_EQ(list("List1")->tickedEntries(), QStringList{"[phonebook].[ln]"});
    EXPECT_EQ(caption(), "8 Records found");
}

// ---- Save Query, Build Table, Delete From Table, Clear ----------------------------------------------------

TEST_F(AdvancedQueryTest, SaveQueryAndItsDuplicates)
{
    open();
    phonebookNames();
    ui::Dialogs &d = ui::Dialogs::instance();
    d.queueInput(QStringLiteral("Names"));
    click("Command3");
    EXPECT_EQ(d.shown().first().text, "Please enter a query name:");
    EXPECT_TRUE(shownMessages().isEmpty());
    EXPECT_EQ(savedSql(QStringLiteral("Names")), "SELECT [phonebook].[ln] FROM [phonebook] ;");
    EXPECT_EQ(list("List3")->entries().first(), "Names");
    EXPECT_EQ(list("List3")->tickedEntries(), QStringList{"phonebook"});
    EXPECT_EQ(caption(), "8 Records found");

    tick("List1", QStringLiteral("[phonebook].[fn]"));
    for (const char *name : {"Names", "NAMES", "phonebook", "PHONEBOOK"}) {
        d.shown().clear();
        d.queueInput(QString::fromUtf8(name));
        click("Command3");
        EXPECT_EQ(shownMessages(), QStringList{DuplicateQuery}) << name;
    }
    EXPECT_EQ(savedSql(QStringLiteral("Names")), "SELECT [phonebook].[ln] FROM [phonebook] ;");

    d.shown().clear();
    d.queueInput(QStringLiteral("a]b"));
    click("Command3");
    ASSERT_EQ(shownMessages().size(), 1);
    EXPECT_NE(shownMessages().first(), DuplicateQuery);
    EXPECT_FALSE(master.open().queryDefs().contains(QStringLiteral("a]b")));

    // Cancel saves nothing and says nothing.
    d.shown().clear();
    const int queries = master.open().queryDefs().count();
    click("Command3");
    EXPECT_TRUE(shownMessages().isEmpty());
    EXPECT_EQ(master.open().queryDefs().count(), queries);
}

TEST_F(AdvancedQueryTest, BuildTableFromQuery)
{
    open();
    phonebookNames();
    ui::Dialogs &d = ui::Dialogs::instance();
    d.queueInput(QStringLiteral("Names list"));
    click("Command6");
    EXPECT_EQ(d.shown().first().text, "Please enter a table name:");
    EXPECT_TRUE(shownMessages().isEmpty());
    EXPECT_EQ(master.count(QStringLiteral("Names list")), 8);
    EXPECT_FALSE(list("List3")->entries().contains(QStringLiteral("Names list")));

    for (const char *name : {"Names list", "names LIST", "x] FROM phonebook; DROP TABLE [USA", ""}) {
        d.shown().clear();
        if (*name)
            d.queueInput(QString::fromUtf8(name));
        click("Command6");
        EXPECT_EQ(shownMessages(), QStringList{DuplicateTable}) << name;
    }
    EXPECT_EQ(master.count(QStringLiteral("USA")), 7);
    EXPECT_EQ(master.count(QStringLiteral("Names list")), 8);

    sqlView(QStringLiteral("SELECT 1"));
    d.shown().clear();
    d.queueInput(QStringLiteral("No from"));
    click("Command6");
    EXPECT_EQ(shownMessages(), QStringList{DuplicateTable});
    EXPECT_FALSE(master.open().tableDefs().contains(QStringLiteral("No from")));
}

TEST_F(AdvancedQueryTest, DeleteFromTableOnACriterionAndOnAJoin)
{
    open();
    ui::Dialogs &d = ui::Dialogs::instance();
    sqlView(QStringLiteral("SELECT * FROM phonebook WHERE s = 'NJ'"));
    d.queueAnswer(ui::Answer::No);
    click("Command10");
    EXPECT_EQ(shownMessages(), QStringList{DeleteQuestion});
    EXPECT_EQ(master.count(QStringLiteral("phonebook")), 8);

    d.shown().clear();
    d.queueAnswer(ui::Answer::Yes);
    click("Command10");
    EXPECT_EQ(shownMessages(), (QStringList{DeleteQuestion, "Finished deleting  5 records!"}));
    EXPECT_EQ(master.count(QStringLiteral("phonebook")), 3);
    EXPECT_EQ(caption(), NoRecordsFound); // the run that follows finds none

    d.shown().clear();
    d.queueAnswer(ui::Answer::Yes);
    click("Command10");
    EXPECT_EQ(shownMessages(), (QStringList{DeleteQuestion, "You have no records to delete!"}));

    // A one-to-many join deletes its many-side rows.
    master.execute({"CREATE TABLE States (st TEXT(2), name TEXT(50))", "CREATE UNIQUE INDEX st ON States (st)",
                    "INSERT INTO States (st, name) VALUES ('MD', 'Maryland')",
                    "INSERT INTO States (st, name) VALUES ('PA', 'Pennsylvania')"});
    control<QPlainTextEdit>("Text2")->setPlainText(QStringLiteral(
        "SELECT phonebook.ln, States.name FROM phonebook INNER JOIN States ON phonebook.s = States.st WHERE "
        "States.name = 'Maryland'"));
    d.shown().clear();
    d.queueAnswer(ui::Answer::Yes);
    click("Command10");
    EXPECT_EQ(shownMessages(), (QStringList{DeleteQuestion, "Finished deleting  1 records!"}));
    EXPECT_EQ(master.count(QStringLiteral("phonebook")), 2);
    EXPECT_EQ(master.count(QStringLiteral("States")), 2);
}

TEST_F(AdvancedQueryTest, DeleteFromTableRefusesWhatItCannotDelete)
{
    open();
    ui::Dialogs &d = ui::Dialogs::instance();
    sqlView(QStringLiteral("SELECT DISTINCT s FROM phonebook"));
    d.queueAnswer(ui::Answer::Yes);
    click("Command10");
    ASSERT_EQ(shownMessages().size(), 2);
    EXPECT_FALSE(shownMessages()[1].startsWith(QStringLiteral("Finished"))) << shownMessages()[1].toStdString();
    EXPECT_EQ(master.count(QStringLiteral("phonebook")), 8);

    control<QPlainTextEdit>("Text2")->setPlainText(QStringLiteral("garbage"));
    d.shown().clear();
    d.queueAnswer(ui::Answer::Yes);
    click("Command10");
    EXPECT_EQ(shownMessages(), QStringList{DeleteQuestion});
    EXPECT_EQ(caption(), NoRecordsFound);
    EXPECT_FALSE(gridShown());
    EXPECT_EQ(master.count(QStringLiteral("phonebook")), 8);
}

TEST_F(AdvancedQueryTest, ClearEmptiesEveryListButKeepsTheText)
{
    open();
    phonebookNames();
    window->addRelation(QStringLiteral("[phonebook] INNER JOIN [USA] ON [phonebook].[z] = [USA].[zip]"));
    window->addCustomField(QStringLiteral("[phonebook].[fn] AS [F]"), QStringLiteral("NONE"));
    click("Command8");
    EXPECT_TRUE(list("List1")->entries().isEmpty());
    EXPECT_TRUE(list("List2")->entries().isEmpty());
    EXPECT_TRUE(list("List4")->entries().isEmpty());
    EXPECT_EQ(control<QListWidget>("List7")->count(), 0);
    EXPECT_TRUE(list("List3")->entries().contains(QStringLiteral("phonebook")));
    EXPECT_TRUE(list("List3")->tickedEntries().isEmpty());
    EXPECT_EQ(sql(), "SELECT [phonebook].[ln] FROM [phonebook] ;");
    EXPECT_EQ(control<ui::DataSource>("Data1")->recordSource(), "");
}

TEST_F(AdvancedQueryTest, MouseOverAListShowsItsCurrentEntry)
{
    open();
    list("List3")->setCurrentRow(list("List3")->entries().indexOf(QStringLiteral("phonebook")));
    EXPECT_EQ(list("List3")->toolTip(), "phonebook");
}

TEST_F(AdvancedQueryTest, ResizingKeepsTheListsBelowAndStretchesTheGrid)
{
    open();
    const QRect grid = control("DBGrid1")->geometry();
    const QRect tables = control("List3")->geometry();
    const QRect fields = control("List1")->geometry();
    const QRect close = control("Command1")->geometry();
    const QRect label = control("Label1")->geometry();
    window->resize(window->width() + 200, window->height() + 100);
    QCoreApplication::processEvents();
    EXPECT_EQ(control("DBGrid1")->geometry(), grid.adjusted(0, 0, 200, 100));
    EXPECT_EQ(control("List3")->geometry(), tables.adjusted(0, 100, 200, 100));
    EXPECT_EQ(control("List1")->geometry(), fields.translated(200, 100));
    EXPECT_EQ(control("Command1")->geometry(), close.translated(200, 100));
    EXPECT_EQ(control("Label1")->geometry(), label.translated(0, 100));
}

} // namespace

namespace {

TEST_F(AdvancedQueryTest, AColumnHeadingClickFitsTheColumnToItsRows)
{
    open();
    phonebookNames();
    auto *grid = control<ui::DataGrid>("DBGrid1");
    grid->setColumnWidth(0, 5);
    QTest::mouseClick(grid->horizontalHeader()->viewport(), Qt::LeftButton, {},
                      QPoint(grid->horizontalHeader()->sectionPosition(0) + 2, grid->horizontalHeader()->height() / 2));
    EXPECT_GT(grid->columnWidth(0), grid->fontMetrics().horizontalAdvance(QStringLiteral("Miller")));
}

} // namespace
