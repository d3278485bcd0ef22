// The export wizard offscreen over a real master database: driven through its steps by the driver's own
// clicks, the save dialog answered by script, the files it makes read back by other programs.
#include "dialogdriving.h"
#include "exportvalues.h"
#include "phonebookfixture.h"
#include "qtprint.h"

#include <exporttypes.h>
#include <exportwizard.h>

#include <dialogs.h>

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>

#include "windowprobe.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

const QString Ready = QStringLiteral("Wanted");     // a saved query with rows
const QString Broken = QStringLiteral("Broken");    // a saved query whose table is gone
const QString Empty = QStringLiteral("Empty list"); // a table without rows

QStringList entries(const QListWidget *list)
{
    QStringList texts;
    for (int r = 0; r < list->count(); ++r)
        texts << list->item(r)->text();
    return texts;
}

QStringList typeNames()
{
    QStringList names;
    for (const transfer::ExportType &type : transfer::exportTypes())
        names << QLatin1String(type.name);
    return names;
}

// Field names and records of a dBASE or FoxPro table as dbfread reads them.
QJsonObject dbfTable(const QString &path)
{
    return QJsonDocument::fromJson(readBack("/usr/bin/python3",
                                            {"-c",
                                             "import dbfread, json, sys\n"
                                             "t = dbfread.DBF(sys.argv[1])\n"
                                             "print(json.dumps({'fields': t.field_names, "
                                             "'rows': [list(r.values()) for r in t]}))",
                                             path}))
        .object();
}

QStringList jsonTexts(const QJsonValue &value)
{
    QStringList texts;
    for (const QJsonValue &v : value.toArray())
        texts << (v.isNull() ? QStringLiteral("<null>") : v.toString());
    return texts;
}

QList<QStringList> sheetRows(const QString &workbook)
{
    QTemporaryDir scratch;
    const QString csv = scratch.filePath("sheet.csv");
    readBack("ssconvert", {workbook, csv});
    return csvFileRows(csv);
}

QString sqliteRows(const QString &file, const QString &sql)
{
    return QString::fromUtf8(readBack("sqlite3", {"-readonly", file, sql})).trimmed();
}

class ExportWizardTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        startScriptedDialogs();
        master.execute({
            "CREATE TABLE [Empty list] (a TEXT(10))",
            "CREATE TABLE Gone (a TEXT(10))",
            "INSERT INTO Gone (a) VALUES ('x')",
        });
        db::Database database = master.open();
        database.createQueryDef(Ready, QStringLiteral("SELECT ln, fn, z FROM phonebook WHERE s = 'NJ' ORDER BY ln;"));
        database.createQueryDef(Broken, QStringLiteral("SELECT a FROM Gone;"));
        database.execute(QStringLiteral("DROP TABLE Gone"));
        mainWindow = new QWidget;
        mainWindow->setGeometry(100, 100, 900, 700);
    }

    void TearDown() override
    {
        delete mainWindow;
        ui::Dialogs::instance().clearQueues();
    }

    transfer::ExportWizard *open()
    {
        auto *made = new transfer::ExportWizard(master.path(), mainWindow);
        made->load();
        made->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(made));
        window = made;
        return made;
    }

    template <typename T = QWidget>
    T *control(const char *name) const { return findControl<T>(window, name); }
    QListWidget *list(const char *name) const { return control<QListWidget>(name); }
    QPushButton *button(const char *name) const { return control<QPushButton>(name); }
    QString label(const char *name) const { return control<QLabel>(name)->text(); }
    QLineEdit *fileName() const { return control<QLineEdit>("Text1"); }
    bool nextEnabled() const { return button("Command2")->isEnabled(); }
    bool shown(const char *name) const { return control(name)->isVisible(); }

    void next() { clickOn(button("Command2")); }
    void previous() { clickOn(button("Command3")); }

    // Selects the entries together, as a click with Ctrl held would.
    void selectTogether(const char *listName, const QStringList &items)
    {
        QListWidget *l = list(listName);
        l->clearSelection();
        for (const QString &item : items) {
            const QList<QListWidgetItem *> found = l->findItems(item, Qt::MatchExactly);
            ASSERT_EQ(found.size(), 1) << item.toStdString();
            found.first()->setSelected(true);
        }
    }

    // From the welcome step to the file name step: the source chosen, its fields moved one by one in
    // the order given, the type chosen.
    void chooseUpToFileName(const QString &source, const QStringList &fields, const QString &type)
    {
        clickOn(list("List1"), source);
        next();
        for (const QString &field : fields) {
            clickOn(list("List2"), field);
            clickOn(button("Command5"));
        }
        next();
        clickOn(list("List4"), type);
        next();
    }

    void browseTo(const QString &path)
    {
        ui::Dialogs::instance().queueFile(path);
        clickOn(button("Command8"));
    }

    PhonebookFixture master;
    QWidget *mainWindow = nullptr;
    QPointer<transfer::ExportWizard> window;
};

