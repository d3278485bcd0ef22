// The label design workspace offscreen over a real master database and program folder: the label
// options sizing the layout, the tool bar, the text toolbox, the field picker, the Edit menu's
// enabling, templates saved and opened again, and the workspace ended and shown again.
#include <labelworkspace.h>
#include <previewwindow.h>

#include <labelpicture.h>
#include <labelstock.h>
#include <menuchoice.h>

#include <dialogdriving.h>
#include <masterfile.h>
#include <pdftools.h>
#include <scripteddialogs.h>
#include <windowprobe.h>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QSpinBox>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextEdit>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Tests print::LabelWorkspace offscreen. SetUp writes labels.mdb and the pictures into a temporary
// program folder, adds 31 phonebook rows to a MasterFile, and shows the workspace for "phonebook".
// The workspace opens on the label options form, Form13, whose OK shows the layout form, Form15,
// with its template editor Text1. Forms and controls are found by object name, menus are chosen by
// caption path, and file and message dialogs are scripted. Print settings come from a callback
// that reads the fixture's settings, so a test can change the offsets between prints. chooseMenu
// fails the test on a failed step; when the step must be polled, it checks again every 20 ms for
// up to 10 seconds until the check holds.
void chooseMenu(QWidget *window, const QString &captions)
{
    const ui::StepOutcome outcome = ui::chooseMenu(window, captions);
    ASSERT_NE(outcome.kind, ui::StepOutcome::Failed) << outcome.why.toStdString();
    if (outcome.kind != ui::StepOutcome::Poll)
        return;
    const QDeadlineTimer deadline(10000);
    ui::StepCheck check = outcome.check();
    while (check.state == ui::StepCheck::Waiting && !deadline.hasExpired()) {
        QTest::qWait(20);
        check = outcome.check();
    }
    ASSERT_EQ(check.state, ui::StepCheck::Holds) << captions.toStdString() << ": " << check.why.toStdString();
    settle();
}

// The Edit menu's entries, enabled or not, as it shows them when opened.
QString editMenuState(QWidget *window)
{
    QMenu *edit = nullptr;
    for (QAction *action : window->findChild<QMenuBar *>()->actions()) {
        if (action->text() == "&Edit")
            edit = action->menu();
    }
    if (!edit)
        return "no Edit menu";
    // Emitting aboutToShow lets the workspace update the enabled state as it does when the menu
    // opens. Only enabled entries are collected, without '&', so "" means that none is enabled.
    emit edit->aboutToShow();
    QStringList enabled;
    for (QAction *action : edit->actions()) {
        if (action->isEnabled())
            enabled << QString(action->text()).remove('&');
    }
    return enabled.join('|');
}

class LabelWorkspaceTest : public ScriptedDialogsTest
{
protected:
    void SetUp() override
    {
        ScriptedDialogsTest::SetUp();
        schema::createLabelDatabase(QDir(program.path()).filePath("labels.mdb"));
        schema::writeLabelPictures(schema::labelStocks(), program.path());
        QStringList rows;
        for (int i = 1; i <= 31; ++i)
            rows << QStringLiteral("INSERT INTO phonebook (ln, fn, c) VALUES ('Name%1', 'First%1', 'Town')").arg(i);
        master.execute(rows);
        workspace.showFor("phonebook");
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&workspace));
        settle();
    }
    QWidget *form(const char *name) { return findControl<QWidget>(&workspace, name); }
    // The template editor inside the layout form, which every template test types into.
    QTextEdit *text() { return findControl<QTextEdit>(form("Form15"), "Text1"); }
    // Reads the status bar's "text" property.
    QString status() { return workspace.findChild<QStatusBar *>("StatusBar1")->property("text").toString(); }

    // The label options confirmed with the first stock, LTR-30.
    void chooseLtr30()
    {
        // Picks the first stock, then presses Command1 (OK) to confirm it.
        auto *picker = findControl<QComboBox>(form("Form13"), "Combo2");
        chooseItem(picker, comboItems(picker).first());
        clickOn(findControl<QPushButton>(form("Form13"), "Command1"));
    }

    void typeTemplate(const QString &typed)
    {
        text()->setFocus();
        QTest::keyClicks(text(), typed);
    }

    void selectAll()
    {
        QTextCursor cursor = text()->textCursor();
        // Selects the whole document, which also covers paragraphs the caret is not in.
        cursor.select(QTextCursor::Document);
        text()->setTextCursor(cursor);
    }

    QTemporaryDir program;
    MasterFile master;
    print::PrintSettings settings;
    // workspace is declared last, so program, master and settings already exist when it is built.
    // The callback returns settings at each call, so a change made by a test applies to the next
    // print.
    print::LabelWorkspace workspace{master.path(), program.path(), [this] { return settings; }};
};

