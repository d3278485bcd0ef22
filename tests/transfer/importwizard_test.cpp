// The import data wizard offscreen over a real master database and a real source file: driven through its
// pages by the driver's own clicks, the open dialog and questions answered by script, the tables it makes
// read back through the engine.
#include "dialogdriving.h"
#include "masterfile.h"
#include "testfiles.h"
#include "windowprobe.h"

#include <importtypes.h>
#include <importwizard.h>

#include <datagrid.h>
#include <datasource.h>
#include <dialogs.h>
#include <engine.h>
#include <engineerror.h>
#include <tabledef.h>
#include <widgetitems.h>

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace
{

// Texts the wizard shows, held once so every test compares against the same wording. The first is
// the List1 entry that picks the engine's own file type as the source.
const QString Access = QStringLiteral("Microsoft ACCESS");
const QString Replace = QStringLiteral("There is already a table with that name do you want to replace it?");
// These are the last message after Finish. SomeErrors appears below both when a value was refused
// and when a build had no fields chosen.
const QString Succeeded = QStringLiteral("Import successful!");
const QString SomeErrors = QStringLiteral("Some errors occurred while importing");

// Reads each row's text in order so a list's contents compare as one QStringList; an empty list
// gives an empty QStringList.
QStringList entries(const QListWidget *list)
{
    QStringList texts;
    for (int r = 0; r < list->count(); ++r)
        texts << list->item(r)->text();
    return texts;
}

// Each test gets a fresh scratch folder, a master database, a source file built in SetUp and a
// parent window. The wizard is watched through a QPointer so a test can see it deleted itself.
class ImportWizardTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Dialogs are scripted before any wizard opens, so message boxes and the open dialog take
        // queued answers and files instead of waiting offscreen.
        startScriptedDialogs();
        // The destination: field names that differ from the source's only in case, and one of its own.
        master.execute({
            "CREATE TABLE contacts (LastName TEXT(30), Zip TEXT(10), Age LONG, Joined DATETIME, Note "
            "TEXT(20))",
            "INSERT INTO contacts (LastName, Age) VALUES ('Old', 1)",
        });
        // The source is a separate engine file in the scratch folder. Its people table has age as
        // text holding 'old', so an append into a LONG field meets a value it cannot convert. It
        // also has a row of Nulls and an empty table whose name has a space.
        db::Database source = db::Engine::instance().defaultWorkspace().createDatabase(sourcePath());
        for (const char *sql : {
                 "CREATE TABLE people (lastname TEXT(30), ZIP TEXT(10), age TEXT(10), joined DATETIME, extra "
                 "MEMO)",
                 "INSERT INTO people VALUES ('Smith', '07102', '41', #2001-02-03#, 'a')",
                 "INSERT INTO people VALUES ('Jones', '00501', 'old', #1999-12-31#, 'b')",
                 "INSERT INTO people VALUES ('Brown', Null, '7', Null, Null)",
                 "CREATE TABLE [empty one] (a LONG)",
             })
            source.execute(QLatin1String(sql));
        // Closed before any wizard runs, so the wizard opens the file through its own Browse step
        // rather than through this handle.
        source.close();
        // The wizard's parent. Deleting it in TearDown also deletes any wizard a test left open,
        // because Qt deletes children with their parent.
        mainWindow = new QWidget;
        mainWindow->setGeometry(100, 100, 900, 700);
    }

    void TearDown() override
    {
        delete mainWindow;
        // Drops answers and files a test queued but never used, so they cannot answer a question
        // in the next test.
        ui::Dialogs::instance().clearQueues();
    }

    QString sourcePath() const { return scratch.filePath(QStringLiteral("source.mdb")); }

    // load fills the pages before show. Waiting for exposure makes the clicks that follow land on
    // a mapped window. Setting window makes the lookup helpers below search this wizard.
    transfer::ImportWizard *open()
    {
        auto *made = new transfer::ImportWizard(master.path(), mainWindow);
        made->load();
        made->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(made));
        window = made;
        return made;
    }

    // Every lookup finds a control by object name inside the current wizard, so open() must come
    // first; before it, window is null.
    template <typename T = QWidget> T *control(const char *name) const
    {
        return findControl<T>(window, name);
    }
    QListWidget *list(const char *name) const { return control<QListWidget>(name); }
    QPushButton *button(const char *name) const { return control<QPushButton>(name); }
    QString label(const char *name) const { return control<QLabel>(name)->text(); }
    QLineEdit *box(const char *name) const { return control<QLineEdit>(name); }
    // isVisible is also false when a parent frame is hidden, so this reports which page is
    // actually on screen.
    bool shown(const char *name) const { return control(name)->isVisible(); }
    void click(const char *name) { clickOn(button(name)); }

    // Up to the tables page of an engine file, browsed for.
    void browseSource(const QString &type, const QString &file)
    {
        // Picks the type, moves to the source page, and queues the file before Browse so the open
        // dialog returns it. The last Next reaches the tables page.
        clickOn(list("List1"), type);
        click("cmdNext");
        ui::Dialogs::instance().queueFile(file);
        click("cmdSetSource");
        click("cmdNext");
    }

    // Source people into a new table of the name given, every field chosen.
    void buildPage(const QString &name)
    {
        browseSource(Access, sourcePath());
        // Choosing a source table fills Text1 with its name; the name given overwrites it. cmdDoIt
        // then either reaches the build page or asks the replace question first, as the tests
        // below show.
        clickOn(list("lstTables"), QStringLiteral("people"));
        box("Text1")->setText(name);
        click("cmdDoIt");
    }

    void finish()
    {
        // A failed ASSERT here only returns from this helper without clicking. settle lets the
        // wizard's deferred close run, so window reads null afterwards.
        ASSERT_EQ(button("cmdDoIt")->text(), QStringLiteral("Finish"));
        click("cmdDoIt");
        settle();
    }

    // Both helpers open the master afresh each call, so they read what the wizard committed rather
    // than a cached view.
    QStringList fieldsOf(const QString &table) const { return master.open().fieldNames(table); }
    bool hasTable(const QString &table) const { return master.open().tableDefs().contains(table); }

    QTemporaryDir scratch;
    MasterFile master;
    QWidget *mainWindow = nullptr;
    // Goes null once the wizard is deleted; tests use this to see that it closed.
    QPointer<transfer::ImportWizard> window;
};