TEST_F(ExportWizardTest, EachStepShowsItsPanelTextsAndEnablesNextByItsRule)
{
    open();
    EXPECT_EQ(window->objectName(), QStringLiteral("Form8"));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Export Database Wizard"));
    QStringList sources;
    for (const db::TableDef &table : master.open().tableDefs().items()) {
        if (table.attributes() == 0)
            sources << table.name();
    }
    ASSERT_TRUE(sources.contains(Empty));
    for (const db::QueryDef &query : master.open().queryDefs().items())
        sources << query.name();
    ASSERT_TRUE(sources.contains(Ready) && sources.contains(Broken));
    const QStringList expectedSources = sources;
    EXPECT_EQ(entries(list("List1")), expectedSources);
    EXPECT_EQ(label("lblTitle"), QStringLiteral("Export Data Wizard"));
    EXPECT_EQ(label("Label5"), QStringLiteral("The Export Data Wizard makes it easy to export the data you need from "
                                              "Prospectra. This Wizard guides you through the steps to export data "
                                              "into several different types of  data files."));
    EXPECT_EQ(label("lblPrompt"), QStringLiteral("Please Select the table or Query you would like to export."));
    const std::pair<const char *, const char *> tips[] = {
        {"Command5", "Click to add selected fields to export table."},
        {"Command4", "Click to add all fields to export table"},
        {"Command6", "Click to remove selected fields from export table"},
        {"Command7", "Click to remove all fields from export table."},
        {"List1", "Choose the table you want to export."},
    };
    for (const auto &[name, tip] : tips)
        EXPECT_EQ(control(name)->toolTip(), QLatin1String(tip)) << name;
    const std::pair<const char *, const char *> captions[] = {
        {"Command5", ">"}, {"Command4", ">>"}, {"Command6", "<"}, {"Command7", "<<"},
        {"Command1", "Cancel"}, {"Command3", "Previous"}, {"Command2", "Next>>"}, {"Command8", "Browse. . ."},
    };
    for (const auto &[name, caption] : captions)
        EXPECT_EQ(button(name)->text(), QLatin1String(caption)) << name;
    EXPECT_EQ(label("Label1"), QStringLiteral("Source Fields"));
    EXPECT_EQ(label("Label2"), QStringLiteral("Export Fields"));
    EXPECT_EQ(label("Label3"), QStringLiteral("File Type"));
    EXPECT_EQ(label("Label4"), QStringLiteral("Export Filename"));

    // Step 0: the welcome panel alone, nothing to go on to.
    EXPECT_TRUE(shown("picWizard(0)"));
    for (const char *hidden : {"picHeader", "picWizard(1)", "picWizard(2)", "picWizard(3)", "Label8", "Label9",
                               "ProgressBar1"})
        EXPECT_FALSE(shown(hidden)) << hidden;
    EXPECT_FALSE(nextEnabled());
    EXPECT_FALSE(button("Command3")->isEnabled());
    EXPECT_TRUE(button("Command1")->isEnabled());

    clickOn(list("List1"), QStringLiteral("phonebook"));
    EXPECT_TRUE(nextEnabled());
    const QStringList phonebookFields = master.open().fieldNames(QStringLiteral("phonebook"));
    EXPECT_EQ(entries(list("List2")), phonebookFields);

    // Step 1: the fields.
    next();
    EXPECT_TRUE(shown("picHeader"));
    EXPECT_TRUE(shown("picWizard(1)"));
    EXPECT_FALSE(shown("picWizard(0)"));
    EXPECT_EQ(label("lblHeader"), QStringLiteral("Select the fields you would like to export."));
    EXPECT_EQ(label("lblStep"),
              QStringLiteral("Export wizard needs to know what fields you would like to export. Select the fields "
                             "from the list on the left that you want to export. Hold in shift to select a group "
                             "of fields, or control to add to selection. Then click > to add to the export table."));
    EXPECT_FALSE(nextEnabled());
    EXPECT_TRUE(button("Command3")->isEnabled());
    clickOn(list("List2"), QStringLiteral("ln"));
    clickOn(button("Command5"));
    EXPECT_TRUE(nextEnabled());

    // Step 2: the type.
    next();
    EXPECT_TRUE(shown("picWizard(2)"));
    EXPECT_FALSE(shown("picWizard(1)"));
    EXPECT_EQ(label("lblHeader"), QStringLiteral("Select the export file type."));
    EXPECT_EQ(label("lblStep"),
              QStringLiteral("Export wizard needs to know what fields you would like to export. SelecSelect the "
                             "file type by selecting it from the list.  If you are unsure try dBase,  it can be "
                             "imported into most popular database applications."));
    EXPECT_EQ(entries(list("List4")), typeNames());
    EXPECT_EQ(list("List4")->count(), 21);
    EXPECT_FALSE(nextEnabled());
    clickOn(list("List4"), QStringLiteral("dBASE III"));
    EXPECT_TRUE(nextEnabled());

    // Step 3: the file name, typed text not taken.
    next();
    EXPECT_TRUE(shown("picWizard(3)"));
    EXPECT_FALSE(shown("picWizard(2)"));
    EXPECT_EQ(label("lblHeader"), QStringLiteral("Select file name."));
    EXPECT_EQ(label("lblStep"), QStringLiteral("Export wizard needs to know the filename.  Click Browse... to browse "
                                               "the computer for folder and filename."));
    EXPECT_EQ(button("Command2")->text(), QStringLiteral("Finish"));
    EXPECT_FALSE(nextEnabled());
    EXPECT_TRUE(fileName()->isReadOnly());
    QTest::keyClicks(fileName(), QStringLiteral("typed.dbf"));
    EXPECT_EQ(fileName()->text(), QString());
    EXPECT_FALSE(nextEnabled());

    // Back to the welcome step: Next waits for a source again.
    previous();
    previous();
    previous();
    EXPECT_TRUE(shown("picWizard(0)"));
    EXPECT_FALSE(shown("picHeader"));
    EXPECT_TRUE(list("List1")->selectedItems().isEmpty());
    EXPECT_FALSE(nextEnabled());
    EXPECT_FALSE(button("Command3")->isEnabled());
}

