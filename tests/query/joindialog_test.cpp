// The join dialog offscreen over a real master database, as a user drives it; the joins it adds go to a
// designer that records them.
#include "phonebookfixture.h"

#include <joindialog.h>

#include <dialogs.h>
#include <waitcursor.h>

#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>

#include "dialogdriving.h"
#include "recordinghost.h"
#include "windowprobe.h"

#include <gtest/gtest.h>

namespace {

const QString NoField = QStringLiteral("You must have a field selected!");
const QString EqualCaption =
    QStringLiteral("Include only those records where the value is equal in both tables.");

QStringList listItems(const QListWidget *list)
{
    QStringList items;
    for (int i = 0; list && i < list->count(); ++i)
        items << list->item(i)->text();
    return items;
}

class JoinDialogTest : public ::testing::Test
{
protected:
    void SetUp() override { startScriptedDialogs(); }

    void TearDown() override
    {
        delete window;
        delete designer;
        ui::Dialogs::instance().clearQueues();
        ui::setDefaultPointer();
    }

    // Opens the dialog as the designer does: its ticked tables handed over, then shown.
    query::JoinDialog &open(const QStringList &tables = {"phonebook", "USA"})
    {
        if (!designer) {
            designer = new QWidget;
            designer->setGeometry(100, 100, 900, 700);
        }
        window = new query::JoinDialog(host, designer);
        window->setTables(tables);
        window->show();
        settle();
        return *window;
    }

    template <typename T = QWidget>
    T *control(const char *name) const { return findControl<T>(window, name); }
    QListWidget *list(const char *name) const { return control<QListWidget>(name); }
    QString caption(int kind) const
    {
        const QByteArray name = "Option1(" + QByteArray::number(kind) + ')';
        return control<QRadioButton>(name.constData())->text();
    }
    QPushButton *ok() const { return control<QPushButton>("Command1"); }

    // Picks both tables and fields, the join kind, and presses OK.
    void join(const QString &table1, const QString &field1, const QString &table2, const QString &field2,
              int kind)
    {
        clickOn(list("List1"), table1);
        clickOn(list("List2"), table2);
        clickOn(list("List3"), field1);
        clickOn(list("List4"), field2);
        const QByteArray option = "Option1(" + QByteArray::number(kind) + ')';
        clickOn(control<QRadioButton>(option.constData()));
        clickOn(ok());
    }