TEST_F(ImportWizardTest, PagesFollowNextAndPreviousWithTheirTexts)
{
    open();
    EXPECT_EQ(window->objectName(), QStringLiteral("frmImportDBASE"));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Import Data Wizard"));
    QStringList types;
    // The welcome list must hold every import type in the order importTypes returns them.
    for (const transfer::ImportType &type : transfer::importTypes())
        types << QLatin1String(type.name);
    EXPECT_EQ(entries(list("List1")), types);
    EXPECT_EQ(label("lblTitle"), QStringLiteral("Import Data Wizard"));
    EXPECT_EQ(label("lblPrompt"), QStringLiteral("Please Select the type of file you wish to import."));
    EXPECT_TRUE(shown("picWizard(0)"));
    // Only the welcome picture is up at first; every later frame and the Clear and DoIt buttons
    // stay hidden until their pages.
    for (const char *hidden :
         {"picHeader", "fraSource", "fraTables", "fraBuild", "fraAppend", "fraRun", "cmdClear", "cmdDoIt"})
        EXPECT_FALSE(shown(hidden)) << hidden;
    EXPECT_FALSE(button("cmdNext")->isEnabled());
    EXPECT_FALSE(button("cmdPrevious")->isEnabled());

    // Next stays disabled until a type is picked. Previous stays disabled on the first page.
    clickOn(list("List1"), QStringLiteral("dBASE III"));
    EXPECT_TRUE(button("cmdNext")->isEnabled());
    click("cmdNext");
    EXPECT_TRUE(shown("fraSource") && shown("picHeader"));
    EXPECT_EQ(label("lblHeader"), QStringLiteral("Choose a Data Source"));
    EXPECT_EQ(label("lblStep"),
              QStringLiteral("Please enter a data source or browse for a source using the Browse "
                             "button.  This is the file you want to import into Prospectra."));
    EXPECT_FALSE(button("cmdNext")->isEnabled());
    EXPECT_TRUE(button("cmdPrevious")->isEnabled());

    // A typed path lets Next on, and Next opens it as Browse would: a folder format takes the folder.
    QTest::keyClicks(box("txtSourcePath"), scratch.path());
    EXPECT_TRUE(button("cmdNext")->isEnabled());
    // Writes a dBASE table named people into the scratch folder through the master. The folder
    // source then has exactly one table to list, and it must exist before Next opens the folder.
    master.open().execute(QStringLiteral("SELECT [ln] INTO [dBase III;DATABASE=%1;].[people] FROM [phonebook]")
                              .arg(scratch.path()));
    click("cmdNext");
    EXPECT_TRUE(shown("fraTables") && shown("cmdClear") && shown("cmdDoIt"));
    EXPECT_EQ(label("lblHeader"), QStringLiteral("Choose Source / Destination Tables"));
    EXPECT_EQ(ui::itemTexts(list("lstTables")), QStringList{"people"});
    // New Table heads the destination list. The DoIt button stays off, and the name box stays
    // hidden until a source table is chosen.
    EXPECT_EQ(list("List2")->item(0)->text(), QStringLiteral("New Table"));
    EXPECT_FALSE(button("cmdDoIt")->isEnabled());
    EXPECT_FALSE(shown("Text1"));

    // On a second visit the source page's step text is the shorter one, and Next is already
    // enabled because the path is still set.
    click("cmdPrevious");
    EXPECT_TRUE(shown("fraSource"));
    EXPECT_EQ(
        label("lblStep"),
        QStringLiteral("Please select a data source.  This is the file you want to import into Prospectra."));
    EXPECT_TRUE(button("cmdNext")->isEnabled());
    click("cmdPrevious");
    EXPECT_TRUE(shown("picWizard(0)"));
    EXPECT_FALSE(button("cmdPrevious")->isEnabled());

    // Clear All: the welcome page, the path gone.
    click("cmdNext");
    click("cmdNext");
    click("cmdClear");
    EXPECT_TRUE(shown("picWizard(0)"));
    EXPECT_FALSE(shown("picHeader"));
    EXPECT_EQ(box("txtSourcePath")->text(), QString());
    EXPECT_FALSE(shown("cmdDoIt"));
}

