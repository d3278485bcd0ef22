// The text import wizard offscreen over a real master database: driven through its pages by the
// driver's own clicks and typing, the file dialog and questions answered by script.
#include "dialogdriving.h"
#include "masterfile.h"
#include "testutil.h"
#include "windowprobe.h"

#include <textimportwizard.h>

#include <dialogs.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Each test gets a fresh master database whose People table holds the single row 'kept'. The tests
// that refuse, fail or cancel an import read that row back to show the table was left as it was.
class TextImportWizardTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The dialogs are switched to scripts before any window opens. File choices and answers
        // then come from the queues the tests fill.
        startScriptedDialogs();
        master.execute({"CREATE TABLE People (Name TEXT(20))", "INSERT INTO People (Name) VALUES ('kept')"});
        // The wizard is made with this widget as its parent. Deleting it in TearDown therefore
        // also deletes any wizard still open.
        mainWindow = new QWidget;
        mainWindow->setGeometry(100, 100, 900, 700);
    }

    // The queues are cleared so that an answer or file a test queued and never used cannot reach
    // the next test.
    void TearDown() override
    {
        delete mainWindow;
        ui::Dialogs::instance().clearQueues();
    }

    // The bytes go into the master's folder, under list.txt unless another name is given.
    // WriteOnly truncates a QFile, so writing the same name again replaces the file's content. The
    // failed-import test relies on this to change the file after it was chosen.
    QString write(const QByteArray &bytes, const QString &name = QStringLiteral("list.txt"))
    {
        const QString path = master.folder() + QLatin1Char('/') + name;
        QFile file(path);
        // A failed open is recorded as a failure, but the path is still returned.
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    // The wizard is loaded, shown, and waited on until exposed. Only then is it stored, so every
    // later click lands on a shown window.
    void open()
    {
        auto *made = new transfer::TextImportWizard(master.path(), mainWindow);
        made->load();
        made->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(made));
        window = made;
    }

    // Controls are looked up in the current wizard by their form names, such as "picWizard(0)" or
    // "optDelimiter(2)".
    template <typename T = QWidget>
    T *control(const char *name) const { return findControl<T>(window, name); }
    QPushButton *button(const char *name) const { return control<QPushButton>(name); }
    // This uses the plain QWidget lookup, so it serves buttons, pictures and any other control.
    bool enabled(const char *name) const { return control(name)->isEnabled(); }
    QString label(const char *name) const { return control<QLabel>(name)->text(); }
    QTableWidget *grid() const { return control<QTableWidget>("flxPreview"); }

    // typeInto returns an empty string on success, or otherwise the reason it could not type. The
    // ASSERT leaves only this helper, not the calling test, but the failure with the control's
    // name is still recorded.
    void type(const char *name, const QString &text)
    {
        const QString why = ui::typeInto(control(name), text);
        ASSERT_TRUE(why.isEmpty()) << name << ": " << why.toStdString();
        settle();
    }

    // The path is queued before cmdFrom is clicked, so the file dialog the click opens takes it.
    void browseTo(const QString &path)
    {
        ui::Dialogs::instance().queueFile(path);
        clickOn(button("cmdFrom"));
    }

    // Every row of the grid, its cells joined by "|"; row 0 holds the names.
    QStringList gridRows() const
    {
        // A cell with no item reads as empty. A line with fewer fields therefore ends in "|", as
        // "1|2|" does under a comma delimiter with three columns.
        QStringList rows;
        for (int r = 0; r < grid()->rowCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < grid()->columnCount(); ++c)
                cells << (grid()->item(r, c) ? grid()->item(r, c)->text() : QString());
            rows << cells.join(QLatin1Char('|'));
        }
        return rows;
    }

    // From the welcome page to the fields page with the file chosen.
    void toFields(const QString &path)
    {
        // The steps are: Next from the welcome page, browse to the file, then Next again. This
        // lands on the fields page with the default Tab delimiter.
        open();
        clickOn(button("cmdNext"));
        browseTo(path);
        clickOn(button("cmdNext"));
    }

    void clickCell(int row, int column)
    {
        // The click goes to the centre of the cell's rectangle on the viewport, as a user's would,
        // rather than setting the current item in code.
        const QRect rect = grid()->visualRect(grid()->model()->index(row, column));
        QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {}, rect.center());
        settle();
    }

    QList<QStringList> rows(const QString &sql)
    {
        // The rows are read through a Database opened here, not through the wizard, so only what
        // the import left in the master counts.
        db::Database database = master.open();
        return textRows(database, sql);
    }

    MasterFile master;
    QWidget *mainWindow = nullptr;
    // The QPointer turns null once the wizard is deleted, which is how the tests see that it
    // closed.
    QPointer<transfer::TextImportWizard> window;
};