TEST_F(LabelWorkspaceTest, OpensOnTheLabelOptionsWhoseOkSizesTheLayout)
{
    EXPECT_EQ(workspace.windowTitle(), "Label Design");
    EXPECT_TRUE(form("Form13")->isVisible());
    EXPECT_FALSE(form("Form15")->isVisible());
    chooseLtr30();
    EXPECT_FALSE(form("Form13")->isVisible());
    ASSERT_TRUE(form("Form15")->isVisible());
    // LTR-30 is 2.625 by 1 in, which is 252 by 96 at 96 pixels per inch. The start box tops out at
    // 3 × 10 = 30 places, and copies at 100.
    EXPECT_EQ(text()->size(), QSize(252, 96)); // 2.625 by 1 inch
    EXPECT_EQ(findControl<QSpinBox>(&workspace, "spnStart")->maximum(), 30);
    EXPECT_EQ(findControl<QSpinBox>(&workspace, "spnCopies")->maximum(), 100);

    // Another stock later through Label Setup resizes the layout on OK.
    chooseMenu(&workspace, "File>Label Setup");
    ASSERT_TRUE(form("Form13")->isVisible());
    auto *picker = findControl<QComboBox>(form("Form13"), "Combo2");
    chooseItem(picker, comboItems(picker).filter("LTR-10 ").first());
    clickOn(findControl<QPushButton>(form("Form13"), "Command1"));
    // LTR-10 is 4 by 2 in, so 384 by 192. Its start maximum of 10 follows its 10 places per sheet.
    EXPECT_EQ(text()->size(), QSize(384, 192));
    EXPECT_EQ(workspace.currentRun().stock.productNumber, "LTR-10");
    EXPECT_EQ(findControl<QSpinBox>(&workspace, "spnStart")->maximum(), 10);
}

