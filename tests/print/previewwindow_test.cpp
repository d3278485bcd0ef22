// The print preview offscreen: sheets stepped through, zoom, grey outlines and merged text on screen,
// an empty sheet for nothing to show, Close.
#include <previewwindow.h>

#include <dialogs.h>

#include <masterfile.h>
#include <qtprint.h>

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalSpy>
#include <QTextDocument>

#include <scripteddialogs.h>
#include <labelstocks.h>

#include <gtest/gtest.h>

namespace {

class PreviewWindowTest : public ScriptedDialogsTest
{
protected:
    void SetUp() override
    {
        ScriptedDialogsTest::SetUp();
        QStringList inserts;
        // Thirty-one rows against thirty label boxes per sheet give two sheets, thirty labels and
        // then one; row i holds eight copies of the letter 'A' + i % 26, so row 31 holds eight
        // 'F's.
        for (int i = 1; i <= 31; ++i)
            inserts << QStringLiteral("INSERT INTO phonebook (fn) VALUES ('%1')").arg(QString(8, QChar('A' + i % 26)));
        master.execute(inserts);
        labelTemplate.setPlainText("[fn]");
        QFont font("DejaVu Sans");
        font.setPointSize(20);
        labelTemplate.setDefaultFont(font);
        // The window is shown before each test so that the scroll area's viewport has a real size
        // when Fit Page scales the sheet to it.
        window.show();
    }

    // The run leaves start, copies and settings at their defaults; tests change them on the
    // returned copy.
    print::LabelRun run() const
    {
        print::LabelRun run;
        run.masterPath = master.path();
        run.source = "phonebook";
        run.stock = shippedStock("LTR-30");
        run.labelTemplate = &labelTemplate;
        return run;
    }

    template<typename T> T *child(const char *name) { return window.findChild<T *>(name); }
    QString sheetText() { return child<QLabel>("lblSheet")->text(); }

    // The sheet as shown at 100%, in screen pixels.
    QImage shownSheet()
    {
        // Choosing 100% resizes the scrolled widget to the sheet at screen resolution, so grab()
        // returns 816 by 1056 pixels for Letter.
        child<QComboBox>("cboZoom")->setCurrentText("100%");
        QScrollArea *scroll = window.findChild<QScrollArea *>();
        return scroll->widget()->grab().toImage();
    }

    // Whether a box (points) holds anything but white, in an image at 100% on a 96 dpi screen.
    static bool inked(const QImage &image, const QRectF &points)
    {
        // Points become pixels by 96/72, so a box at 36 pt starts at 48 px; the box then shrinks 3
        // px on every side so a box's grey outline is not counted and only its contents are.
        const QRect box = QRectF(points.topLeft() * 96 / 72, points.size() * 96 / 72).toRect().adjusted(3, 3, -3, -3);
        for (int y = box.top(); y <= box.bottom(); ++y) {
            for (int x = box.left(); x <= box.right(); ++x) {
                // Any non-white pixel counts, including grey anti-aliasing at glyph edges.
                if (image.pixelColor(x, y) != Qt::white)
                    return true;
            }
        }
        return false;
    }