TEST_F(TextImportWizardTest, PagesShowTheirHeadersAndNextWaitsForAnExistingFile)
{
    const QString path = write("a,b\r\n");
    open();
    EXPECT_EQ(window->objectName(), QStringLiteral("FrmImport"));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Text Import Wizard"));
    EXPECT_TRUE(control("picWizard(0)")->isVisible());
    EXPECT_FALSE(control("picHeader")->isVisible());
    // On the welcome page there is no page to go back to and nothing to finish yet.
    EXPECT_FALSE(enabled("cmdPrevious"));
    EXPECT_FALSE(enabled("cmdFinish"));
    EXPECT_EQ(control<QComboBox>("cboQualifier")->currentText(), QStringLiteral("{none}"));
    EXPECT_EQ(comboItems(control<QComboBox>("cboQualifier")), QStringList({"\"", "'", "{none}"}));
    EXPECT_EQ(comboItems(control<QComboBox>("cboType")),
              QStringList({"DOUBLE", "NUMBER", "TEXT", "MEMO", "DATE/TIME", "CURRENCY", "AUTONUMBER", "YES/NO"}));
    EXPECT_TRUE(control<QCheckBox>("chkFix")->isChecked());

    clickOn(button("cmdNext"));
    EXPECT_EQ(label("lblHeader"), QStringLiteral("Choose a Data Source"));
    EXPECT_EQ(label("lblStep"), QStringLiteral("Locate the ASCII Text file you wish to import data from."));
    EXPECT_FALSE(enabled("cmdNext"));
    // A path to a file that does not exist keeps Next disabled.
    type("txtFrom", path + QStringLiteral(".missing"));
    EXPECT_FALSE(enabled("cmdNext"));
    type("txtFrom", path);
    EXPECT_TRUE(enabled("cmdNext")) << "a typed path counts at once";
    type("txtFrom", master.folder());
    EXPECT_FALSE(enabled("cmdNext")) << "a folder is no source file";

    // Browse shows a long name shortened; the full name is what counts.
    const QString deep = master.folder() + QStringLiteral("/a folder with a long name/list.txt");
    QDir().mkpath(master.folder() + QStringLiteral("/a folder with a long name"));
    QFile::copy(path, deep);
    browseTo(deep);
    // The expected text keeps the path through the first '/' found from index 19 on, then adds
    // ".../list.txt". For "/home/u/data/a folder with a long name/list.txt" that slash is the one
    // after "name", giving "/home/u/data/a folder with a long name/.../list.txt".
    const qsizetype cut = deep.indexOf(QLatin1Char('/'), 19);
    EXPECT_EQ(control<QLineEdit>("txtFrom")->text(), deep.left(cut + 1) + QStringLiteral(".../list.txt"));
    EXPECT_TRUE(enabled("cmdNext"));

    clickOn(button("cmdNext"));
    EXPECT_EQ(label("lblHeader"), QStringLiteral("Specify Field Information"));
    EXPECT_EQ(label("lblStep"), QStringLiteral("What delimiter seperates your fields?  Select the appropriate delimiter "
                                               "and see how your text is affected in the preview below."));
    clickOn(button("cmdNext"));
    EXPECT_EQ(label("lblHeader"), QStringLiteral("Finished!"));
    EXPECT_EQ(label("lblStep"), QStringLiteral("Choose a Table Name for the Imported Text"));
    // On the last page Next is off and Finish takes over.
    EXPECT_FALSE(enabled("cmdNext"));
    EXPECT_TRUE(enabled("cmdFinish"));

    clickOn(button("cmdPrevious"));
    EXPECT_TRUE(enabled("cmdNext"));
    EXPECT_TRUE(enabled("cmdFinish")) << "the fields page's preview offers Finish again";
    // Back on the source page there is no preview, so Finish is off again.
    clickOn(button("cmdPrevious"));
    EXPECT_FALSE(enabled("cmdFinish"));
    clickOn(button("cmdPrevious"));
    EXPECT_TRUE(control("picWizard(0)")->isVisible());
    EXPECT_FALSE(control("picHeader")->isVisible());
    EXPECT_FALSE(enabled("cmdPrevious"));
}