    PhonebookFixture master;
    RecordingHost host{master.path()};
    QWidget *designer = nullptr;
    QPointer<query::JoinDialog> window;
};

TEST_F(JoinDialogTest, AModelessWindowWithItsControls)
{
    open();
    EXPECT_EQ(window->objectName(), "Form5");
    EXPECT_EQ(window->windowTitle(), "Add Join");
    EXPECT_TRUE(window->isWindow());
    EXPECT_EQ(window->parentWidget(), designer);
    EXPECT_EQ(window->windowModality(), Qt::NonModal);
    EXPECT_EQ(control<QPushButton>("Command1")->text(), "OK");
    EXPECT_EQ(control<QPushButton>("Command2")->text(), "Cancel");
    const struct {
        const char *name;
        const char *caption;
    } labels[] = {
        {"Label1", "Table1"}, {"Label2", "Table2"}, {"Label3", "Join Field1"}, {"Label4", "Join Field 2"}};
    for (const auto &l : labels)
        EXPECT_EQ(control<QLabel>(l.name)->text(), l.caption) << l.name;

    EXPECT_FALSE(ok()->isEnabled());
    EXPECT_TRUE(control<QRadioButton>("Option1(0)")->isChecked());
    EXPECT_EQ(listItems(list("List1")), QStringList({"phonebook", "USA"}));
    EXPECT_EQ(listItems(list("List2")), QStringList({"phonebook", "USA"}));
    EXPECT_TRUE(listItems(list("List3")).isEmpty());
    EXPECT_TRUE(listItems(list("List4")).isEmpty());

    // Tables handed over again refill both lists and select the first kind again.
    clickOn(control<QRadioButton>("Option1(2)"));
    window->setTables({"USA"});
    EXPECT_EQ(listItems(list("List1")), QStringList({"USA"}));
    EXPECT_EQ(listItems(list("List2")), QStringList({"USA"}));
    EXPECT_TRUE(control<QRadioButton>("Option1(0)")->isChecked());
}

TEST_F(JoinDialogTest, TablesListTheirFieldsAndNameTheKinds)
{
    open();
    clickOn(list("List1"), "phonebook");
    EXPECT_EQ(listItems(list("List3")), master.open().fieldNames("phonebook"));
    EXPECT_EQ(caption(0), EqualCaption);
    EXPECT_EQ(caption(1), "Include all the records from [phonebook] and only those that match from [].");
    EXPECT_EQ(caption(2), "Include all the records from [] and only those that match from [phonebook].");

    clickOn(list("List2"), "USA");
    EXPECT_EQ(listItems(list("List4")), master.open().fieldNames("USA"));
    EXPECT_EQ(caption(0), EqualCaption);
    EXPECT_EQ(caption(1), "Include all the records from [phonebook] and only those that match from [USA].");
    EXPECT_EQ(caption(2), "Include all the records from [USA] and only those that match from [phonebook].");
    EXPECT_FALSE(ui::busyPointerShown());
}

TEST_F(JoinDialogTest, OkOnceBothSidesHaveAField)
{
    open();
    clickOn(list("List1"), "phonebook");
    clickOn(list("List2"), "USA");
    clickOn(list("List3"), "z");
    EXPECT_FALSE(ok()->isEnabled());
    clickOn(list("List4"), "zip");
    EXPECT_TRUE(ok()->isEnabled());
    clickOn(list("List3"), "s");
    EXPECT_TRUE(ok()->isEnabled());
}

TEST_F(JoinDialogTest, LeftJoinAddedOnceAndRunsThroughTheEngine)
{
    open();
    join("phonebook", "z", "USA", "zip", 1);
    const QString expected = "[phonebook] LEFT JOIN [USA] ON [phonebook].[z] = [USA].[zip]";
    EXPECT_EQ(host.relationList, QStringList({expected}));
    EXPECT_TRUE(window.isNull()) << "OK closes the dialog";
    EXPECT_EQ(master.scalar("SELECT Count(*) FROM " + expected).toLongLong(), master.count("phonebook"));

    // The same fields again, of any kind, are already listed.
    open();
    join("phonebook", "z", "USA", "zip", 0);
    EXPECT_EQ(host.relationList, QStringList({expected}));
    EXPECT_TRUE(window.isNull());

    // Another field makes another join.
    open();
    join("phonebook", "c", "USA", "city", 0);
    EXPECT_EQ(host.relationList,
              QStringList({expected, "[phonebook] INNER JOIN [USA] ON [phonebook].[c] = [USA].[city]"}));
    EXPECT_TRUE(shownMessages().isEmpty());
}

TEST_F(JoinDialogTest, RightJoinText)
{
    open();
    join("USA", "zip", "phonebook", "z", 2);
    EXPECT_EQ(host.relationList,
              QStringList({"[USA] RIGHT JOIN [phonebook] ON [USA].[zip] = [phonebook].[z]"}));
}

TEST_F(JoinDialogTest, OkAfterATableWasPickedAgainAddsNothing)
{
    open();
    clickOn(list("List1"), "phonebook");
    clickOn(list("List2"), "USA");
    clickOn(list("List3"), "z");
    clickOn(list("List4"), "zip");
    clickOn(list("List1"), "USA"); // its fields listed afresh, none chosen
    EXPECT_TRUE(ok()->isEnabled());
    clickOn(ok());
    EXPECT_EQ(shownMessages(), QStringList({NoField}));
    EXPECT_TRUE(host.relationList.isEmpty());
    ASSERT_FALSE(window.isNull()) << "the dialog stays open for the missing field";

    clickOn(list("List3"), "zip");
    clickOn(ok());
    EXPECT_EQ(host.relationList, QStringList({"[USA] INNER JOIN [USA] ON [USA].[zip] = [USA].[zip]"}));
}

TEST_F(JoinDialogTest, NamesWithBlanksAndQuotes)
{
    master.execute({
        "CREATE TABLE [O'Brien list] ([last name] TEXT(20), [zip code] TEXT(5))",
        "INSERT INTO [O'Brien list] ([last name], [zip code]) VALUES ('Kerr', '07102')",
    });
    open({"O'Brien list", "USA"});
    join("O'Brien list", "zip code", "USA", "zip", 0);
    const QString expected = "[O'Brien list] INNER JOIN [USA] ON [O'Brien list].[zip code] = [USA].[zip]";
    EXPECT_EQ(host.relationList, QStringList({expected}));
    EXPECT_EQ(master.scalar("SELECT [USA].[city] FROM " + expected).toString(), "Newark");
}

TEST_F(JoinDialogTest, AQueryThatCannotBeReadIsReported)
{
    master.execute({"CREATE TABLE [Gone] (x TEXT(10))"});
    master.open().createQueryDef("Broken", "SELECT x FROM Gone");
    master.execute({"DROP TABLE [Gone]"});
    open({"Broken", "USA"});
    clickOn(list("List1"), "Broken");
    ASSERT_EQ(shownMessages().size(), 1);
    EXPECT_TRUE(listItems(list("List3")).isEmpty());
    EXPECT_FALSE(ui::busyPointerShown());
}

TEST_F(JoinDialogTest, CancelAddsNothing)
{
    open();
    clickOn(list("List1"), "phonebook");
    clickOn(list("List2"), "USA");
    clickOn(list("List3"), "z");
    clickOn(list("List4"), "zip");
    clickOn(control<QPushButton>("Command2"));
    EXPECT_TRUE(window.isNull());
    EXPECT_TRUE(host.relationList.isEmpty());
}

} // namespace