TEST_F(ImportWizardTest, DelimitedTextHandsOverToItsOwnWizard)
{
    open();
    // The delimited text type does not use these pages. Next emits textImportChosen once and the
    // wizard deletes itself once settle runs the pending events.
    QSignalSpy handedOver(window.data(), &transfer::ImportWizard::textImportChosen);
    clickOn(list("List1"), QStringLiteral("Delimited ASCII Text"));
    click("cmdNext");
    settle();
    EXPECT_EQ(handedOver.count(), 1);
    EXPECT_TRUE(window.isNull());
}

TEST_F(ImportWizardTest, ASourceTheEngineCannotOpenShowsTheErrorBoxAndListsNothing)
{
    // Two failures at Browse: an Exchange source at a path never written, and an engine file
    // holding plain text.
    writeTestFile(scratch.filePath(QStringLiteral("junk.mdb")), QByteArray("not a database at all"));
    const struct {
        QString type;
        QString file;
    } cases[] = {
        {QStringLiteral("Microsoft Exchange Server 4.0"), scratch.filePath(QStringLiteral("mail.box"))},
        {Access, scratch.filePath(QStringLiteral("junk.mdb"))},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.type.toStdString());
        // Clears shown messages so each case sees only its own error box. Each case uses a fresh
        // wizard and closes it at the end.
        ui::Dialogs::instance().shown().clear();
        open();
        clickOn(list("List1"), c.type);
        click("cmdNext");
        ui::Dialogs::instance().queueFile(c.file);
        click("cmdSetSource");
        // The error box begins "Error# " followed by a number, then has Source and Description
        // lines. Only the Exchange case's number is pinned.
        const QStringList messages = shownMessages();
        ASSERT_EQ(messages.size(), 1);
        EXPECT_TRUE(messages.first().startsWith(QStringLiteral("Error# "))) << messages.first().toStdString();
        EXPECT_TRUE(messages.first().contains(QStringLiteral("\nSource: ")));
        EXPECT_TRUE(messages.first().contains(QStringLiteral("\nDescription: ")));
        if (c.type.contains(QLatin1String("Exchange"))) {
            EXPECT_TRUE(messages.first().startsWith(QStringLiteral("Error# 3170\n")));
        }
        EXPECT_EQ(list("lstTables")->count(), 0);
        window->close();
        settle();
    }
}

