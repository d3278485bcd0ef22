// The utility window offscreen over real database files: its panels, menus, Open with its messages and
// password prompt, the tree and properties list, Clear, Help and the new database shell.
#include "scripteddialogs.h"
#include "testutil.h"

#include <dbutilwindow.h>

#include <dialogs.h>
#include <twips.h>
#include <widgetitems.h>

#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>

#include <memory>

namespace {

using dbutil::UtilityWindow;

class UtilityWindowTest : public ScriptedDialogsTest
{
protected:
    void SetUp() override
    {
        ScriptedDialogsTest::SetUp();
        window = std::make_unique<UtilityWindow>();
        window->show();
    }
    void TearDown() override
    {
        window.reset();
        ScriptedDialogsTest::TearDown();
    }

    // A database with tables A (x, y; primary index on x) and B (z), and optionally a saved query.
    QString makeDatabase(const QString &name, const QString &password = QString(), bool withQuery = false)
    {
        const QString path = folder.path(name);
        db::Database d = db::Engine::instance().defaultWorkspace().createDatabase(path, db::GeneralLocale, password);
        d.execute("CREATE TABLE A (x LONG, y TEXT(20))");
        d.execute("CREATE INDEX PrimaryKey ON A (x) WITH PRIMARY");
        d.execute("CREATE TABLE B (z TEXT(10))");
        if (withQuery)
            d.createQueryDef("Wanted", "SELECT * FROM A WHERE x > 1");
        d.close();
        return path;
    }

    // Chooses the file in the Open dialog (nothing queued: cancelled).
    void open(const QString &path, const QStringList &passwords = {})
    {
        if (!path.isEmpty())
            ui::Dialogs::instance().queueFile(path);
        for (const QString &p : passwords)
            ui::Dialogs::instance().queueInput(p);
        window->openDatabase();
    }

    QStringList messages() const { return shownMessages(); }
    int passwordPrompts() const
    {
        int n = 0;
        for (const ui::ShownDialog &d : ui::Dialogs::instance().shown())
            n += d.kind == ui::ShownDialog::Input && d.text == "DB is password-protected.\nEnter a password";
        return n;
    }

    const dbutil::UtilityControls &c() const { return window->controls(); }
    QString path0() const { return c().fileSpec[0]->text(); }

    // Clicks the tree item with the key, as the user does: its parents expanded first.
    void clickNode(const QString &key)
    {
        QTreeWidget *tree = c().hierarchy;
        for (QTreeWidgetItemIterator it(tree); *it; ++it) {
            if ((*it)->data(0, ui::ItemKeyRole).toString() == key) {
                for (QTreeWidgetItem *p = (*it)->parent(); p; p = p->parent())
                    p->setExpanded(true);
                tree->setCurrentItem(*it);
                emit tree->itemClicked(*it, 0);
                return;
            }
        }
        FAIL() << "no node " << key.toStdString();
    }

    // The menu's entries that are enabled after it opens.
    QStringList enabledOn(const QString &menuName)
    {
        QMenu *menu = window->findChild<QMenu *>(menuName);
        emit menu->aboutToShow();
        QStringList names;
        for (QAction *a : menu->actions()) {
            if (!a->isSeparator() && a->isEnabled())
                names << a->objectName();
        }
        return names;
    }