TEST_F(TextImportWizardTest, PreviewFollowsDelimiterFirstRowAndQualifier)
{
    toFields(write("a,b,c\r\n1,2\r\n\"Smith, John\",NJ\r\n"));
    // Under the default Tab delimiter nothing in this file splits, so the grid has one column
    // named Field1 and row 0 holds the name.
    EXPECT_EQ(gridRows(), QStringList({"Field1", "a,b,c", "1,2", "\"Smith, John\",NJ"})) << "Tab: each line one field";
    EXPECT_EQ(grid()->columnCount(), 1);
    clickOn(control("optDelimiter(2)"));
    // The short line gets an empty third cell. With no qualifier chosen yet, the comma inside the
    // quotes splits "Smith, John" as well.
    EXPECT_EQ(gridRows(), QStringList({"Field1|Field2|Field3", "a|b|c", "1|2|", "\"Smith|John\"|NJ"}));
    EXPECT_TRUE(enabled("cmdFinish"));
    clickOn(control("chkFirstRow"));
    // With the first row used as names, the generated Field1..Field3 row goes away and "a|b|c"
    // becomes row 0.
    EXPECT_EQ(gridRows(), QStringList({"a|b|c", "1|2|", "\"Smith|John\"|NJ"}));
    chooseItem(control<QComboBox>("cboQualifier"), QStringLiteral("\""));
    // The double-quote qualifier keeps "Smith, John" as one cell without its quotes. That line
    // then has only two fields, so its third cell is empty.
    EXPECT_EQ(gridRows(), QStringList({"a|b|c", "1|2|", "Smith, John|NJ|"}));

    // Other: its text is the delimiter as it is typed; empty, each line is one field.
    clickOn(control("optDelimiter(4)"));
    type("txtOther", QStringLiteral(";"));
    // No ';' occurs in the file, so each line is a single field.
    EXPECT_EQ(grid()->columnCount(), 1);
    type("txtOther", QStringLiteral(","));
    EXPECT_EQ(grid()->columnCount(), 3);

    // The file gone: back to the source page.
    QFile::remove(master.folder() + QStringLiteral("/list.txt"));
    // Changing the delimiter makes the wizard read the file again. With the file gone, it shows
    // the message, returns to the source page with the path cleared and Next disabled.
    clickOn(control("optDelimiter(1)"));
    EXPECT_EQ(shownMessages().value(0), QStringLiteral("Bad file name!"));
    EXPECT_EQ(label("lblHeader"), QStringLiteral("Choose a Data Source"));
    EXPECT_EQ(control<QLineEdit>("txtFrom")->text(), QString());
    EXPECT_FALSE(enabled("cmdNext"));
}

