// The removal warning offscreen over a real master database and a designer's Tables/Query list.
#include "masterfile.h"
#include "testdesignerhost.h"
#include "windowprobe.h"

#include <removalwarning.h>

#include <waitcursor.h>

#include <QLabel>
#include <QPointer>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

// A master database with a table and two saved queries; the designer has three entries ticked.
class RemovalWarningTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        startScriptedDialogs();
        master.execute({"CREATE TABLE leads (ln TEXT(50))", "INSERT INTO leads (ln) VALUES ('Smith')"});
        db::Database database = master.open();
        database.createQueryDef("Smiths", "SELECT * FROM phonebook WHERE ln = 'Smith'");
        database.createQueryDef("Lead names", "SELECT ln FROM leads");
        database.close();
        host = std::make_unique<TestDesignerHost>(master.path());
        for (const char *name : {"Smiths", "Lead names", "phonebook"})
            host->tick(name);
    }

    void TearDown() override
    {
        delete window;
        delete designer;
        ui::setDefaultPointer();
    }

    query::RemovalWarning &open(const QString &current)
    {
        host->makeCurrent(current);
        designer = new QWidget;
        designer->setGeometry(100, 100, 900, 700);
        window = new query::RemovalWarning(*host, designer);
        window->show();
        window->load();
        return *window;
    }

    bool closed()
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return window.isNull();
    }

    template <typename T = QWidget>
    T *control(const char *name) const { return findControl<T>(window, name); }
    void click(const char *name) { QTest::mouseClick(control<QPushButton>(name), Qt::LeftButton); }

    QStringList queries() const
    {
        QStringList names;
        for (const db::QueryDef &query : master.open().queryDefs().items())
            names << query.name();
        return names;
    }
    bool hasTable(const QString &name) const { return master.open().tableDefs().contains(name); }

    MasterFile master;
    std::unique_ptr<TestDesignerHost> host;
    QPointer<QWidget> designer;
    QPointer<query::RemovalWarning> window;
};

TEST_F(RemovalWarningTest, ShowsTheWarningAndTheName)
{
    open("Smiths");
    EXPECT_EQ(window->objectName(), "Form6");
    EXPECT_TRUE(window->isWindow());
    EXPECT_TRUE(window->windowFlags() & Qt::FramelessWindowHint);
    const auto *warning = control<QLabel>("Label1");
    EXPECT_EQ(warning->text(), "Warning!");
    EXPECT_TRUE(warning->font().bold());
    EXPECT_GT(warning->font().pointSizeF(), control<QLabel>("Label2")->font().pointSizeF());
    EXPECT_EQ(control<QLabel>("Label2")->text(),
              "You cannot recover from this operation. Are you sure you want to permanately remove this table or "
              "query from database?");
    EXPECT_EQ(control<QLabel>("Label3")->text(), "Smiths");
    EXPECT_EQ(control<QPushButton>("Command1")->text(), "Yes Remove Table / Query");
    EXPECT_EQ(control<QPushButton>("Command2")->text(), "No Keep table / Query");
}

TEST_F(RemovalWarningTest, YesRemovesATickedQueryAndKeepsTheOthersTicked)
{
    open("Smiths");
    click("Command1");
    EXPECT_TRUE(closed());
    EXPECT_EQ(queries(), QStringList({"Lead names"}));
    EXPECT_EQ(host->reloads, 1);
    EXPECT_EQ(host->dataCaption, "No Records Currently Selected");
    EXPECT_FALSE(host->tables.entries().contains("Smiths"));
    EXPECT_EQ(host->tickedTables(), QStringList({"Lead names", "phonebook"}));
}

TEST_F(RemovalWarningTest, YesRemovesATable)
{
    open("leads");
    click("Command1");
    EXPECT_TRUE(closed());
    EXPECT_FALSE(hasTable("leads"));
    EXPECT_TRUE(hasTable("phonebook"));
    EXPECT_EQ(queries(), QStringList({"Lead names", "Smiths"}));
    EXPECT_FALSE(host->tables.entries().contains("leads"));
    EXPECT_EQ(host->tickedTables(), QStringList({"Lead names", "Smiths", "phonebook"}));
}

TEST_F(RemovalWarningTest, ANameNoLongerThereStillReloadsTheList)
{
    open("leads");
    master.execute({"DROP TABLE leads"});
    click("Command1");
    EXPECT_TRUE(closed());
    EXPECT_EQ(host->reloads, 1);
    EXPECT_EQ(queries(), QStringList({"Lead names", "Smiths"}));
    EXPECT_EQ(host->tickedTables(), QStringList({"Lead names", "Smiths", "phonebook"}));
}

TEST_F(RemovalWarningTest, NoKeepsEverything)
{
    open("Smiths");
    const QStringList entries = host->tables.entries();
    click("Command2");
    EXPECT_TRUE(closed());
    EXPECT_EQ(host->reloads, 0);
    EXPECT_EQ(queries(), QStringList({"Lead names", "Smiths"}));
    EXPECT_TRUE(hasTable("leads"));
    EXPECT_EQ(host->tables.entries(), entries);
    EXPECT_EQ(host->tickedTables(), QStringList({"Lead names", "Smiths", "phonebook"}));
}

} // namespace