    TempFolder folder;
    std::unique_ptr<UtilityWindow> window;
};

TEST_F(UtilityWindowTest, StartsOnTheBackgroundWithTheWindowsMenus)
{
    EXPECT_EQ(window->windowTitle(), "Prospectra Database Utility");
    EXPECT_TRUE(c().background->isVisible());
    for (QGroupBox *panel : c().panels)
        EXPECT_FALSE(panel->isVisible()) << panel->objectName().toStdString();
    QStringList menus;
    for (QAction *a : window->findChild<QMenuBar *>()->actions())
        menus << a->text();
    EXPECT_EQ(menus, QStringList({"&Database", "&Copy", "De&sign", "&Edit", "&Records", "&Login", "&Help"}));
    EXPECT_EQ(enabledOn("mnuDatabase"), QStringList({"mnuDBOpen", "mnuDBNew", "mnuDBExit"}));
    EXPECT_EQ(enabledOn("mnuCopy"), QStringList());
    EXPECT_EQ(enabledOn("mnuHelp"), QStringList({"mnuHelpHelp"}));
    EXPECT_EQ(c().close->toolTip(), "Close current database");
    EXPECT_EQ(c().exit->toolTip(), "Exit program");
    EXPECT_EQ(c().properties->headerItem()->text(0), "Property / Info");
    EXPECT_EQ(c().properties->headerItem()->text(1), "Value");
}

TEST_F(UtilityWindowTest, OpenRefusesWhatIsNoDatabaseFileAndKeepsTheOpenOne)
{
    const QString good = makeDatabase("good.mdb");
    QFile text(folder.path("notes.mdb"));
    text.open(QIODevice::WriteOnly);
    text.write("these are notes, not a database");
    text.close();
    QFile(folder.path("empty.mdb")).open(QIODevice::WriteOnly);
    open(good);
    ASSERT_EQ(path0(), good);
    const int nodes = c().hierarchy->topLevelItem(0)->childCount();

    const struct {
        QString chosen;
        QString message;
    } cases[] = {
        {folder.path("lists.txt"), ".MDB file only"},
        {folder.path("missing"), folder.path("missing") + ".MDB not found"},
        {folder.path("sub/../good.mdb"), folder.path("sub/../good.mdb") + " is currently opened"},
        {folder.path("notes.mdb"), "Errors manifested in file.  Try to run Repair"},
        {folder.path("empty.mdb"), "Errors manifested in file.  Try to run Repair"},
    };
    for (const auto &k : cases) {
        ui::Dialogs::instance().shown().clear();
        open(k.chosen);
        EXPECT_EQ(messages(), QStringList{k.message}) << k.chosen.toStdString();
        EXPECT_EQ(path0(), good);
        EXPECT_EQ(c().hierarchy->topLevelItem(0)->childCount(), nodes);
    }
    ui::Dialogs::instance().shown().clear();
    open(QString()); // cancelled
    EXPECT_EQ(messages(), QStringList());
    EXPECT_EQ(path0(), good);
}

TEST_F(UtilityWindowTest, OpenAppendsTheExtensionToANameWithoutADot)
{
    const QString path = makeDatabase("lists.MDB");
    open(folder.path("lists"));
    EXPECT_EQ(path0(), path);
    for (QLabel *label : c().fileSpec)
        EXPECT_EQ(label->text(), path);
    EXPECT_TRUE(c().structure->isVisible());
    EXPECT_FALSE(c().background->isVisible());
    EXPECT_EQ(c().hierarchy->topLevelItem(0)->text(0), "lists.MDB");
    EXPECT_TRUE(c().hierarchy->topLevelItem(0)->isExpanded());
}

TEST_F(UtilityWindowTest, APasswordIsAskedUntilItOpensOrTheAnswerIsEmpty)
{
    const QString plain = makeDatabase("plain.mdb");
    const QString guarded = makeDatabase("guarded.mdb", "s;cret"); // a ';' once cut a connect text short
    open(plain);

    open(guarded, {""});
    EXPECT_EQ(passwordPrompts(), 1);
    EXPECT_EQ(path0(), plain);

    open(guarded, {"wrong", "s;c", "s;cret"});
    EXPECT_EQ(passwordPrompts(), 1 + 3);
    EXPECT_EQ(path0(), guarded);
    EXPECT_EQ(messages(), QStringList());
    EXPECT_EQ(ui::Dialogs::instance().shown().last().answer, "***");
}

TEST_F(UtilityWindowTest, AFileTheProgramHoldsGivesTheCommonErrorMessage)
{
    const QString held = makeDatabase("held.mdb");
    db::Database holder = db::Engine::instance().defaultWorkspace().openDatabase(held);
    open(held);
    ASSERT_EQ(messages().size(), 1);
    EXPECT_TRUE(messages()[0].startsWith("cmdOpen_Click\n     ")) << messages()[0].toStdString();
    EXPECT_TRUE(messages()[0].contains("     3045\n     ")) << messages()[0].toStdString();
    EXPECT_EQ(path0(), QString());
    EXPECT_TRUE(c().background->isVisible());
}

TEST_F(UtilityWindowTest, TheTreeCarriesKeysAndTagsAndNodesShowTheirProperties)
{
    const QString path = makeDatabase("ab.mdb", QString(), true);
    int slotA = -1;
    int slotB = -1;
    {
        db::Database d = db::Engine::instance().defaultWorkspace().openDatabase(path);
        const QList<db::TableDef> tables = d.tableDefs().items();
        for (int i = 0; i < tables.size(); ++i) {
            if (tables[i].name() == "A")
                slotA = i;
            if (tables[i].name() == "B")
                slotB = i;
        }
    }
    open(path);
    EXPECT_EQ(ui::itemKeys(c().hierarchy),
              QStringList({"DD0:0", QString("TT1:%1").arg(slotA), "FF2:0", "FF3:1", "II4:0",
                           QString("TT5:%1").arg(slotB), "FF6:2", "QH7:0", "QQ8:0"}));
    int tag = 0;
    for (QTreeWidgetItemIterator it(c().hierarchy); *it; ++it)
        EXPECT_EQ((*it)->data(0, dbutil::ItemTagRole).toInt(), tag++);

    clickNode("FF3:1");
    const QStringList field = ui::itemRows(c().properties);
    EXPECT_TRUE(field.contains("Name\ty")) << field.join('|').toStdString();
    EXPECT_TRUE(field.contains("Parent\tA")) << field.join('|').toStdString();
    EXPECT_FALSE(c().sql->isVisible());
    EXPECT_EQ(window->selectedTable(), "A");

    clickNode("QQ8:0");
    EXPECT_TRUE(c().sql->isVisible());
    EXPECT_TRUE(c().sql->toPlainText().contains("x > 1")) << c().sql->toPlainText().toStdString();
    EXPECT_EQ(window->selectedTable(), "");

    clickNode(QString("TT5:%1").arg(slotB));
    EXPECT_FALSE(c().sql->isVisible());
    EXPECT_EQ(window->selectedTable(), "B");
    // Names beside their icons are never cut short ("No. of Records"), and the column keeps its width.
    const QAbstractItemView *view = c().properties;
    EXPECT_GE(c().properties->columnWidth(0), view->sizeHintForColumn(0));
    EXPECT_GE(c().properties->columnWidth(0), ui::twipsToPixels(1600));
    QTreeWidgetItem *first = c().properties->topLevelItem(0);
    ASSERT_NE(first, nullptr);
    emit c().properties->itemClicked(first, 0);
    EXPECT_EQ(messages(), QStringList{"B"});

    // Collapsing a node selects it and shows its properties.
    c().hierarchy->topLevelItem(0)->setExpanded(false);
    EXPECT_EQ(c().hierarchy->currentItem()->data(0, ui::ItemKeyRole).toString(), "DD0:0");
    EXPECT_TRUE(ui::itemRows(c().properties).contains("Name\tab.mdb"));

    // With a database open and the main panel up, the Copy menu follows (its tasks are not built yet).
    EXPECT_EQ(enabledOn("mnuDatabase"), QStringList({"mnuDBOpen", "mnuDBNew", "mnuDBClear", "mnuDBExit"}));
    EXPECT_EQ(enabledOn("mnuLogin"), QStringList());
}

TEST_F(UtilityWindowTest, ClearClosesTheDatabaseAndShowsTheBackground)
{
    const QString path = makeDatabase("a.mdb");
    open(path);
    window->clearDatabase();
    for (QLabel *label : c().fileSpec)
        EXPECT_EQ(label->text(), "");
    EXPECT_EQ(c().hierarchy->topLevelItemCount(), 0);
    EXPECT_EQ(c().properties->topLevelItemCount(), 0);
    EXPECT_TRUE(c().background->isVisible());
    EXPECT_FALSE(window->database().isOpen());
    EXPECT_TRUE(window->snapshot().tables.isEmpty());
    // The file is free again: another exclusive open succeeds.
    EXPECT_EQ(errorNumber([&] { db::Engine::instance().defaultWorkspace().openDatabase(path, true).close(); }), 0);
}

TEST_F(UtilityWindowTest, HelpShowsTheHelpText)
{
    window->showHelp();
    ASSERT_EQ(messages().size(), 1);
    EXPECT_TRUE(messages()[0].startsWith("HELP\n\n\"Database\" menu:\n"));
}

class NewShellTest : public UtilityWindowTest
{
protected:
    void proceed(const QString &name, const QString &password = QString())
    {
        window->newDatabase();
        c().newName->setText(name);
        c().newPassword->setText(password);
        c().createShell->click();
    }
};

TEST_F(NewShellTest, ProceedFollowsTheNameBox)
{
    window->newDatabase();
    EXPECT_TRUE(c().newShell->isVisible());
    EXPECT_FALSE(c().createShell->isEnabled());
    c().newName->setText(" ");
    EXPECT_TRUE(c().createShell->isEnabled());
    c().createShell->click();
    EXPECT_EQ(messages(), QStringList{"Database name not entered yet"});
    c().newName->setText("");
    EXPECT_FALSE(c().createShell->isEnabled());
    c().cancelShell->click();
    EXPECT_TRUE(c().background->isVisible());
}

TEST_F(NewShellTest, AShellWithAPasswordOpensAgainOnlyWithIt)
{
    proceed(folder.path("new"), "  pw  ");
    const QString path = folder.path("new.MDB");
    EXPECT_EQ(messages(), QStringList{"New database shell created, you may proceed to add table(s)"});
    EXPECT_EQ(path0(), path);
    EXPECT_TRUE(c().structure->isVisible());
    EXPECT_EQ(ui::itemKeys(c().hierarchy), QStringList{"DD0:0"});
    EXPECT_EQ(c().hierarchy->topLevelItem(0)->text(0), "new.MDB");
    EXPECT_TRUE(window->database().exclusive());

    window->clearDatabase();
    open(path, {"  pw  ", "pw"}); // the password was trimmed
    EXPECT_EQ(passwordPrompts(), 2);
    EXPECT_EQ(path0(), path);
}

TEST_F(NewShellTest, NamesAndExistingFiles)
{
    const QString existing = makeDatabase("old.mdb");
    proceed(folder.path("old.txt"));
    EXPECT_EQ(messages(), QStringList{".MDB file only"});

    ui::Dialogs::instance().shown().clear();
    ui::Dialogs::instance().queueAnswer(ui::Answer::No);
    proceed(existing);
    EXPECT_EQ(messages(), QStringList{"File of same name already exists, delete it?"});
    EXPECT_EQ(path0(), "");
    EXPECT_TRUE(QFileInfo::exists(existing));

    ui::Dialogs::instance().shown().clear();
    ui::Dialogs::instance().queueAnswer(ui::Answer::Yes);
    proceed(existing);
    EXPECT_EQ(messages().last(), "New database shell created, you may proceed to add table(s)");
    EXPECT_EQ(ui::itemKeys(c().hierarchy), QStringList{"DD0:0"}); // A and B went with the old file

    // The open database itself, typed another way.
    ui::Dialogs::instance().shown().clear();
    proceed(folder.path("sub/../old.mdb"));
    EXPECT_EQ(messages(), QStringList{folder.path("sub/../old.mdb") + " is currently opened"});
    EXPECT_EQ(path0(), existing);
}

TEST_F(NewShellTest, AFileHeldElsewhereInTheProgramIsNeverDeleted)
{
    const QString held = makeDatabase("held.mdb");
    db::Database holder = db::Engine::instance().defaultWorkspace().openDatabase(held);
    ui::Dialogs::instance().queueAnswer(ui::Answer::Yes);
    proceed(held);
    ASSERT_EQ(messages().size(), 2);
    EXPECT_TRUE(messages()[1].startsWith("cmdCreateDB_Click\n")) << messages()[1].toStdString();
    EXPECT_TRUE(messages()[1].contains("     3045\n")) << messages()[1].toStdString();
    EXPECT_EQ(holder.tableDefs()["A"].fields().count(), 2);
    EXPECT_EQ(path0(), "");
}

TEST_F(NewShellTest, BrowseRefusesTheOpenDatabase)
{
    const QString path = makeDatabase("a.mdb");
    open(path);
    window->newDatabase();
    ui::Dialogs::instance().queueFile(path);
    c().browseNewName->click();
    EXPECT_EQ(messages(), QStringList{path + " is currently opened"});
    EXPECT_EQ(c().newName->text(), "");
    ui::Dialogs::instance().queueFile(folder.path("other.mdb"));
    c().browseNewName->click();
    EXPECT_EQ(c().newName->text(), folder.path("other.mdb"));
    EXPECT_TRUE(c().createShell->isEnabled());
}

} // namespace