TEST_F(TextImportWizardTest, EditedFieldsImportUnderTheirNamesAndTypes)
{
    toFields(write("Name,Amount,Extra\r\nAnn,1.5,x\r\nBob,lots,y\r\n"));
    clickOn(control("optDelimiter(2)"));
    clickOn(control("chkFirstRow"));
    // Row 1 is the first data row because row 0 now holds the names. Column 1 is the "Amount"
    // column.
    clickCell(1, 1);
    EXPECT_EQ(control<QLineEdit>("txtField")->text(), QStringLiteral("Amount"));
    EXPECT_EQ(grid()->selectedItems().size(), grid()->rowCount()) << "the whole column is selected";
    // The new name shows in the header cell at once.
    type("txtField", QStringLiteral("Paid"));
    EXPECT_EQ(grid()->item(0, 1)->text(), QStringLiteral("Paid"));
    chooseItem(control<QComboBox>("cboType"), QStringLiteral("DOUBLE"));
    clickCell(1, 2);
    // Column 2 now takes the name "Name", which column 0 already has. This sets up the duplicate
    // refused below.
    type("txtField", QStringLiteral("Name"));

    // Going back and on keeps the edits once a name was edited.
    clickOn(button("cmdNext"));
    clickOn(button("cmdPrevious"));
    EXPECT_EQ(grid()->item(0, 1)->text(), QStringLiteral("Paid"));

    clickOn(button("cmdNext"));
    type("txtName", QStringLiteral("People"));
    // With fixing off, the duplicate is refused. The wizard returns to the fields page and the
    // People table is not touched.
    control<QCheckBox>("chkFix")->setChecked(false);
    clickOn(button("cmdFinish"));
    EXPECT_EQ(shownMessages(), QStringList{"Duplicate field name 'Name'"});
    EXPECT_EQ(label("lblHeader"), QStringLiteral("Specify Field Information"));
    EXPECT_EQ(rows("SELECT * FROM People"), QList<QStringList>{{"kept"}}) << "nothing is created";

    control<QCheckBox>("chkFix")->setChecked(true);
    clickOn(button("cmdFinish"));
    // With fixing on, the duplicate is renamed Name2 in the grid before the import runs.
    EXPECT_EQ(grid()->item(0, 2)->text(), QStringLiteral("Name2"));
    EXPECT_EQ(label("lblPercent"), QStringLiteral("100% Complete"));
    // People now holds only the imported rows, so the old one-row table was replaced. "lots" under
    // the DOUBLE type comes in as NULL, while "1.5" is kept.
    EXPECT_EQ(rows("SELECT Name, Paid, Name2 FROM People ORDER BY Name"),
              QList<QStringList>({{"Ann", "1.5", "x"}, {"Bob", "NULL", "y"}}));
    // The window closes itself a second later without asking.
    QTest::qWait(1300);
    settle();
    EXPECT_TRUE(window.isNull());
    // Still one message: closing after success asked no question.
    EXPECT_EQ(shownMessages().size(), 1);
}

TEST_F(TextImportWizardTest, NamesRefusedWithoutFixingShowTheirPage)
{
    toFields(write("2ndPhone,Name\r\n1,2\r\n"));
    clickOn(control("optDelimiter(2)"));
    clickOn(control("chkFirstRow"));
    clickOn(button("cmdNext"));
    // The table name "1999" is refused later, once the field name has been fixed.
    type("txtName", QStringLiteral("1999"));
    control<QCheckBox>("chkFix")->setChecked(false);
    clickOn(button("cmdFinish"));
    EXPECT_EQ(shownMessages(), QStringList{"Invalid field name '2ndPhone'"});
    EXPECT_EQ(label("lblHeader"), QStringLiteral("Specify Field Information"));
    // The refusal lands on the fields page with both Next and Finish usable, so the name can be
    // edited on the spot.
    EXPECT_TRUE(enabled("cmdNext"));
    EXPECT_TRUE(enabled("cmdFinish"));

    clickCell(1, 0);
    type("txtField", QStringLiteral("Phone"));
    clickOn(button("cmdNext"));
    clickOn(button("cmdFinish"));
    // The table-name refusal is the second message and shows on the Finished page, not the fields
    // page.
    EXPECT_EQ(shownMessages().value(1), QStringLiteral("Invalid Table Name '1999'"));
    EXPECT_EQ(label("lblHeader"), QStringLiteral("Finished!"));

    control<QCheckBox>("chkFix")->setChecked(true);
    QTest::keyClick(control<QLineEdit>("txtName"), Qt::Key_Return); // Return presses the default Finish
    // With fixing on, the refused table name is replaced by Table1, which the import then creates.
    EXPECT_EQ(control<QLineEdit>("txtName")->text(), QStringLiteral("Table1"));
    EXPECT_EQ(rows("SELECT Phone, Name FROM Table1"), QList<QStringList>({{"1", "2"}}));
}