    MasterFile master;
    QTextDocument labelTemplate;
    print::PreviewWindow window;
};

TEST_F(PreviewWindowTest, SheetsAreSteppedThroughAndReadAgainBackwards)
{
    EXPECT_EQ(window.objectName(), "Form19");
    EXPECT_EQ(window.windowTitle(), "Print Preview");
    print::LabelRun labels = run();
    labels.settings.horizontalOffset = 0.5; // never applied nor told in the preview
    labels.settings.verticalOffset = 0.75;
    window.showRun(labels);
    auto *previous = child<QPushButton>("cmdPrevious");
    auto *next = child<QPushButton>("cmdNext");
    const struct {
        QPushButton *click;
        const char *sheet;
        int labels;
        bool previousEnabled, nextEnabled;
    } steps[] = {
        {nullptr, "Sheet 1 of 2", 30, false, true},
        {next, "Sheet 2 of 2", 1, true, false},
        {previous, "Sheet 1 of 2", 30, false, true},
        {next, "Sheet 2 of 2", 1, true, false},
    };
    // Each step clicks its button, or nothing for the first, then checks the sheet caption, the
    // label count and which buttons are enabled; stepping back to sheet 1 must again give its
    // thirty labels.
    for (const auto &step : steps) {
        if (step.click)
            step.click->click();
        EXPECT_EQ(sheetText(), step.sheet);
        EXPECT_EQ(window.sheet().labels.size(), step.labels) << step.sheet;
        EXPECT_EQ(previous->isEnabled(), step.previousEnabled) << step.sheet;
        EXPECT_EQ(next->isEnabled(), step.nextEnabled) << step.sheet;
    }
    // After the last step sheet 2 is shown, and its one label holds row 31.
    EXPECT_EQ(window.sheet().labels.first().text->plainText(), QString(8, QChar('A' + 31 % 26)));
    // Stepping through sheets shows no message or dialog.
    EXPECT_TRUE(ui::Dialogs::instance().shown().isEmpty());

    // Start 29 with 2 copies: 31 rows take three sheets.
    labels.start = 29;
    // With start 29 only boxes 28 and 29 are left on sheet 1, both taken by row 1's two copies;
    // the other 60 of the 62 labels fill two more sheets, hence three.
    labels.copies = 2;
    window.showRun(labels);
    EXPECT_EQ(sheetText(), "Sheet 1 of 3");
    ASSERT_EQ(window.sheet().labels.size(), 2);
    EXPECT_EQ(window.sheet().labels.at(0).box, 28);
    // The two copies share one merged text: they compare equal as pointers.
    EXPECT_EQ(window.sheet().labels.at(0).text, window.sheet().labels.at(1).text); // one merge per row

    // A start past the sheet is its last label.
    labels.start = 31;
    // Start 31 falls past thirty boxes and becomes box 29, so one label lands on sheet 1 and the
    // remaining thirty fill sheet 2.
    labels.copies = 1;
    window.showRun(labels);
    EXPECT_EQ(sheetText(), "Sheet 1 of 2");
    ASSERT_EQ(window.sheet().labels.size(), 1);
    EXPECT_EQ(window.sheet().labels.at(0).box, 29);
}

TEST_F(PreviewWindowTest, ZoomShowsTrueSizeOutlinesAndText)
{
    auto *zoom = child<QComboBox>("cboZoom");
    QStringList entries;
    for (int i = 0; i < zoom->count(); ++i)
        entries << zoom->itemText(i);
    EXPECT_EQ(entries, (QStringList{"Fit Page", "50%", "75%", "100%", "150%", "200%"}));
    EXPECT_EQ(zoom->currentText(), "Fit Page");

    window.showRun(run());
    QScrollArea *scroll = window.findChild<QScrollArea *>();
    // Fit Page scales the sheet to the viewport's height, keeping Letter's 8.5 / 11 ratio of about
    // 0.773.
    const QSize fitted = scroll->widget()->size();
    EXPECT_LE(fitted.height(), scroll->viewport()->height());
    EXPECT_NEAR(double(fitted.width()) / fitted.height(), 8.5 / 11, 0.01);

    const QImage sheet = shownSheet();
    EXPECT_EQ(sheet.size(), QSize(816, 1056)); // 8.5 x 11 in at 96 dpi
    zoom->setCurrentText("50%");
    // Half of 816 by 1056.
    EXPECT_EQ(scroll->widget()->size(), QSize(408, 528));

    // The layout gives each box's rectangle in points, the unit inked() expects.
    const print::LabelLayout layout(shippedStock("LTR-30"));
    EXPECT_TRUE(inked(sheet, layout.labelBox(0)));
    EXPECT_TRUE(inked(sheet, layout.labelBox(29)));
    // The outline of the first box: grey on its top edge (13.5, 36 pt), white just outside it.
    const QPoint corner = (QPointF(13.5 + 36, 36) * 96 / 72).toPoint();
    EXPECT_NE(sheet.pixelColor(corner), Qt::white);
    EXPECT_EQ(sheet.pixelColor(corner - QPoint(0, 4)), Qt::white);

    child<QPushButton>("cmdNext")->click();
    // The second sheet holds only row 31, so box 0 has text and box 1 is empty apart from its
    // outline.
    const QImage second = shownSheet();
    EXPECT_TRUE(inked(second, layout.labelBox(0)));
    EXPECT_FALSE(inked(second, layout.labelBox(1)));
}

TEST_F(PreviewWindowTest, NothingToShowGivesAnEmptySheetSilently)
{
    const struct {
        const char *what;
        std::function<void(print::LabelRun &)> change;
    } cases[] = {
        {"no source", [](print::LabelRun &r) { r.source.clear(); }},
        {"missing source", [](print::LabelRun &r) { r.source = "nosuchtable"; }},
        {"no rows", [](print::LabelRun &r) { r.source = "prefixlist"; }},
        {"no stock", [](print::LabelRun &r) { r.stock = {}; }},
        {"no template", [](print::LabelRun &r) { r.labelTemplate = nullptr; }},
    };
    // Each case changes one part of an otherwise valid run; all but the missing template must give
    // one empty sheet with Next disabled.
    for (const auto &c : cases) {
        print::LabelRun labels = run();
        c.change(labels);
        window.showRun(labels);
        if (QString(c.what) == "no template") {
            // Without a template the rows still fill boxes, as empty labels, so the 31 rows still
            // take two sheets.
            EXPECT_EQ(sheetText(), "Sheet 1 of 2");
            EXPECT_EQ(window.sheet().labels.size(), 30); // blank labels, one a row
            EXPECT_TRUE(window.sheet().labels.first().text->plainText().isEmpty());
        } else {
            EXPECT_EQ(sheetText(), "Sheet 1 of 1") << c.what;
            EXPECT_TRUE(window.sheet().labels.isEmpty()) << c.what;
            EXPECT_FALSE(child<QPushButton>("cmdNext")->isEnabled()) << c.what;
        }
        // None of the cases may report anything through a dialog.
        EXPECT_TRUE(ui::Dialogs::instance().shown().isEmpty()) << c.what;
    }
}

TEST_F(PreviewWindowTest, TheTemplateIsReadWhenShownAndCloseHidesTheWindow)
{
    window.showRun(run());
    // The template is merged when showRun runs, so this edit must not reach labels shown again by
    // stepping forward and back.
    labelTemplate.setPlainText("changed [fn]");
    child<QPushButton>("cmdNext")->click();
    child<QPushButton>("cmdPrevious")->click();
    EXPECT_FALSE(window.sheet().labels.first().text->plainText().startsWith("changed"));

    QSignalSpy closed(&window, &print::PreviewWindow::closed);
    QMenuBar *menus = window.findChild<QMenuBar *>();
    ASSERT_TRUE(menus);
    QAction *close = nullptr;
    // Close is found by its text among the menu bar's top-level actions; if several match, the
    // last is kept.
    for (QAction *action : menus->actions()) {
        if (action->text() == "Close")
            close = action;
    }
    ASSERT_TRUE(close);
    close->trigger();
    // Triggering Close must emit closed exactly once and leave the window hidden.
    EXPECT_EQ(closed.count(), 1);
    EXPECT_FALSE(window.isVisible());
}

} // namespace
