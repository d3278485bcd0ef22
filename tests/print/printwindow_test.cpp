// The print window offscreen over a real master database, driven by the driver's own clicks; the list
// it prints goes through the scripted print dialog into a PDF read back by poppler.
#include <printwindow.h>

#include <dialogs.h>
#include <widgetitems.h>

#include <dialogdriving.h>
#include <masterfile.h>
#include <pdftools.h>
#include <qtprint.h>
#include <windowprobe.h>

#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

const QString Wanted = QStringLiteral("Wanted"); // a saved query of two fields
const QString Broken = QStringLiteral("Broken"); // a saved query whose table is gone

class PrintWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        startScriptedDialogs();
        master.execute({"INSERT INTO phonebook (ln, fn, z) VALUES ('Smith', 'John', '07102')",
                        "INSERT INTO phonebook (ln, fn, z) VALUES ('Jones', Null, '10001')"});
        db::Database database = master.open();
        database.createQueryDef(Wanted, QStringLiteral("SELECT z, ln FROM phonebook;"));
        database.createQueryDef(Broken, QStringLiteral("SELECT a FROM Gone;"));
        database.close();
        window = new print::PrintWindow(master.path(), [this] { return settings; });
        window->show();
        settle();
    }
    void TearDown() override
    {
        delete window.data();
        ui::Dialogs::instance().clearQueues();
    }

    template <typename T = QWidget>
    T *find(const char *name) const { return findControl<T>(window, name); }
    QListWidget *list(const char *name) const { return find<QListWidget>(name); }
    QPushButton *button(const char *name) const { return find<QPushButton>(name); }
    QStringList items(const char *name) const { return ui::itemTexts(list(name)); }
    QStringList phonebookFields() const { return master.open().fieldNames("phonebook"); }

    // The source chosen and "Print List" pressed.
    void chooseFieldsOf(const QString &source)
    {
        clickOn(list("List1"), source);
        clickOn(button("Command1"));
    }

    MasterFile master;
    print::PrintSettings settings;
    QPointer<print::PrintWindow> window;
};

TEST_F(PrintWindowTest, OpensOnTheSourceList)
{
    EXPECT_EQ(window->objectName(), "frmPrint");
    EXPECT_EQ(window->windowTitle(), "Print Query");
    const QLabel *heading = find<QLabel>("Label1");
    EXPECT_EQ(heading->text(), "Select Query/Table");
    EXPECT_TRUE(heading->font().bold());
    EXPECT_EQ(heading->font().pointSize(), 12);
    // Plain tables in catalogue order, then the saved queries.
    const QStringList sources = items("List1");
    ASSERT_GE(sources.size(), 3);
    EXPECT_TRUE(sources.contains("phonebook"));
    QStringList queries = sources.mid(sources.size() - 2);
    queries.sort();
    EXPECT_EQ(queries, (QStringList{Broken, Wanted}));
    EXPECT_FALSE(sources.contains("MSysObjects"));

    struct Expected {
        const char *name;
        QString caption;
        bool visible, enabled;
    };
    const Expected controls[] = {
        {"List1", "", true, true},
        {"List2", "", false, true},
        {"List3", "", false, true},
        {"Command4", "+", false, false},
        {"Command5", "-", false, false},
        {"Command1", "Print List", true, false},
        {"Command3", "Print Labels or Form letters", true, true},
        {"Command2", "Cancel", true, true},
    };
    for (const Expected &e : controls) {
        const QWidget *control = find(e.name);
        ASSERT_TRUE(control);
        EXPECT_EQ(control->isVisible(), e.visible) << e.name;
        EXPECT_EQ(control->isEnabled(), e.enabled) << e.name;
        if (const auto *b = qobject_cast<const QPushButton *>(control)) {
            EXPECT_EQ(b->text(), e.caption) << e.name;
        }
    }
}

TEST_F(PrintWindowTest, ChoosingASourceListsItsFieldsAndASecondReplacesThem)
{
    clickOn(list("List1"), "phonebook");
    EXPECT_EQ(items("List2"), phonebookFields());
    EXPECT_TRUE(button("Command1")->isEnabled());
    clickOn(list("List1"), Wanted);
    EXPECT_EQ(items("List2"), (QStringList{"z", "ln"}));
    EXPECT_TRUE(button("Command1")->isEnabled());
    EXPECT_TRUE(shownMessages().isEmpty());

    // A source that cannot be opened: the engine's message, no fields, nothing to print.
    clickOn(list("List1"), Broken);
    ASSERT_EQ(shownMessages().size(), 1);
    EXPECT_FALSE(shownMessages().first().isEmpty());
    EXPECT_TRUE(items("List2").isEmpty());
    EXPECT_FALSE(button("Command1")->isEnabled());
}

