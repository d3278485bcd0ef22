/*
 * Checks the shell's secondary windows over a fresh program folder. For the Preferences dialog, it
 * checks its filled lists, that prefs.ini is read at load into both the dialog and the shared
 * print offsets, and that only OK writes it back. For the help window, it checks how its file
 * becomes one item a line and the message shown when the file is missing. For the welcome window,
 * it checks that a "/n" mark becomes a line break on load and on any later edit. The URLLink
 * control is tested on its own for tooltip, look, press handling and saved properties.
 */
#include "helpwindow.h"
#include "preferencesdialog.h"
#include <runflags.h>
#include "shellfixture.h"
#include <urllink.h>
#include "welcomewindow.h"

#include <twips.h>
#include <waitcursor.h>

#include <QAction>
#include <QComboBox>
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <QTest>
#include <QTextEdit>
#include <QUrl>

using namespace app;
using ui::URLLink;

namespace {

using ShellWindows = ShellFixture;

// The six Preferences controls, in the order prefs.ini stores them: paper index, quality slider,
// the two offset texts, font index and size index.
struct DialogState {
    int paper;
    int quality;
    QString horizontal, vertical;
    int font;
    int size;
};

// Combo values are current indices, so -1 means no selection.
DialogState stateOf(PreferencesDialog *d)
{
    return {findControl<QComboBox>(d, "Combo1")->currentIndex(),
            findControl<QSlider>(d, "Slider1")->value(),
            findControl<QLineEdit>(d, "Text1")->text(),
            findControl<QLineEdit>(d, "Text2")->text(),
            findControl<QComboBox>(d, "Combo2")->currentIndex(),
            findControl<QComboBox>(d, "Combo3")->currentIndex()};
}

} // namespace

TEST_F(ShellWindows, PreferencesListsAreFilled)
{
    loadWindow();
    PreferencesDialog *d = window->preferences();
    EXPECT_EQ(d->objectName(), "Form14");
    EXPECT_EQ(d->windowTitle(), "Preferences");
    auto *paper = findControl<QComboBox>(d, "Combo1");
    // 42 paper sizes, from Letter at index 0 to User Defined at index 41.
    ASSERT_EQ(paper->count(), 42);
    EXPECT_EQ(paper->itemText(0), "Letter, 8 1/2 x 11 in.");
    EXPECT_EQ(paper->itemText(19), "Envelope #10, 4 1/8 x 9 1/2 in.");
    EXPECT_EQ(paper->itemText(41), "User Defined");
    auto *fonts = findControl<QComboBox>(d, "Combo2");
    QStringList names;
    for (int i = 0; i < fonts->count(); ++i)
        names << fonts->itemText(i);
    EXPECT_GT(names.size(), 0);
    // No family appears twice, and the set of names equals the system's font families.
    EXPECT_EQ(names.size(), QSet<QString>(names.begin(), names.end()).size());
    const QStringList families = QFontDatabase::families();
    EXPECT_EQ(QSet<QString>(names.begin(), names.end()), QSet<QString>(families.begin(), families.end()));
    auto *sizes = findControl<QComboBox>(d, "Combo3");
    // 16 font sizes, from 6 at index 0 to 72 at index 15.
    ASSERT_EQ(sizes->count(), 16);
    EXPECT_EQ(sizes->itemText(0), "6");
    EXPECT_EQ(sizes->itemText(15), "72");
}