TEST_F(ImportWizardTest, ChoosingTablesSetsTheNameAndTheAction)
{
    open();
    browseSource(Access, sourcePath());
    EXPECT_EQ(box("txtSourcePath")->text(), sourcePath());
    EXPECT_EQ(entries(list("lstTables")), QStringList({"empty one", "people"}));
    QStringList destinations{QStringLiteral("New Table")};
    // The destination list is New Table followed by each master table whose attributes are 0, in
    // tableDefs order; tables with any attribute set are left out.
    for (const db::TableDef &table : master.open().tableDefs().items()) {
        if (table.attributes() == 0) destinations << table.name();
    }
    EXPECT_EQ(entries(list("List2")), destinations);

    // Choosing a source table names the new table after it, and the DoIt button takes Next's
    // place. New Table stays selected, and List5 lists the source fields in table order.
    clickOn(list("lstTables"), QStringLiteral("people"));
    EXPECT_EQ(box("Text1")->text(), QStringLiteral("people"));
    EXPECT_TRUE(shown("Text1") && shown("lblTableName"));
    EXPECT_EQ(button("cmdDoIt")->text(), QStringLiteral("Build Table>>"));
    EXPECT_TRUE(button("cmdDoIt")->isEnabled());
    EXPECT_FALSE(shown("cmdNext"));
    EXPECT_EQ(list("List2")->currentRow(), 0);
    EXPECT_EQ(entries(list("List5")), QStringList({"lastname", "ZIP", "age", "joined", "extra"}));

    // Choosing an existing destination puts its name in Text1, switches to append, and lists its
    // fields in List3.
    clickOn(list("List2"), QStringLiteral("contacts"));
    EXPECT_EQ(box("Text1")->text(), QStringLiteral("contacts"));
    EXPECT_EQ(button("cmdDoIt")->text(), QStringLiteral("Append Table>>"));
    EXPECT_EQ(entries(list("List3")), QStringList({"LastName", "Zip", "Age", "Joined", "Note"}));

    // Going back to New Table restores the source table's name. An empty name turns the button
    // off.
    clickOn(list("List2"), QStringLiteral("New Table"));
    EXPECT_EQ(box("Text1")->text(), QStringLiteral("people"));
    EXPECT_EQ(button("cmdDoIt")->text(), QStringLiteral("Build Table>>"));
    box("Text1")->clear();
    EXPECT_FALSE(button("cmdDoIt")->isEnabled());
}

TEST_F(ImportWizardTest, BuildAsksBeforeReplacingAndPreviewsTheChosenFields)
{
    open();
    // CONTACTS differs from contacts only in case yet still asks to replace. The default No leaves
    // the tables page up with the name selected for editing.
    buildPage(QStringLiteral("CONTACTS"));
    EXPECT_EQ(shownMessages(), QStringList({Replace})); // answered No by default
    EXPECT_TRUE(shown("fraTables"));
    EXPECT_EQ(box("Text1")->selectedText(), QStringLiteral("CONTACTS"));

    // A name the engine cannot hold is refused before any question.
    ui::Dialogs::instance().shown().clear();
    // An invalid name gets the engine's InvalidName description and no replace question.
    box("Text1")->setText(QStringLiteral("a]b"));
    click("cmdDoIt");
    EXPECT_EQ(shownMessages(),
              QStringList({db::errorDescription(db::Err::InvalidName, QStringLiteral("a]b"))}));
    EXPECT_TRUE(shown("fraTables"));

    // The Yes is queued before the click whose question it answers.
    ui::Dialogs::instance().queueAnswer(ui::Answer::Yes);
    box("Text1")->setText(QStringLiteral("contacts"));
    click("cmdDoIt");
    EXPECT_TRUE(shown("fraBuild"));
    EXPECT_EQ(label("lblHeader"), QStringLiteral("Choose Source / Destination Fields"));
    EXPECT_EQ(label("lblStep"), QStringLiteral("Please add the fields you would like to import."));
    EXPECT_EQ(button("cmdDoIt")->text(), QStringLiteral("Finish"));
    EXPECT_TRUE(button("cmdDoIt")->isEnabled());
    EXPECT_TRUE(control<QRadioButton>("optData")->isChecked());
    // Nothing chosen: no preview.
    EXPECT_FALSE(shown("grdBuild"));
    EXPECT_TRUE(shown("lblBuildNoPreview"));

    // Chosen fields keep the order they were added in: age, then lastname. The preview shows those
    // two columns over all three source rows.
    clickOn(list("List5"), QStringLiteral("age"));
    click("cmdBuildAdd");
    clickOn(list("List5"), QStringLiteral("lastname"));
    click("cmdBuildAdd");
    EXPECT_EQ(entries(list("List6")), QStringList({"age", "lastname"}));
    ASSERT_TRUE(shown("grdBuild"));
    const ui::RecordsetModel *preview = control<ui::DataGrid>("grdBuild")->recordsetModel();
    EXPECT_EQ(preview->columnCount(), 2);
    EXPECT_EQ(preview->rowCount(), 3);
    EXPECT_EQ(preview->headerData(0, Qt::Horizontal).toString(), QStringLiteral("age"));

    // Back to the tables and on again: every source field is offered again.
    click("cmdPrevious");
    EXPECT_TRUE(shown("fraTables"));
    clickOn(list("lstTables"), QStringLiteral("people"));
    ui::Dialogs::instance().queueAnswer(ui::Answer::Yes);
    click("cmdDoIt");
    EXPECT_EQ(entries(list("List5")), QStringList({"lastname", "ZIP", "age", "joined", "extra"}));
    EXPECT_EQ(list("List6")->count(), 0);
}