TEST_F(ExportWizardTest, FieldsMoveInTheOrderOfTheMoves)
{
    open();
    clickOn(list("List1"), Ready);
    next();
    ASSERT_EQ(entries(list("List2")), QStringList({"ln", "fn", "z"}));

    struct Move {
        const char *button;
        QStringList selected; // in List2 for ">", List3 for "<"
        QStringList offered;
        QStringList chosen;
    };
    const Move moves[] = {
        {"Command5", {"z"}, {"ln", "fn"}, {"z"}},
        // Selected together: moved top to bottom, after what is there.
        {"Command5", {"fn", "ln"}, {}, {"z", "ln", "fn"}},
        {"Command6", {"ln", "z"}, {"z", "ln"}, {"fn"}},
        {"Command5", {}, {"z", "ln"}, {"fn"}},
        {"Command4", {}, {}, {"fn", "z", "ln"}},
        {"Command7", {}, {"fn", "z", "ln"}, {}},
        {"Command4", {}, {}, {"fn", "z", "ln"}},
    };
    for (const Move &move : moves) {
        SCOPED_TRACE(std::string(move.button) + " " + move.chosen.join(',').toStdString());
        selectTogether(QLatin1String(move.button) == QLatin1String("Command6") ? "List3" : "List2", move.selected);
        clickOn(button(move.button));
        EXPECT_EQ(entries(list("List2")), move.offered);
        EXPECT_EQ(entries(list("List3")), move.chosen);
        EXPECT_EQ(nextEnabled(), !move.chosen.isEmpty());
    }
}

TEST_F(ExportWizardTest, ASourceWithoutRowsOrThatCannotBeReadOffersNothing)
{
    open();
    clickOn(list("List1"), QStringLiteral("phonebook"));
    next();
    clickOn(button("Command4"));
    previous();
    for (const QString &source : {Empty, Broken}) {
        SCOPED_TRACE(source.toStdString());
        clickOn(list("List1"), source);
        EXPECT_EQ(list("List2")->count(), 0);
        EXPECT_EQ(list("List3")->count(), 0);
        EXPECT_FALSE(nextEnabled());
    }
    EXPECT_TRUE(ui::Dialogs::instance().shown().isEmpty());
    // Another source with rows: its own fields, none chosen.
    clickOn(list("List1"), Ready);
    EXPECT_EQ(entries(list("List2")), QStringList({"ln", "fn", "z"}));
    EXPECT_EQ(list("List3")->count(), 0);
    EXPECT_TRUE(nextEnabled());
}

