// The append dialog offscreen over a real master database, driven by mouse clicks, messages answered by
// script.
#include "masterfile.h"
#include "testdesignerhost.h"
#include "windowprobe.h"

#include <appenddialog.h>

#include <dialogs.h>
#include <waitcursor.h>

#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

const QString ContactsQuery = QStringLiteral("SELECT [contacts].[ln], [contacts].[fn], [contacts].[z] FROM [contacts]");

// 250 contacts with ln, fn, z and an empty mailing table with ln, fn, zip.
class AppendDialogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        startScriptedDialogs();
        QStringList statements = {"CREATE TABLE contacts (ln TEXT(50), fn TEXT(50), z TEXT(5))",
                                  "CREATE TABLE mailing (ln TEXT(50), fn TEXT(50), zip TEXT(5))"};
        for (int i = 0; i < 250; ++i)
            statements << QStringLiteral("INSERT INTO contacts (ln, fn, z) VALUES ('Last%1', 'First%1', '%2')")
                              .arg(i)
                              .arg(10000 + i);
        master.execute(statements);
        host.sql = ContactsQuery;
    }

    void TearDown() override
    {
        delete window;
        delete designer;
        ui::Dialogs::instance().clearQueues();
        ui::setDefaultPointer();
    }

    // Opens the dialog as the designer does: construction, show, load.
    bool open()
    {
        designer = new QWidget;
        designer->setGeometry(100, 100, 900, 700);
        window = new query::AppendDialog(host, designer);
        window->show();
        return window->load();
    }

    // Lets a closed window go as the event loop would; true when it is gone.
    bool closed()
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return window.isNull();
    }

    template <typename T = QWidget>
    T *control(const char *name) const { return findControl<T>(window, name); }

    QString items(const char *list) const
    {
        QStringList texts;
        const auto *widget = control<QListWidget>(list);
        for (int i = 0; i < widget->count(); ++i)
            texts << widget->item(i)->text();
        return texts.join('|');
    }

    // ">", ">>", "<", "<<", OK: "1" enabled, "0" disabled.
    QString buttons() const
    {
        QString text;
        for (const char *name : {"Command6", "Command1", "Command3", "Command2", "Command4"})
            text += control<QPushButton>(name)->isEnabled() ? QLatin1Char('1') : QLatin1Char('0');
        return text;
    }

    void click(const char *name) { QTest::mouseClick(control<QPushButton>(name), Qt::LeftButton); }

    void clickEntry(const char *list, const QString &text)
    {
        auto *widget = control<QListWidget>(list);
        const QList<QListWidgetItem *> found = widget->findItems(text, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << text.toStdString();
        QTest::mouseClick(widget->viewport(), Qt::LeftButton, {}, widget->visualItemRect(found.first()).center());
    }

    void chooseDestination(const QString &table) { chooseItem(control<QComboBox>("Combo1"), table); }

    MasterFile master;
    TestDesignerHost host{master.path()};
    QPointer<QWidget> designer;
    QPointer<query::AppendDialog> window;
};

TEST_F(AppendDialogTest, LoadListsTheQueryFieldsAndTheUserTables)
{
    // The user tables in catalogue order; saved queries are no destination.
    master.open().createQueryDef("Smiths", "SELECT * FROM contacts WHERE ln = 'Smith'");
    ASSERT_TRUE(open());
    EXPECT_EQ(window->objectName(), "Form11");
    EXPECT_EQ(window->windowTitle(), "Append to Table");
    EXPECT_TRUE(window->isWindow());
    EXPECT_EQ(control<QLabel>("Label1")->text(), "Destination Table");
    EXPECT_EQ(control<QComboBox>("Combo1")->currentText(), "Select Destination Table");
    EXPECT_EQ(comboItems(control<QComboBox>("Combo1")),
              QStringList({"Codes", "contacts", "Housing Data", "Income Data", "mailing", "phonebook",
                           "Population Data", "prefixlist", "Summary Data", "USA"}));
    EXPECT_EQ(items("List1"), "ln|fn|z");
    EXPECT_EQ(items("List2"), "");
    EXPECT_EQ(items("List3"), "");
    EXPECT_EQ(buttons(), "00000");
    EXPECT_TRUE(control<QPushButton>("Command5")->isEnabled());
    EXPECT_FALSE(control<QProgressBar>("ProgressBar1")->isVisible());
}