TEST_F(ShellWindows, StartUpAppliesPrefsIni)
{
    // Each case gives the prefs.ini content, the dialog state expected after load and the print
    // offsets expected; nullptr means no file at all.
    const struct {
        const char *what;
        const char *content; // nullptr: no prefs.ini
        DialogState state;
        double horizontal, vertical;
    } cases[] = {
        {"missing", nullptr, {0, PreferencesDialog::LowestQuality, "", "", 0, 0}, 0, 0},
        {"as saved", " 3 \r\n 2 \r\n0.25\r\n-0.5\r\n 1 \r\n 4 \r\n", {3, 2, "0.25", "-0.5", 1, 4}, 0.25,
         -0.5},
        {"comma in an offset", " 3 \r\n 2 \r\n0,5\r\n0.1\r\n 1 \r\n 4 \r\n", {3, 2, "0", "5", 0, 1}, 0, 5},
        {"no selection and a text offset",
         "-1 \r\n 4 \r\nabc\r\n1\r\n-1 \r\n 99 \r\n",
         {-1, 4, "abc", "1", -1, 0},
         0,
         1},
        {"short", " 5 \r\n 3 \r\n", {5, 3, "3 ", "3 ", 3, 3}, 3, 3},
    };
    // Each case starts from a new folder and zeroed print offsets, because loading applies
    // prefs.ini to those shared offsets.
    for (const auto &c : cases) {
        freshHome();
        ui::printOffsets() = {};
        if (c.content)
            writeHomeFile("prefs.ini", c.content);
        loadWindow();
        const DialogState s = stateOf(window->preferences());
        EXPECT_EQ(s.paper, c.state.paper) << c.what;
        EXPECT_EQ(s.quality, c.state.quality) << c.what;
        EXPECT_EQ(s.horizontal, c.state.horizontal) << c.what;
        EXPECT_EQ(s.vertical, c.state.vertical) << c.what;
        EXPECT_EQ(s.font, c.state.font) << c.what;
        EXPECT_EQ(s.size, c.state.size) << c.what;
        EXPECT_EQ(ui::printOffsets().horizontal, c.horizontal) << c.what;
        EXPECT_EQ(ui::printOffsets().vertical, c.vertical) << c.what;
    }
}

TEST_F(ShellWindows, PreferencesOkWritesTheFileAndHides)
{
    loadWindow();
    window->menuBar()->findChild<QAction *>("mnuPreferences")->trigger();
    PreferencesDialog *d = window->preferences();
    ASSERT_TRUE(d->isVisible());
    findControl<QComboBox>(d, "Combo1")->setCurrentIndex(8);
    findControl<QSlider>(d, "Slider1")->setValue(3);
    findControl<QLineEdit>(d, "Text1")->setText("0.125");
    findControl<QLineEdit>(d, "Text2")->setText("not a number");
    findControl<QComboBox>(d, "Combo2")->setCurrentIndex(-1);
    findControl<QComboBox>(d, "Combo3")->setCurrentIndex(15);
    // The vertical offset is set beforehand so that the unreadable Text2 is seen to leave it
    // alone.
    ui::printOffsets().vertical = 2;
    findControl<QPushButton>(d, "Command1")->click();
    EXPECT_TRUE(d->isHidden());
    // Indices and the slider are written with a blank on each side, texts exactly as typed, and
    // each value ends with CR LF.
    const QByteArray saved(" 8 \r\n 3 \r\n0.125\r\nnot a number\r\n-1 \r\n 15 \r\n");
    EXPECT_EQ(readHomeFile("prefs.ini"), saved);
    EXPECT_EQ(ui::printOffsets().horizontal, 0.125);
    EXPECT_EQ(ui::printOffsets().vertical, 2); // not a number: unchanged

    // Closed any other way, nothing is written.
    d->show();
    findControl<QLineEdit>(d, "Text1")->setText("9");
    // Cancelling with reject writes nothing, so the file still holds the bytes saved by OK.
    d->reject();
    EXPECT_EQ(readHomeFile("prefs.ini"), saved);
}

TEST_F(ShellWindows, HelpShowsOneItemALine)
{
    // Each case shows one help file rule: CR LF becomes LF, a comma splits a line, a quoted item
    // loses its quotes and the rest of that line, and leading blanks are dropped.
    const struct {
        const char *what;
        const char *content;
        QString shown;
    } cases[] = {
        {"plain lines", "First line\r\nSecond line\r\n", "First line\nSecond line\n"},
        {"a comma splits a line", "Pick a table, then press Refresh\r\n",
         "Pick a table\nthen press Refresh\n"},
        {"a quoted line loses its quotes and the rest", "\"Quoted, kept\" lost\r\nnext\r\n",
         "Quoted, kept\nnext\n"},
        {"leading blanks go", "   indented\n", "indented\n"},
    };
    for (const auto &c : cases) {
        writeHomeFile(HelpWindow::FileName, c.content);
        EXPECT_EQ(HelpWindow::helpText(homeFile(HelpWindow::FileName)), c.shown) << c.what;
    }
}