TEST_F(LabelWorkspaceTest, ToolBarAlignsTheParagraphsOfTheSelection)
{
    chooseLtr30();
    typeTemplate("[fn] [ln]");
    QTest::keyClick(text(), Qt::Key_Return);
    QTest::keyClicks(text(), "[c]");
    // Each tool bar button is found by object name. The mask drops any vertical alignment flags
    // before comparing.
    const std::pair<const char *, Qt::Alignment> cases[] = {
        {"center", Qt::AlignHCenter}, {"right", Qt::AlignRight}, {"left", Qt::AlignLeft}};
    for (const auto &[key, alignment] : cases) {
        selectAll();
        clickOn(findControl<QWidget>(&workspace, key));
        const QTextDocument *document = text()->document();
        for (QTextBlock block = document->begin(); block.isValid(); block = block.next())
            EXPECT_EQ(block.blockFormat().alignment() & Qt::AlignHorizontal_Mask, alignment) << key;
    }
    // Only the caret's paragraph when nothing is selected.
    text()->moveCursor(QTextCursor::End);
    clickOn(findControl<QWidget>(&workspace, "center"));
    // The first paragraph keeps the left alignment from the last case above.
    EXPECT_EQ(text()->document()->firstBlock().blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
    EXPECT_EQ(text()->document()->lastBlock().blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
}

TEST_F(LabelWorkspaceTest, TextToolboxShowsTheSelectionsStyleAndAppliesItsOwn)
{
    chooseLtr30();
    typeTemplate("Plain Bold");
    QTextCursor bold = text()->textCursor();
    // Positions 6 to 10 select "Bold", which becomes bold at 14 pt.
    bold.setPosition(6);
    bold.setPosition(10, QTextCursor::KeepAnchor);
    QTextCharFormat heavy;
    heavy.setFontWeight(QFont::Bold);
    heavy.setFontPointSize(14);
    bold.mergeCharFormat(heavy);
    text()->setTextCursor(bold);

    // Opening the toolbox reads the selected text's format into its controls.
    clickOn(findControl<QWidget>(&workspace, "font"));
    QWidget *toolbox = form("Form16");
    ASSERT_TRUE(toolbox->isVisible());
    auto *boldBox = findControl<QCheckBox>(toolbox, "Check1");
    auto *sizes = findControl<QComboBox>(toolbox, "Combo1");
    EXPECT_TRUE(boldBox->isChecked());
    EXPECT_EQ(sizes->currentText(), "14");
    EXPECT_GT(findControl<QListWidget>(toolbox, "List1")->count(), 0);
    EXPECT_EQ(sizes->count(), 16);

    // A mixed selection leaves the box as it was.
    selectAll();
    // The box is unchecked by hand first. Reopening over a selection that is part plain and part
    // bold must not check it again.
    boldBox->setChecked(false);
    clickOn(findControl<QWidget>(&workspace, "font"));
    EXPECT_FALSE(boldBox->isChecked());

    // Apply: the styles and a size from 1 to 1638; any other size text leaves the size alone.
    struct Case {
        const char *size;
        double expected;
    };
    // The cases run in order, so each rejected size ("0", "1639", "abc") shows the 20 set before
    // it. After those, 1638 and 7.5 are accepted.
    const Case cases[] = {{"20", 20}, {"0", 20}, {"1639", 20}, {"abc", 20}, {"1638", 1638}, {"7.5", 7.5}};
    // Check2 makes the text italic. The bold box was left unchecked, so applying removes bold from
    // the whole selection.
    findControl<QCheckBox>(toolbox, "Check2")->setChecked(true);
    for (const Case &c : cases) {
        selectAll();
        sizes->setEditText(c.size);
        clickOn(findControl<QPushButton>(toolbox, "Command1"));
        const QTextCharFormat format = text()->textCursor().charFormat();
        EXPECT_DOUBLE_EQ(format.fontPointSize(), c.expected) << c.size;
        EXPECT_TRUE(format.fontItalic()) << c.size;
        EXPECT_NE(format.fontWeight(), QFont::Bold) << c.size;
    }
    // The toolbox's sample box takes the font that was last applied.
    EXPECT_DOUBLE_EQ(findControl<QLineEdit>(toolbox, "Text1")->font().pointSizeF(), 7.5);
    EXPECT_TRUE(findControl<QLineEdit>(toolbox, "Text1")->font().italic());
}

TEST_F(LabelWorkspaceTest, FieldPickerListsTheSourceCountsItsRowsAndAddsPlaceholders)
{
    chooseLtr30();
    chooseMenu(&workspace, "Insert>Database Field");
    QWidget *picker = form("Form17");
    ASSERT_TRUE(picker->isVisible());
    auto *fields = findControl<QListWidget>(picker, "List1");
    ASSERT_GT(fields->count(), 3);
    EXPECT_EQ(fields->item(0)->text(), "ln");
    EXPECT_EQ(fields->item(1)->text(), "fn");
    // Clicking a field shows the source's row count in the status bar.
    clickOn(fields, "fn");
    EXPECT_EQ(status(), "Record Count: 31");
    clickOn(findControl<QPushButton>(picker, "Command1"));
    // Each press inserts the chosen field's placeholder at the caret, so two presses give
    // "[fn][fn]".
    clickOn(findControl<QPushButton>(picker, "Command1"));
    QTest::keyClicks(text(), " ");
    clickOn(fields, "ln");
    clickOn(findControl<QPushButton>(picker, "Command1"));
    EXPECT_EQ(text()->toPlainText(), "[fn][fn] [ln]");
    // A selection is replaced.
    selectAll();
    clickOn(findControl<QPushButton>(picker, "Command1"));
    EXPECT_EQ(text()->toPlainText(), "[ln]");
    EXPECT_TRUE(shownMessages().isEmpty());
}

TEST_F(LabelWorkspaceTest, FieldPickerOfNoSourceABrokenOneOrAnEmptyOne)
{
    master.execute({"CREATE TABLE Gone (a TEXT(10))"});
    // The query reads a table that is then dropped, so opening the query fails.
    master.open().createQueryDef("Broken", "SELECT a FROM Gone;");
    master.execute({"DROP TABLE Gone"});
    struct Case {
        const char *source;
        bool message;
    };
    // Each case shows the workspace again for its source. No source lists nothing and shows no
    // message, while the broken query lists nothing and shows one message.
    for (const Case c : {Case{"", false}, Case{"Broken", true}}) {
        startScriptedDialogs();
        workspace.showFor(c.source);
        chooseLtr30();
        chooseMenu(&workspace, "Insert>Database Field");
        EXPECT_EQ(findControl<QListWidget>(form("Form17"), "List1")->count(), 0) << c.source;
        EXPECT_EQ(shownMessages().size(), c.message ? 1 : 0) << c.source;
    }
    // A table without rows lists its fields and counts none.
    master.execute({"CREATE TABLE [Empty list] (a TEXT(10))"});
    workspace.showFor("Empty list");
    chooseLtr30();
    chooseMenu(&workspace, "Insert>Database Field");
    clickOn(findControl<QListWidget>(form("Form17"), "List1"), "a");
    EXPECT_EQ(status(), "Record Count:0");
}

TEST_F(LabelWorkspaceTest, EditMenuEnablesWhatTheLayoutCanDo)
{
    chooseLtr30();
    // With the clipboard empty, Paste starts out disabled.
    QApplication::clipboard()->clear();
    EXPECT_EQ(editMenuState(&workspace), "");
    typeTemplate("Dear [fn]");
    EXPECT_EQ(editMenuState(&workspace), "Undo");
    selectAll();
    EXPECT_EQ(editMenuState(&workspace), "Undo|Cut|Copy|Delete");
    chooseMenu(&workspace, "Edit>Copy");
    EXPECT_EQ(QApplication::clipboard()->text(), "Dear [fn]");
    EXPECT_EQ(editMenuState(&workspace), "Undo|Cut|Copy|Paste|Delete");
    // Read-only mode takes away Cut and Delete, while Undo, Copy and Paste stay enabled.
    text()->setReadOnly(true);
    EXPECT_EQ(editMenuState(&workspace), "Undo|Copy|Paste");
    text()->setReadOnly(false);

    chooseMenu(&workspace, "Edit>Delete");
    EXPECT_EQ(text()->toPlainText(), "");
    EXPECT_EQ(editMenuState(&workspace), "Paste"); // Delete cannot be undone
    chooseMenu(&workspace, "Edit>Paste");
    // Paste brings back what Edit>Copy put on the clipboard earlier.
    EXPECT_EQ(text()->toPlainText(), "Dear [fn]");
    selectAll();
    chooseMenu(&workspace, "Edit>Cut");
    EXPECT_EQ(text()->toPlainText(), "");
    chooseMenu(&workspace, "Edit>Undo");
    // Undo restores what Cut removed, which Delete above did not allow.
    EXPECT_EQ(text()->toPlainText(), "Dear [fn]");
}

TEST_F(LabelWorkspaceTest, TemplatesAreSavedAndOpenedAgainWithTheirPlaceholdersAndLook)
{
    chooseLtr30();
    typeTemplate("[fn] [ln]");
    selectAll();
    QTextCharFormat heavy;
    heavy.setFontWeight(QFont::Bold);
    text()->mergeCurrentCharFormat(heavy);
    clickOn(findControl<QWidget>(&workspace, "center"));

    QTemporaryDir files;
    const QString saved = files.filePath("label.rtf");
    // The queued path answers the save dialog.
    ui::Dialogs::instance().queueFile(saved);
    chooseMenu(&workspace, "File>Save");
    ASSERT_TRUE(QFile::exists(saved));
    EXPECT_EQ(QDir(files.path()).entryList(QDir::Files), QStringList{"label.rtf"}); // no temporary left
    chooseMenu(&workspace, "File>New");
    EXPECT_EQ(text()->toPlainText(), "");

    ui::Dialogs::instance().queueFile(saved);
    chooseMenu(&workspace, "File>Open");
    EXPECT_EQ(text()->toPlainText(), "[fn] [ln]");
    const QTextBlock first = text()->document()->firstBlock();
    EXPECT_EQ(first.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    EXPECT_EQ(first.begin().fragment().charFormat().fontWeight(), QFont::Bold);
    // currentRun uses the editor's own document as its template.
    EXPECT_EQ(workspace.currentRun().labelTemplate, text()->document());
    EXPECT_TRUE(shownMessages().isEmpty());

    // Cancelled dialogs do nothing.
    chooseMenu(&workspace, "File>Open");
    chooseMenu(&workspace, "File>Save");
    EXPECT_EQ(text()->toPlainText(), "[fn] [ln]");
    EXPECT_TRUE(shownMessages().isEmpty());
}

TEST_F(LabelWorkspaceTest, TemplatesThatCannotBeReadOrWrittenSaySoAndLoseNothing)
{
    chooseLtr30();
    typeTemplate("[fn] kept");
    QTemporaryDir files;
    const QString notRtf = files.filePath("letter.rtf");
    QFile file(notRtf);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("Dear friend,\nthis is no rich text.\n");
    file.close();
    const QString nowhere = files.filePath("missing/label.rtf");
    struct Case {
        const char *entry;
        QString path;
        QString message;
    };
    // The first file holds plain text, the second does not exist, and the third path is in a
    // missing folder. Each gives its own message and leaves the typed template as it was.
    const Case cases[] = {
        {"File>Open", notRtf, QStringLiteral("Cannot read %1 as a rich text document.").arg(notRtf)},
        {"File>Open", files.filePath("none.rtf"),
         QStringLiteral("Cannot read %1 as a rich text document.").arg(files.filePath("none.rtf"))},
        {"File>Save", nowhere, QStringLiteral("Cannot save %1.").arg(nowhere)},
    };
    for (const Case &c : cases) {
        startScriptedDialogs();
        ui::Dialogs::instance().queueFile(c.path);
        chooseMenu(&workspace, c.entry);
        EXPECT_EQ(shownMessages(), QStringList{c.message});
        EXPECT_EQ(text()->toPlainText(), "[fn] kept");
    }
    // A failed save leaves no file behind.
    EXPECT_FALSE(QFile::exists(nowhere));
}

TEST_F(LabelWorkspaceTest, EndingTheWorkspaceHidesItAndEmptiesTheTemplate)
{
    chooseLtr30();
    typeTemplate("[fn]");
    findControl<QSpinBox>(&workspace, "spnCopies")->setValue(3);
    // The layout's File>Close, the print window's Finish, and the window's own close box.
    const std::pair<const char *, std::function<void()>> ways[] = {
        {"menu", [this] { chooseMenu(&workspace, "File>Close"); }},
        {"finish", [this] { workspace.endWorkspace(); }},
        {"close box", [this] { workspace.close(); }},
    };
    // After each way of ending, showFor opens again on the options form with an empty template.
    // The stock, the copies and the source stay. OK and retyping then bring the workspace back to
    // the same state for the next way.
    for (const auto &[way, end] : ways) {
        end();
        settle();
        EXPECT_FALSE(workspace.isVisible()) << way;
        workspace.showFor("phonebook");
        settle();
        EXPECT_TRUE(form("Form13")->isVisible()) << way;
        EXPECT_FALSE(form("Form15")->isVisible()) << way;
        EXPECT_EQ(text()->toPlainText(), "") << way;
        // The chosen stock stays current.
        EXPECT_EQ(workspace.currentRun().stock.productNumber, "LTR-30") << way;
        EXPECT_EQ(workspace.currentRun().copies, 3) << way;
        EXPECT_EQ(workspace.currentRun().source, "phonebook") << way;
        clickOn(findControl<QPushButton>(form("Form13"), "Command1"));
        typeTemplate("[fn]");
    }
}

TEST_F(LabelWorkspaceTest, PrintTakesTheStartCopiesAndPrinterOffsetsOfTheMoment)
{
    chooseLtr30();
    typeTemplate("[ln] [fn]");
    QTemporaryDir files;
    struct Case {
        int start, copies;
        double horizontalOffset;
        int pages;
        QStringList messages;
    };
    // With start 29 and 2 copies, 28 empty places and 31 × 2 = 62 labels make 90 places, which is
    // 3 sheets of 30. An offset of 0.25 in reports 0.1875 − 0.25 = −0.0625.
    const Case cases[] = {
        {1, 1, 0, 2, {}},
        {29, 2, 0, 3, {}}, // 28 places left empty, then 62 labels
        {1, 1, 0.25, 2, {"Side margin is out of printable area press OK to interpolate:-0.0625"}},
    };
    for (const Case &c : cases) {
        startScriptedDialogs();
        findControl<QSpinBox>(&workspace, "spnStart")->setValue(c.start);
        findControl<QSpinBox>(&workspace, "spnCopies")->setValue(c.copies);
        settings.horizontalOffset = c.horizontalOffset;
        // A separate file name for each case keeps one case's PDF from being read as another's.
        const QString pdf = files.filePath(QStringLiteral("labels%1-%2.pdf").arg(c.start).arg(c.copies));
        ui::Dialogs::instance().queueFile(pdf);
        clickOn(findControl<QWidget>(&workspace, "print"));
        EXPECT_EQ(shownMessages(), c.messages) << c.start;
        EXPECT_EQ(pdfInfo(pdf).pages, c.pages) << c.start;
        EXPECT_NEAR(pdfInfo(pdf).pageSize.width(), 612, 1);
    }
    // Printing leaves the layout form on screen.
    EXPECT_TRUE(form("Form15")->isVisible());
}

TEST_F(LabelWorkspaceTest, PreviewStandsInForTheLayoutUntilClosed)
{
    chooseLtr30();
    typeTemplate("[ln]");
    chooseMenu(&workspace, "File>Print Preview");
    auto *preview = qobject_cast<print::PreviewWindow *>(form("Form19"));
    ASSERT_TRUE(preview);
    EXPECT_TRUE(preview->isVisible());
    EXPECT_FALSE(form("Form15")->isVisible());
    // 31 rows at 30 per sheet make 2 sheets.
    EXPECT_EQ(preview->sheetCount(), 2);
    EXPECT_EQ(findControl<QLabel>(preview, "lblSheet")->text(), "Sheet 1 of 2");
    chooseMenu(preview, "Close");
    EXPECT_FALSE(preview->isVisible());
    EXPECT_TRUE(form("Form15")->isVisible());
    EXPECT_TRUE(shownMessages().isEmpty());
}

TEST_F(LabelWorkspaceTest, NoStockOrOneOfNoUsableSizeIsRefusedWhenPrinted)
{
    // OK is pressed with no stock chosen, so the print must be refused before any dialog.
    clickOn(findControl<QPushButton>(form("Form13"), "Command1")); // OK with no stock chosen
    typeTemplate("[ln]");
    QTemporaryDir files;
    const QString pdf = files.filePath("none.pdf");
    ui::Dialogs::instance().queueFile(pdf);
    clickOn(findControl<QWidget>(&workspace, "print"));
    EXPECT_EQ(shownMessages(), QStringList{"Select a label style first."});

    // 30,000 by 30,000 labels: shown as read, sized and refused without harm.
    ui::Dialogs::instance().clearQueues();
    startScriptedDialogs();
    // The stored LTR-30 row is changed before showFor, and the options shown afterwards list the
    // changed counts.
    db::Engine::instance()
        .defaultWorkspace()
        .openDatabase(QDir(program.path()).filePath("labels.mdb"))
        .execute("UPDATE [labels detailed desc] SET NumberAcross = 30000, NumberDown = 30000 "
                 "WHERE ProductNumber = 'LTR-30'");
    workspace.showFor("phonebook");
    chooseLtr30();
    EXPECT_EQ(findControl<QLabel>(form("Form13"), "lblAcross")->text(), "NO. Across:30000");
    // The start box stays at a maximum of 10000, even though the stock claims 30000 × 30000
    // places.
    EXPECT_EQ(findControl<QSpinBox>(&workspace, "spnStart")->maximum(), 10000);
    ui::Dialogs::instance().queueFile(pdf);
    clickOn(findControl<QWidget>(&workspace, "print"));
    EXPECT_EQ(shownMessages(), QStringList{"The label style's measurements are not usable."});
    // The refusal happens before any PDF is written.
    EXPECT_FALSE(QFile::exists(pdf));
    ui::Dialogs::instance().clearQueues();
}

} // namespace