TEST_F(TextImportWizardTest, AFailedImportShowsTheErrorAndKeepsTheOldTable)
{
    toFields(write("a\r\nb\r\n"));
    clickOn(button("cmdNext"));
    type("txtName", QStringLiteral("People"));
    // A file that turns out not to be text by the time of the import.
    write(QByteArray("a\r\n\0", 4));
    clickOn(button("cmdFinish"));
    EXPECT_EQ(shownMessages(), QStringList{"'list.txt' is not a text file: it holds NUL bytes."});
    // The failed import leaves the old People row in place.
    EXPECT_EQ(rows("SELECT * FROM People"), QList<QStringList>{{"kept"}});
    EXPECT_EQ(label("lblHeader"), QStringLiteral("Specify Field Information"));
    EXPECT_TRUE(enabled("cmdNext"));
    EXPECT_TRUE(enabled("cmdPrevious"));
}

TEST_F(TextImportWizardTest, CancelAsksAndOnlyYesCloses)
{
    open();
    // Answering No keeps the wizard open.
    ui::Dialogs::instance().queueAnswer(ui::Answer::No);
    clickOn(button("cmdCancel"));
    ASSERT_FALSE(window.isNull());
    EXPECT_EQ(shownMessages(), QStringList{"Cancel the Text Import Wizard?"});
    // The Yes is queued for close(), which asks the same question through the window's own close
    // path.
    ui::Dialogs::instance().queueAnswer(ui::Answer::Yes);
    window->close();
    settle();
    EXPECT_TRUE(window.isNull());
}

TEST_F(TextImportWizardTest, CancelDuringTheImportRollsBack)
{
    QByteArray bytes;
    // 300000 lines make the import run long enough for the timer to see the progress label filled.
    for (int i = 0; i < 300000; ++i)
        bytes += "row " + QByteArray::number(i) + "\r\n";
    toFields(write(bytes));
    clickOn(button("cmdNext"));
    type("txtName", QStringLiteral("People"));
    // Cancel is pressed once the rows go in (the progress shows); the question is answered Yes.
    ui::Dialogs::instance().queueAnswer(ui::Answer::Yes);
    QTimer watch;
    bool pressed = false;
    // Every 5 ms the timer checks whether lblPercent has text, which marks that the rows are going
    // in. It then presses Cancel once; the pressed flag keeps a second press from happening.
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (!pressed && window && !label("lblPercent").isEmpty()) {
            pressed = true;
            button("cmdCancel")->click();
        }
    });
    watch.start(5);
    // clickOn returns only after Finish's handler ends. The timer can only have fired while the
    // import itself processed events.
    clickOn(button("cmdFinish"));
    EXPECT_TRUE(pressed);
    settle();
    EXPECT_TRUE(window.isNull());
    EXPECT_EQ(shownMessages(), QStringList{"Cancel the Text Import Wizard?"});
    // The cancelled import left People as it was, and only the question was shown.
    EXPECT_EQ(rows("SELECT * FROM People"), QList<QStringList>{{"kept"}});
}

} // namespace