TEST_F(ShellWindows, HelpWindowOpensEvenWithoutItsFile)
{
    loadWindow();
    window->menuBar()->findChild<QAction *>("mnuHelp")->trigger();
    HelpWindow *help = window->helpWindow();
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(help->objectName(), "Form12");
    EXPECT_EQ(help->windowTitle(), "Help");
    EXPECT_TRUE(help->isVisible());
    auto *text = findControl<QPlainTextEdit>(help, "Text1");
    EXPECT_TRUE(text->isReadOnly());
    // When the help file is missing, the message names its full path in the program folder.
    EXPECT_EQ(text->toPlainText(), "The help file " + homeFile(HelpWindow::FileName) + " is missing.");
    help->resize(500, 400);
    QCoreApplication::processEvents();
    // After a resize, the text fills the whole window.
    EXPECT_EQ(text->geometry(), help->rect());
}

TEST_F(ShellWindows, WelcomeDocumentMarksLineBreaks)
{
    // In the welcome document, "/n" marks a line break.
    writeHomeFile(WelcomeWindow::DocumentName, "First sentence./nSecond sentence./n");
    loadWindow();
    WelcomeWindow *welcome = window->welcomeWindow();
    EXPECT_EQ(welcome->windowTitle(), "Welcome to Prospectra 1.5");
    EXPECT_EQ(findControl<QLabel>(welcome, "Label3")->text(), "Prospectra 2.0");
    EXPECT_TRUE(findControl<QLabel>(welcome, "Label3")->font().bold());
    EXPECT_EQ(findControl<QLabel>(welcome, "Label6")->text(), "News and Information");
    EXPECT_TRUE(findControl(welcome, "Check1")->isHidden());
    auto *text = findControl<QTextEdit>(welcome, "RichTextBox1");
    EXPECT_EQ(text->toPlainText(), "First sentence.\nSecond sentence.\n");

    // Any later change is treated the same; "/N" is no mark.
    text->setPlainText("a/n/nb/Nc//nd");
    EXPECT_EQ(text->toPlainText(), "a\n\nb/Nc/\nd");
    QTextCursor end(text->document());
    end.movePosition(QTextCursor::End);
    // A mark typed in two pieces, "e/" and then "n", is still replaced once it is complete.
    end.insertText("e/");
    end.insertText("n");
    EXPECT_EQ(text->toPlainText(), "a\n\nb/Nc/\nde\n");

    auto *link = findControl<URLLink>(welcome, "URLLink1");
    // The link opens the help file in the program folder as a local file URL.
    EXPECT_EQ(QUrl(link->url()).toLocalFile(), homeFile(HelpWindow::FileName));
}

TEST(URLLink, ToolTipShowsTheAddressOnlyWhenAsked)
{
    const struct {
        bool show;
        const char *url;
        const char *tip;
    } cases[] = {{false, "http://example.org/", ""}, {true, "http://example.org/", "http://example.org/"},
                 {true, "", ""}};
    for (const auto &c : cases) {
        URLLink link;
        link.setUrl(c.url);
        link.setShowToolTip(c.show);
        EXPECT_EQ(link.findChild<QLabel *>("lblURL")->toolTip(), c.tip) << c.show << c.url;
    }
    // Turning the tooltip on before the address is set still shows the address given later.
    URLLink link;
    link.setShowToolTip(true);
    link.setUrl("file:///later");
    EXPECT_EQ(link.findChild<QLabel *>("lblURL")->toolTip(), "file:///later");
}

TEST(URLLink, LabelLooksLikeALink)
{
    URLLink link;
    auto *label = link.findChild<QLabel *>("lblURL");
    EXPECT_TRUE(label->font().underline());
    EXPECT_EQ(label->foregroundRole(), QPalette::Highlight);
    EXPECT_EQ(label->cursor().shape(), Qt::PointingHandCursor);
    link.setText("A much longer text than before");
    // After a longer text, the label stays at the origin and takes its new size hint, and the Text
    // property reports the new text.
    EXPECT_EQ(label->pos(), QPoint(0, 0));
    EXPECT_EQ(label->size(), label->sizeHint());
    EXPECT_EQ(link.property("Text").toString(), "A much longer text than before");
}