TEST_F(ExportWizardTest, BrowseSetsTheFileNameAndOnlyAnotherTypeClearsIt)
{
    QTemporaryDir out;
    const QString chosen = QDir(out.path()).filePath("mylist.dbf");
    open();
    chooseUpToFileName(QStringLiteral("phonebook"), {"ln"}, QStringLiteral("dBASE III"));

    // Cancelled with nothing chosen yet: Finish stays unavailable.
    clickOn(button("Command8"));
    ASSERT_EQ(ui::Dialogs::instance().shown().size(), 1);
    EXPECT_EQ(ui::Dialogs::instance().shown().last().kind, ui::ShownDialog::SaveFile);
    EXPECT_EQ(ui::Dialogs::instance().shown().last().text, QStringLiteral("Browse for Export File Name"));
    EXPECT_EQ(fileName()->text(), QString());
    EXPECT_FALSE(nextEnabled());

    browseTo(chosen);
    EXPECT_EQ(fileName()->text(), chosen);
    EXPECT_TRUE(nextEnabled());
    // Cancelled later: the name chosen before stays, and so does its target.
    clickOn(button("Command8"));
    EXPECT_EQ(fileName()->text(), chosen);
    EXPECT_TRUE(nextEnabled());

    // A name a connect text cannot carry is refused with a message; the earlier one stays.
    for (const char *bad : {"my;list.dbf", "my]list.dbf"}) {
        browseTo(QDir(out.path()).filePath(QLatin1String(bad)));
        ASSERT_TRUE(ui::Dialogs::instance().shown().last().kind == ui::ShownDialog::Message) << bad;
        EXPECT_TRUE(ui::Dialogs::instance().shown().last().text.contains(QStringLiteral("\";\" or \"]\""))) << bad;
        EXPECT_EQ(fileName()->text(), chosen) << bad;
    }

    // Back to the type: Next waits for a choice, and choosing one empties the name.
    previous();
    EXPECT_FALSE(nextEnabled());
    EXPECT_EQ(fileName()->text(), chosen);
    clickOn(list("List4"), QStringLiteral("HTML"));
    EXPECT_TRUE(nextEnabled());
    next();
    EXPECT_EQ(fileName()->text(), QString());
    EXPECT_FALSE(nextEnabled());

    // The cancelled browse kept the old target: the export goes to the first folder chosen.
    browseTo(chosen);
    next();
    EXPECT_EQ(label("Label8"), QStringLiteral("Finished!"));
    EXPECT_TRUE(QFileInfo::exists(QDir(out.path()).filePath("phonebook.htm")));
}

struct ExportCaseRow {
    const char *type;
    const char *chosenName;
    QStringList fields;
    std::function<void(const QString &folder)> check;
};