TEST_F(AppendDialogTest, PairsByNameThenByHandAndAppendsEveryRow)
{
    ASSERT_TRUE(open());
    chooseDestination("mailing");
    EXPECT_EQ(items("List1"), "z");
    EXPECT_EQ(items("List2"), "zip");
    EXPECT_EQ(items("List3"), "fn=fn|ln=ln");
    EXPECT_EQ(buttons(), "01011");

    clickEntry("List1", "z");
    EXPECT_EQ(buttons(), "01011"); // one list selected is not enough
    clickEntry("List2", "zip");
    EXPECT_EQ(buttons(), "11011");
    click("Command6");
    EXPECT_EQ(items("List3"), "fn=fn|ln=ln|z=zip");
    EXPECT_EQ(buttons(), "00011");

    // What the window shows when the copy is done and its message comes.
    QString label;
    int barMaximum = -1;
    int barValue = -1;
    bool barShown = false;
    QObject::connect(&ui::Dialogs::instance(), &ui::Dialogs::dialogShown, window, [&] {
        label = control<QLabel>("Label1")->text();
        const auto *bar = control<QProgressBar>("ProgressBar1");
        barShown = bar->isVisible();
        barMaximum = bar->maximum();
        barValue = bar->value();
    });
    click("Command4");
    EXPECT_EQ(shownMessages(), QStringList({"Finished appending  250 records!"}));
    EXPECT_EQ(label, "Appending");
    EXPECT_TRUE(barShown);
    EXPECT_EQ(barMaximum, 250);
    EXPECT_EQ(barValue, 249);
    EXPECT_TRUE(closed());
    EXPECT_EQ(master.count("mailing"), 250);
    EXPECT_EQ(master.scalar("SELECT Count(*) FROM mailing INNER JOIN contacts ON mailing.ln = contacts.ln "
                            "AND mailing.fn = contacts.fn AND mailing.zip = contacts.z")
                  .toLongLong(),
              250);
}

TEST_F(AppendDialogTest, UnpairingOneAndAll)
{
    ASSERT_TRUE(open());
    chooseDestination("mailing");
    clickEntry("List3", "fn=fn");
    EXPECT_EQ(buttons(), "01111");
    click("Command3");
    EXPECT_EQ(items("List1"), "z|fn");
    EXPECT_EQ(items("List2"), "zip|fn");
    EXPECT_EQ(items("List3"), "ln=ln");
    EXPECT_EQ(buttons(), "01011");
    clickEntry("List3", "ln=ln");
    click("Command3");
    EXPECT_EQ(items("List3"), "");
    EXPECT_EQ(buttons(), "01010"); // no pair: OK goes off, "<<" stays

    click("Command2");
    EXPECT_EQ(items("List1"), "ln|fn|z");
    EXPECT_EQ(items("List2"), "ln|fn|zip");
    EXPECT_EQ(items("List3"), "");
    EXPECT_EQ(buttons(), "01000");
    click("Command1");
    EXPECT_EQ(items("List3"), "fn=fn|ln=ln");
    EXPECT_EQ(buttons(), "01011");
}

TEST_F(AppendDialogTest, AnotherDestinationStartsAfresh)
{
    master.execute({"CREATE TABLE names (fn TEXT(50), z TEXT(5))"});
    ASSERT_TRUE(open());
    chooseDestination("mailing");
    clickEntry("List1", "z");
    clickEntry("List2", "zip");
    click("Command6");
    chooseDestination("names");
    EXPECT_EQ(control<QComboBox>("Combo1")->currentText(), "names");
    EXPECT_EQ(items("List1"), "ln");
    EXPECT_EQ(items("List2"), "");
    EXPECT_EQ(items("List3"), "z=z|fn=fn");
    EXPECT_EQ(buttons(), "00011");
}

TEST_F(AppendDialogTest, AnEmptyResultAppendsNoRecords)
{
    host.sql = ContactsQuery + " WHERE [contacts].[ln] = 'Nobody'";
    ASSERT_TRUE(open());
    chooseDestination("mailing");
    click("Command4");
    EXPECT_EQ(shownMessages(), QStringList({"Finished appending  0 records!"}));
    EXPECT_TRUE(closed());
    EXPECT_EQ(master.count("mailing"), 0);
}

TEST_F(AppendDialogTest, CancelAppendsNothing)
{
    ASSERT_TRUE(open());
    chooseDestination("mailing");
    click("Command5");
    EXPECT_TRUE(closed());
    EXPECT_TRUE(shownMessages().isEmpty());
    EXPECT_EQ(master.count("mailing"), 0);
}

TEST_F(AppendDialogTest, ADestinationGoneBeforeOkIsReportedAndNothingAdded)
{
    ASSERT_TRUE(open());
    chooseDestination("mailing");
    master.execute({"DROP TABLE mailing"});
    click("Command4");
    ASSERT_EQ(shownMessages().size(), 1);
    EXPECT_FALSE(shownMessages().first().startsWith("Finished appending"));
    EXPECT_FALSE(closed());
    EXPECT_EQ(control<QLabel>("Label1")->text(), "Destination Table");
    EXPECT_FALSE(control<QProgressBar>("ProgressBar1")->isVisible());
}

TEST_F(AppendDialogTest, TextThatIsNoQueryClosesTheDialog)
{
    for (const QString &sql : {QStringLiteral("DELETE FROM contacts"), QStringLiteral("DROP TABLE contacts"),
                               QStringLiteral("garbage"), QString(), QStringLiteral("SELECT * FROM nowhere")}) {
        SCOPED_TRACE(sql.toStdString());
        ui::Dialogs::instance().shown().clear();
        host.sql = sql;
        EXPECT_FALSE(open());
        EXPECT_EQ(shownMessages(), QStringList({"Error in query!"}));
        EXPECT_TRUE(closed());
        EXPECT_EQ(master.count("contacts"), 250);
        delete designer;
    }
}

} // namespace