TEST_F(PrintWindowTest, FieldChoiceMovesEntriesBetweenTheListsAndGatesFinish)
{
    chooseFieldsOf(Wanted);
    EXPECT_EQ(find<QLabel>("Label1")->text(), "Select Field(s)");
    EXPECT_EQ(button("Command1")->text(), "Finish");
    EXPECT_FALSE(button("Command1")->isEnabled());
    EXPECT_FALSE(button("Command3")->isEnabled());
    EXPECT_FALSE(list("List1")->isVisible());
    for (const char *shown : {"List2", "List3", "Command4", "Command5"})
        EXPECT_TRUE(find(shown)->isVisible()) << shown;

    // Each step: where the click goes, then the lists and which of "+", "-" and "Finish" are enabled.
    struct Step {
        const char *control;
        QString item;
        QStringList fields, chosen;
        bool add, remove, finish;
    };
    const Step steps[] = {
        {"List2", "ln", {"z", "ln"}, {}, true, false, false},
        {"Command4", "", {"z"}, {"ln"}, false, false, true},
        {"List2", "z", {"z"}, {"ln"}, true, false, true},
        {"Command4", "", {}, {"ln", "z"}, false, false, true},
        {"List3", "ln", {}, {"ln", "z"}, false, true, true},
        {"Command5", "", {"ln"}, {"z"}, false, false, true},
        {"List3", "z", {"ln"}, {"z"}, false, true, true},
        {"Command5", "", {"ln", "z"}, {}, false, false, false},
    };
    for (const Step &s : steps) {
        clickOn(find(s.control), s.item);
        const QString at = QString::fromLatin1(s.control) + " " + s.item;
        EXPECT_EQ(items("List2"), s.fields) << at;
        EXPECT_EQ(items("List3"), s.chosen) << at;
        EXPECT_EQ(button("Command4")->isEnabled(), s.add) << at;
        EXPECT_EQ(button("Command5")->isEnabled(), s.remove) << at;
        EXPECT_EQ(button("Command1")->isEnabled(), s.finish) << at;
    }
}

TEST_F(PrintWindowTest, FinishPrintsTheChosenFieldsAndCloses)
{
    settings.fontSize = 12;
    QSignalSpy printed(window.data(), &print::PrintWindow::listPrinted);
    chooseFieldsOf("phonebook");
    for (const QString field : {"z", "ln"}) {
        clickOn(list("List2"), field);
        clickOn(button("Command4"));
    }
    // The print dialog cancelled: nothing printed, the choice kept for another try.
    clickOn(button("Command1"));
    EXPECT_TRUE(window);
    EXPECT_TRUE(printed.isEmpty());

    QTemporaryDir out;
    const QString pdf = out.filePath("list.pdf");
    ui::Dialogs::instance().queueFile(pdf);
    clickOn(button("Command1"));
    EXPECT_EQ(printed.size(), 1);
    EXPECT_FALSE(window);
    QStringList lines;
    for (const QString &line : pdfText(pdf).split('\n')) {
        if (!line.trimmed().isEmpty())
            lines << line;
    }
    ASSERT_EQ(lines.size(), 3);
    EXPECT_TRUE(lines[0].trimmed().startsWith("phonebook ")) << lines[0];
    EXPECT_EQ(lines[1].simplified(), "07102 Smith");
    EXPECT_EQ(lines[2].simplified(), "10001 Jones");
    EXPECT_TRUE(ui::Dialogs::instance().scriptLeftovers().isEmpty());
}

TEST_F(PrintWindowTest, LabelsHandTheChosenSourceOnAndHide)
{
    QSignalSpy chosen(window.data(), &print::PrintWindow::labelsChosen);
    clickOn(button("Command3"));
    ASSERT_EQ(chosen.size(), 1);
    EXPECT_EQ(chosen.takeFirst().at(0).toString(), QString()); // nothing chosen: an empty source
    EXPECT_FALSE(window->isVisible());

    window->show();
    clickOn(list("List1"), Wanted);
    clickOn(button("Command3"));
    ASSERT_EQ(chosen.size(), 1);
    EXPECT_EQ(chosen.takeFirst().at(0).toString(), Wanted);
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(window); // hidden, not closed
}

TEST_F(PrintWindowTest, CancelClosesWithoutPrinting)
{
    QSignalSpy printed(window.data(), &print::PrintWindow::listPrinted);
    chooseFieldsOf("phonebook");
    clickOn(button("Command2"));
    EXPECT_FALSE(window);
    EXPECT_TRUE(printed.isEmpty());
    EXPECT_TRUE(ui::Dialogs::instance().shown().isEmpty());
}

} // namespace