TEST_F(ImportWizardTest, BuildMakesTheTableWithTheSourceTypesAndRows)
{
    // The three cases are a new table, a replace of contacts whose question is answered by the
    // queued Yes, and a structure-only build under a name with a space.
    const struct {
        const char *what;
        const char *name;
        bool withData;
    } cases[] = {
        {"a new table with its rows", "people", true},
        {"an existing table replaced", "contacts", true},
        {"the structure only", "people shape", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        ui::Dialogs::instance().shown().clear();
        ui::Dialogs::instance().queueAnswer(ui::Answer::Yes);
        open();
        buildPage(QLatin1String(c.name));
        ASSERT_TRUE(shown("fraBuild"));
        // Build All moves every source field. Structure only is picked after the fields, and it
        // leaves the table with no rows.
        click("cmdBuildAll");
        if (!c.withData) clickOn(control<QRadioButton>("optStructure"));
        finish();
        EXPECT_TRUE(window.isNull());
        EXPECT_EQ(shownMessages().last(), Succeeded);
        const QString name = QLatin1String(c.name);
        EXPECT_EQ(fieldsOf(name), QStringList({"lastname", "ZIP", "age", "joined", "extra"}));
        const db::TableDef made = master.open().tableDefs().item(name);
        // Field types come from the source, so age is Text even where it replaces the LONG column
        // of contacts.
        EXPECT_EQ(made.fields().item(QStringLiteral("age")).type(), db::FieldType::Text);
        EXPECT_EQ(made.fields().item(QStringLiteral("joined")).type(), db::FieldType::Date);
        EXPECT_EQ(made.fields().item(QStringLiteral("extra")).type(), db::FieldType::Memo);
        EXPECT_EQ(master.count(name), c.withData ? 3 : 0);
        if (c.withData) {
            // The rows keep their values: a ZIP with leading zeros stays text, Smith's date keeps
            // its day, and Brown's Null ZIP stays Null.
            EXPECT_EQ(
                master.scalar(QStringLiteral("SELECT ZIP FROM [%1] WHERE lastname = 'Jones'").arg(name)),
                QVariant(QStringLiteral("00501")));
            EXPECT_EQ(
                master.scalar(QStringLiteral("SELECT joined FROM [%1] WHERE lastname = 'Smith'").arg(name))
                    .toDateTime()
                    .date(),
                QDate(2001, 2, 3));
            EXPECT_TRUE(
                master.scalar(QStringLiteral("SELECT ZIP FROM [%1] WHERE lastname = 'Brown'").arg(name))
                    .isNull());
        }
    }
}

TEST_F(ImportWizardTest, AppendPairsNamesDifferingInCaseAndSkipsValuesTheDestinationRefuses)
{
    open();
    browseSource(Access, sourcePath());
    clickOn(list("lstTables"), QStringLiteral("people"));
    clickOn(list("List2"), QStringLiteral("contacts"));
    click("cmdDoIt");
    ASSERT_TRUE(shown("fraAppend"));
    EXPECT_EQ(label("lblStep"),
              QStringLiteral("Please add the fields you would like to import.  If the fields have "
                             "different names then select the field from source, then "
                             "destination, then add to output table."));
    // Fields whose names match apart from case are paired on entry, each shown as source, tab,
    // destination, in reverse order of the source fields. extra and Note are left unpaired.
    EXPECT_EQ(entries(list("List4")),
              QStringList({"joined\tJoined", "age\tAge", "ZIP\tZip", "lastname\tLastName"}));
    EXPECT_EQ(entries(list("lstFields")), QStringList({"extra"}));
    EXPECT_EQ(entries(list("List3")), QStringList({"Note"}));
    EXPECT_TRUE(shown("grdAppend"));

    // "<" gives the pair back to the ends of both lists; ">" pairs what is chosen in both.
    clickOn(list("List4"), QStringLiteral("age\tAge"));
    click("cmdUnpairOne");
    EXPECT_EQ(entries(list("lstFields")), QStringList({"extra", "age"}));
    EXPECT_EQ(entries(list("List3")), QStringList({"Note", "Age"}));
    // extra and Note are paired by hand, then Pair All pairs age with Age again. New pairs go to
    // the end of List4.
    clickOn(list("lstFields"), QStringLiteral("extra"));
    clickOn(list("List3"), QStringLiteral("Note"));
    click("cmdPairOne");
    click("cmdPairAll");
    EXPECT_EQ(entries(list("List4")),
              QStringList({"joined\tJoined", "ZIP\tZip", "lastname\tLastName", "extra\tNote", "age\tAge"}));
    EXPECT_EQ(list("lstFields")->count(), 0);
    EXPECT_EQ(list("List3")->count(), 0);

    finish();
    EXPECT_TRUE(window.isNull());
    EXPECT_EQ(shownMessages().last(), SomeErrors);
    // The old row and every source row; "old" could not be a number and was left out of its row.
    EXPECT_EQ(master.count(QStringLiteral("contacts")), 4);
    EXPECT_EQ(master.scalar(QStringLiteral("SELECT Age FROM contacts WHERE LastName = 'Smith'")),
              QVariant(41));
    EXPECT_TRUE(master.scalar(QStringLiteral("SELECT Age FROM contacts WHERE LastName = 'Jones'")).isNull());
    EXPECT_EQ(master.scalar(QStringLiteral("SELECT Note FROM contacts WHERE LastName = 'Jones'")),
              QVariant(QStringLiteral("b")));
}

TEST_F(ImportWizardTest, FinishWithoutFieldsCreatesNothingAndKeepsTheTableItWouldReplace)
{
    // Yes answers the replace question for contacts. Finishing with no fields chosen leaves the
    // existing table's fields and single row as they were, and reports SomeErrors.
    ui::Dialogs::instance().queueAnswer(ui::Answer::Yes);
    open();
    buildPage(QStringLiteral("contacts"));
    ASSERT_TRUE(shown("fraBuild"));
    finish();
    EXPECT_TRUE(window.isNull());
    EXPECT_EQ(shownMessages().last(), SomeErrors);
    EXPECT_EQ(fieldsOf(QStringLiteral("contacts")),
              QStringList({"LastName", "Zip", "Age", "Joined", "Note"}));
    EXPECT_EQ(master.count(QStringLiteral("contacts")), 1);
}

TEST_F(ImportWizardTest, CancelAsksFirst)
{
    open();
    // The first Cancel is answered No by default, so the wizard stays. The second gets the queued
    // Yes and closes it after settle.
    click("cmdCancel");
    EXPECT_EQ(shownMessages(), QStringList({"Are you sure you want to cancel the Import Wizard?"}));
    EXPECT_FALSE(window.isNull());
    ui::Dialogs::instance().queueAnswer(ui::Answer::Yes);
    click("cmdCancel");
    settle();
    EXPECT_TRUE(window.isNull());
}

} // namespace
