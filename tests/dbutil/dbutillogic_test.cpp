// The utility's plain rules: database file names, same-file checks, removing a file, the common error
// message, the help text and the menu enabling table.
#include "testutil.h"

#include <dbutilerrors.h>
#include <dbutilhelp.h>
#include <dbutillists.h>
#include <dbutilmenus.h>
#include <dbutilpaths.h>

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>

#include <optional>

namespace {

using dbutil::MenuSituation;

TEST(DatabasePath, AddsTheExtensionOnlyToANameWithoutADotAndRefusesOthers)
{
    const struct {
        const char *path;
        std::optional<const char *> taken;
    } cases[] = {
        {"/data/lists", "/data/lists.MDB"},
        {"/data/lists.mdb", "/data/lists.mdb"},
        {"/data/Lists.Mdb", "/data/Lists.Mdb"},
        {"/data/lists.txt", std::nullopt},
        {"/data/lists.mdb.bak", std::nullopt},
        {"/home/u/.local/lists", "/home/u/.local/lists.MDB"}, // a dot in a folder is no extension
        {"/home/u/.local/lists.txt", std::nullopt},
        {"/data/Umsätze", "/data/Umsätze.MDB"},
    };
    for (const auto &c : cases) {
        const std::optional<QString> taken = dbutil::databasePath(QString::fromUtf8(c.path));
        ASSERT_EQ(taken.has_value(), c.taken.has_value()) << c.path;
        if (taken) {
            EXPECT_EQ(*taken, QString::fromUtf8(*c.taken)) << c.path;
        }
    }
}

TEST(SameFile, ComparesWhereThePathsLead)
{
    TempFolder folder;
    const QString file = folder.path("a.mdb");
    QFile(file).open(QIODevice::WriteOnly);
    QDir().mkpath(folder.path("sub"));
    QFile::link(file, folder.path("link.mdb"));
    EXPECT_TRUE(dbutil::sameFile(file, folder.path("sub/../a.mdb")));
    EXPECT_TRUE(dbutil::sameFile(file, folder.path("link.mdb")));
    EXPECT_TRUE(dbutil::sameFile(folder.path("new.mdb"), folder.path("sub/../new.mdb"))); // not made yet
    EXPECT_FALSE(dbutil::sameFile(file, folder.path("b.mdb")));
    EXPECT_FALSE(dbutil::sameFile(file, QString()));
    EXPECT_FALSE(dbutil::sameFile(QString(), QString()));
}

TEST(IsFileThere, OnlyAReadableFileIsThere)
{
    TempFolder folder;
    QFile(folder.path("a.mdb")).open(QIODevice::WriteOnly);
    QDir().mkpath(folder.path("folder.mdb"));
    EXPECT_TRUE(dbutil::isFileThere(folder.path("a.mdb")));
    EXPECT_FALSE(dbutil::isFileThere(folder.path("missing.mdb")));
    EXPECT_FALSE(dbutil::isFileThere(folder.path("folder.mdb")));
    EXPECT_FALSE(dbutil::isFileThere(QString()));
}

TEST(RemoveDatabaseFile, TakesTheJournalsAlongAndNeverAFileInUse)
{
    TempFolder folder;
    db::Workspace workspace = db::Engine::instance().defaultWorkspace();
    const QString held = folder.path("held.mdb");
    db::Database open = workspace.createDatabase(held);
    EXPECT_EQ(errorNumber([&] { dbutil::removeDatabaseFile(workspace, held); }), db::Err::FileInUse);
    EXPECT_TRUE(QFileInfo::exists(held));
    EXPECT_TRUE(open.tableDefs().count() > 0); // still usable

    const QString loose = folder.path("loose.mdb");
    workspace.createDatabase(loose).close();
    QFile(loose + "-wal").open(QIODevice::WriteOnly);
    QFile(loose + "-shm").open(QIODevice::WriteOnly);
    const QString text = folder.path("text.mdb"); // no database: nothing holds it either
    QFile t(text);
    t.open(QIODevice::WriteOnly);
    t.write("just text");
    t.close();
    for (const QString &path : {loose, text}) {
        EXPECT_EQ(errorNumber([&] { dbutil::removeDatabaseFile(workspace, path); }), 0) << path.toStdString();
        for (const char *suffix : {"", "-wal", "-shm"})
            EXPECT_FALSE(QFileInfo::exists(path + suffix)) << path.toStdString() << suffix;
    }
}

TEST(DbErrorText, NamesTheHandlerThenDescriptionNumberAndSource)
{
    EXPECT_EQ(dbutil::dbErrorText("cmdOpen_Click", db::EngineError(3045, "Could not use 'x'; file already in use.",
                                                                      "Prospectra.Engine")),
              "cmdOpen_Click\n     Could not use 'x'; file already in use.     3045\n     Prospectra.Engine\n");
    // Not the engine's: nothing listed, so no source line.
    EXPECT_EQ(dbutil::dbErrorText("CopyIndex", std::runtime_error("out of memory")),
              "CopyIndex\n     out of memory     0\n");
}

TEST(HelpText, TwentySixLinesWithHeadingsInQuotes)
{
    const QStringList lines = dbutil::helpText().split('\n');
    ASSERT_EQ(lines.size(), 27); // each of the 26 ends in a line break
    EXPECT_EQ(lines.last(), "");
    EXPECT_EQ(lines[0], "HELP");
    EXPECT_EQ(lines[2], "\"Database\" menu:");
    EXPECT_EQ(lines[4], "      currently opened DB to a new DB, with or without index &/or data;  (iii) To create an");
    EXPECT_EQ(lines[7], "\"Copy\" memu:");
    EXPECT_EQ(lines[19], "\"Record\" memu:");
    EXPECT_EQ(lines[22], "Popup menus:");
    EXPECT_EQ(lines[25], "");
    for (int blank : {1, 6, 9, 14, 18, 21, 25})
        EXPECT_EQ(lines[blank], "") << blank;
}

TEST(MenuEnabling, FollowsThePanelTheDatabaseAndTheSelectedNode)
{
    const MenuSituation background{true, false, true, ""};
    const MenuSituation openTree{true, true, false, "TT"};
    const MenuSituation queryNode{true, true, false, "QQ"};
    const MenuSituation headingNode{true, true, false, "QH"};
    const MenuSituation taskPanel{false, true, false, "TT"};
    const MenuSituation nothingSelected{true, true, false, ""};
    const struct {
        const char *menu;
        MenuSituation situation;
        QHash<QString, bool> states;
    } cases[] = {
        {"&Database", background,
         {{"mnuDBOpen", true}, {"mnuDBNew", true}, {"mnuDBCopy", false}, {"mnuDBClear", false}, {"mnuDBExit", true}}},
        {"&Database", openTree,
         {{"mnuDBOpen", true}, {"mnuDBNew", true}, {"mnuDBCopy", true}, {"mnuDBClear", true}, {"mnuDBExit", true}}},
        {"&Database", taskPanel,
         {{"mnuDBOpen", false}, {"mnuDBNew", false}, {"mnuDBCopy", false}, {"mnuDBClear", false}, {"mnuDBExit", true}}},
        {"&Copy", background, {{"mnuCopyTableSame", false}, {"mnuCopyTableOther", false}}},
        {"&Copy", openTree, {{"mnuCopyTableSame", true}, {"mnuCopyTableOther", true}}},
        {"&Records", taskPanel, {{"mnuRecordsBrowse", false}, {"mnuRecordsCopy", false}}},
        {"De&sign", openTree,
         {{"mnuDesignNewTable", true}, {"mnuDesignReviseTable", true}, {"mnuDesignQuery", true},
          {"mnuDesignPrint", true}}},
        {"&Login", background, {{"mnuLoginLogin", true}, {"mnuLoginSystem", true}}},
        {"&Login", openTree, {{"mnuLoginLogin", false}, {"mnuLoginSystem", false}}},
        {"&Login", taskPanel, {{"mnuLoginLogin", false}, {"mnuLoginSystem", false}}},
        {"&Edit", nothingSelected, {}},
        {"&Edit", openTree, {{"mnuEditRename", true}, {"mnuEditDelete", true}, {"mnuEditRestart", true}}},
        {"&Edit", queryNode, {{"mnuEditRename", true}, {"mnuEditDelete", true}, {"mnuEditRestart", false}}},
        {"&Edit", taskPanel, {{"mnuEditRename", false}, {"mnuEditDelete", false}, {"mnuEditRestart", false}}},
        {"", openTree,
         {{"mnuPopRename", true}, {"mnuPopDelete", true}, {"mnuPopRestart", true}, {"mnuPopBrowse", true}}},
        {"", headingNode,
         {{"mnuPopRename", true}, {"mnuPopDelete", true}, {"mnuPopRestart", false}, {"mnuPopBrowse", false}}},
        {"&Help", openTree, {}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(dbutil::menuEnabling(c.menu, c.situation), c.states)
            << c.menu << " selected " << c.situation.selectedKind.toStdString();
}

TEST(MenuEntries, EveryMenuEntryHasItsOwnName)
{
    QStringList names;
    for (const dbutil::MenuEntry &e : dbutil::menuEntries()) {
        if (e.caption)
            names << e.name;
    }
    EXPECT_EQ(names.size(), QSet<QString>(names.begin(), names.end()).size());
    EXPECT_EQ(names.size(), 23);
}

QStringList entries(const QListWidget &list)
{
    QStringList texts;
    for (int r = 0; r < list.count(); ++r)
        texts << list.item(r)->text();
    return texts;
}

TEST(FillLists, NamesInCatalogueOrderTheFirstHighlighted)
{
    TempFolder folder;
    db::Database d = db::Engine::instance().defaultWorkspace().createDatabase(folder.path("lists.mdb"));
    EXPECT_FALSE(dbutil::hasUserTable(d)); // the engine's own tables do not count
    d.execute("CREATE TABLE [Umsätze] ([Straße] TEXT(30), Betrag CURRENCY, [Kunde Nr] LONG)");
    d.execute("CREATE INDEX ByStreet ON [Umsätze] ([Straße])");
    d.execute("CREATE INDEX ByAmount ON [Umsätze] (Betrag DESC)");
    d.execute("CREATE TABLE Empty (x LONG)");
    d.createQueryDef("Big", "SELECT * FROM [Umsätze] WHERE Betrag > 100");
    EXPECT_TRUE(dbutil::hasUserTable(d));

    QListWidget list;
    const struct {
        std::function<bool()> fill;
        QStringList names;
    } cases[] = {
        {[&] { return dbutil::fillTableList(d, &list); }, {"Empty", "Umsätze"}}, // the catalogue sorts by name
        {[&] { return dbutil::fillFieldList(d, "Umsätze", &list); }, {"Straße", "Betrag", "Kunde Nr"}},
        {[&] { return dbutil::fillIndexList(d, "Umsätze", &list); }, {"ByStreet", "ByAmount"}},
        {[&] { return dbutil::fillQueryList(d, &list); }, {"Big"}},
        {[&] { return dbutil::fillIndexList(d, "Empty", &list); }, {}},
        {[&] { return dbutil::fillFieldList(d, "Missing", &list); }, {}}, // the engine's error: false
    };
    for (const auto &c : cases) {
        list.addItem("left over");
        EXPECT_EQ(c.fill(), !c.names.isEmpty()) << c.names.join(',').toStdString();
        EXPECT_EQ(entries(list), c.names);
        EXPECT_EQ(list.currentRow(), c.names.isEmpty() ? -1 : 0);
    }

    QComboBox combo;
    combo.addItem("left over");
    EXPECT_TRUE(dbutil::fillFieldList(d, "Empty", &combo));
    EXPECT_EQ(combo.count(), 1);
    EXPECT_EQ(combo.currentText(), "x");
}

} // namespace