TEST(URLLink, PressRaisesGoToUrlThenOpens)
{
    // Dialogs are scripted and their record is emptied, so the checks below count only this test's
    // messages.
    ui::Dialogs::instance().setScripted(true);
    ui::Dialogs::instance().shown().clear();
    QTemporaryDir dir;
    URLLink link;
    link.setUrl("http://example.org/");
    auto *label = link.findChild<QLabel *>("lblURL");

    // A handler that cancels: nothing opens, nothing is shown.
    QStringList seen;
    auto cancelling = QObject::connect(&link, &URLLink::GoToURL, [&](QString &url, bool &cancel) {
        seen << url;
        cancel = true;
    });
    QTest::mousePress(label, Qt::LeftButton);
    // A right-button press raises no GoToURL, so the left press alone fills seen.
    QTest::mousePress(label, Qt::RightButton);
    EXPECT_EQ(seen, QStringList{"http://example.org/"});
    EXPECT_TRUE(ui::Dialogs::instance().shown().isEmpty());
    QObject::disconnect(cancelling);

    // A handler that changes the address to a document that is not there: the failure is reported.
    const QString missing = QUrl::fromLocalFile(dir.filePath("gone.htm")).toString();
    // The handler gets the address by reference, and the link opens whatever address the handler
    // leaves in it.
    QObject::connect(&link, &URLLink::GoToURL, [&](QString &url, bool &) { url = missing; });
    QTest::mousePress(label, Qt::LeftButton);
    ASSERT_EQ(ui::Dialogs::instance().shown().size(), 1);
    EXPECT_EQ(ui::Dialogs::instance().shown().first().text,
              "Unable to load '" + missing + "' : The system cannot find the file specified. (Error 2)");
    EXPECT_FALSE(ui::busyPointerShown());
}

TEST(URLLink, SavedPropertiesOmitDefaults)
{
    URLLink link;
    // A new link saves nothing, because only values that differ from the defaults are saved.
    EXPECT_TRUE(link.saveProperties().isEmpty());
    link.setUrl("terms.htm");
    link.setShowToolTip(true);
    EXPECT_EQ(link.saveProperties(), (QVariantMap{{"URL", "terms.htm"}, {"ShowToolTip", true}}));

    const struct {
        const char *what;
        QVariantMap saved;
        QString text, url;
        bool tip;
    } cases[] = {
        {"nothing saved", {}, URLLink::DefaultText, URLLink::DefaultUrl, false},
        {"all saved", {{"Text", "Terms"}, {"URL", "x.htm"}, {"ShowToolTip", true}}, "Terms", "x.htm", true},
        {"unreadable",
         {{"Text", QVariantList{1, 2}}, {"URL", "y.htm"}},
         URLLink::DefaultText,
         URLLink::DefaultUrl,
         false},
    };
    for (const auto &c : cases) {
        URLLink loaded;
        loaded.setText("changed");
        loaded.loadProperties(c.saved);
        EXPECT_EQ(loaded.text(), c.text) << c.what;
        EXPECT_EQ(loaded.url(), c.url) << c.what;
        EXPECT_EQ(loaded.showToolTip(), c.tip) << c.what;
    }

    // Every change marks the holder's saved properties as changed.
    URLLink changed;
    QSignalSpy marked(&changed, &URLLink::propertiesChanged);
    changed.setText("a");
    changed.setUrl("b");
    changed.setShowToolTip(true);
    // Each of the three setters raises propertiesChanged once.
    EXPECT_EQ(marked.count(), 3);
    URLLink copy;
    // Saving and then loading the saved map gives back the same three values.
    copy.loadProperties(changed.saveProperties());
    EXPECT_EQ(copy.saveProperties(), (QVariantMap{{"Text", "a"}, {"URL", "b"}, {"ShowToolTip", true}}));
}