TEST_F(ExportWizardTest, ExportsWriteTheChosenFieldsWhereTheTypeSays)
{
    const QStringList njNames = {"Brown", "Ghost", "Green", "Jones", "Smith"};
    const ExportCaseRow cases[] = {
        // A folder type writes the source's name beside the chosen file, never the chosen name.
        {"dBASE III", "mylist.dbf", {"ln", "fn"},
         [&](const QString &folder) {
             EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList({"Wanted.dbf"}));
             const QJsonObject table = dbfTable(QDir(folder).filePath("Wanted.dbf"));
             EXPECT_EQ(jsonTexts(table["fields"]), QStringList({"ln", "fn"}));
             ASSERT_EQ(table["rows"].toArray().size(), 5);
             EXPECT_EQ(jsonTexts(table["rows"].toArray()[0]), QStringList({"Brown", "Carl"}));
         }},
        // The fields go in the order they were moved, not the source's.
        {"Delimited ASCII Text", "anything.csv", {"z", "fn", "ln"},
         [&](const QString &folder) {
             const QList<QStringList> rows = csvFileRows(QDir(folder).filePath("Wanted.txt"));
             ASSERT_EQ(rows.size(), 6);
             EXPECT_EQ(rows[0], QStringList({"z", "fn", "ln"}));
             EXPECT_EQ(rows[1], QStringList({"07003", "Carl", "Brown"}));
         }},
        // A file type writes a sheet named after the source into the chosen workbook.
        {"Microsoft Excel 97", "book.xls", {"fn", "ln"},
         [&](const QString &folder) {
             const QString book = QDir(folder).filePath("book.xls");
             EXPECT_EQ(sheetNames(book), QStringList({"Wanted"}));
             const QList<QStringList> rows = sheetRows(book);
             ASSERT_EQ(rows.size(), 6);
             EXPECT_EQ(rows[0], QStringList({"fn", "ln"}));
             EXPECT_EQ(rows[5], QStringList({"John", "Smith"}));
         }},
        // An engine file is made for the table.
        {"Microsoft ACCESS", "new list.mdb", {"ln", "z"},
         [&](const QString &folder) {
             const QString file = QDir(folder).filePath("new list.mdb");
             EXPECT_EQ(sqliteRows(file, "SELECT group_concat(ln, ',') FROM (SELECT ln FROM Wanted ORDER BY ln)"),
                       njNames.join(','));
             EXPECT_EQ(sqliteRows(file, "SELECT z FROM Wanted WHERE ln = 'Green'"), "07001");
         }},
    };
    for (const ExportCaseRow &c : cases) {
        SCOPED_TRACE(c.type);
        QTemporaryDir out;
        open();
        chooseUpToFileName(Ready, c.fields, QLatin1String(c.type));
        browseTo(QDir(out.path()).filePath(QLatin1String(c.chosenName)));
        ASSERT_TRUE(nextEnabled());
        next();
        EXPECT_EQ(label("Label8"), QStringLiteral("Finished!"));
        EXPECT_EQ(label("Label9"), QStringLiteral("Records exported Successfully"));
        EXPECT_FALSE(control<QLabel>("Label9")->font().bold());
        EXPECT_EQ(control<QLabel>("Label9")->palette().color(QPalette::WindowText), QColor(Qt::black));
        EXPECT_EQ(control<QProgressBar>("ProgressBar1")->value(), 2);
        EXPECT_EQ(control<QProgressBar>("ProgressBar1")->maximum(), 2);
        for (const char *hidden : {"picHeader", "picWizard(1)", "picWizard(2)", "picWizard(3)", "lblTitle",
                                   "Label5", "lblPrompt", "List1"})
            EXPECT_FALSE(shown(hidden)) << hidden;
        for (const char *visible : {"picWizard(0)", "Label8", "Label9", "ProgressBar1"})
            EXPECT_TRUE(shown(visible)) << visible;
        EXPECT_EQ(button("Command2")->text(), QStringLiteral("Close"));
        EXPECT_FALSE(button("Command3")->isEnabled());
        c.check(out.path());
        next();
        settle();
        EXPECT_TRUE(window.isNull());
    }
}

TEST_F(ExportWizardTest, AFailedExportShowsTheEngineTextInRedAndLeavesNoFile)
{
    struct Case {
        const char *type;
        const char *chosenName;
        const char *error;
    } cases[] = {
        {"Microsoft Exchange Server 4.0", "mail.x", "Couldn't find installable ISAM."},
        // The target already there: kept as it was.
        {"Delimited ASCII Text", "list.txt", nullptr},
        // A folder gone since Browse.
        {"dBASE IV", "gone/list.dbf", nullptr},
        // A folder where the file would go.
        {"HTML", "page.htm", nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.type);
        QTemporaryDir out;
        QDir(out.path()).mkdir("gone");
        QDir(out.path()).mkdir("phonebook.htm");
        QFile existing(QDir(out.path()).filePath("phonebook.txt"));
        ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
        existing.write("kept");
        existing.close();
        open();
        chooseUpToFileName(QStringLiteral("phonebook"), {"ln"}, QLatin1String(c.type));
        browseTo(QDir(out.path()).filePath(QLatin1String(c.chosenName)));
        QDir(out.path()).rmdir("gone");
        next();
        EXPECT_EQ(label("Label8"), QStringLiteral("ERROR!"));
        if (c.error) {
            EXPECT_EQ(label("Label9"), QLatin1String(c.error));
        }
        EXPECT_FALSE(label("Label9").isEmpty());
        EXPECT_NE(label("Label9"), QStringLiteral("Records exported Successfully"));
        EXPECT_TRUE(control<QLabel>("Label9")->font().bold());
        EXPECT_EQ(control<QLabel>("Label9")->palette().color(QPalette::WindowText), QColor(Qt::red));
        EXPECT_EQ(QDir(out.path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot),
                  QStringList({"phonebook.htm", "phonebook.txt"}));
        EXPECT_TRUE(QDir(QDir(out.path()).filePath("phonebook.htm")).isEmpty());
        ASSERT_TRUE(existing.open(QIODevice::ReadOnly));
        EXPECT_EQ(existing.readAll(), QByteArray("kept"));
        existing.close();
        EXPECT_TRUE(ui::Dialogs::instance().scriptLeftovers().isEmpty());
        EXPECT_EQ(button("Command2")->text(), QStringLiteral("Close"));
        clickOn(button("Command1"));
        settle();
        EXPECT_TRUE(window.isNull());
    }
}

} // namespace
