// The label options offscreen over a program folder holding the shipped labels.mdb and sheet pictures:
// the picker's rows, the diagram's values, the pictures, and a folder without the stock file.
#include <labellayoutwindow.h>
#include <labeloptions.h>

#include <labelpicture.h>
#include <labelstock.h>

#include <scripteddialogs.h>
#include <windowprobe.h>

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTextEdit>

#include <gtest/gtest.h>

namespace {

// Tests print::LabelOptions offscreen. SetUp writes labels.mdb and the sheet pictures into a
// temporary program folder, then loads the form and shows it. Controls are found by their object
// names. Choosing a picker item fills the measure boxes, the across and down counts and the
// picture, and makes that stock current; OK emits confirmed. A folder without labels.mdb shows one
// message naming the file and leaves the picker with no items. The last test checks that
// print::LabelLayoutWindow sizes itself from inches. boxText returns the text of the named
// QLineEdit, or an empty string if there is no such box.
QString boxText(const QWidget *window, const char *name)
{
    if (auto *box = findControl<QLineEdit>(window, name))
        return box->text();
    return QString();
}

class LabelOptionsTest : public ScriptedDialogsTest
{
protected:
    void SetUp() override
    {
        ScriptedDialogsTest::SetUp();
        // The stock database and the pictures must be in the folder before load() runs, since the
        // tests expect the picker rows and pictures to come from them.
        schema::createLabelDatabase(QDir(dir.path()).filePath("labels.mdb"));
        schema::writeLabelPictures(schema::labelStocks(), dir.path());
        options.load();
        options.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&options));
    }

    QComboBox *picker() { return findControl<QComboBox>(&options, "Combo2"); }
    // cacheKey changes when a different pixmap is set, so two equal keys mean the same picture is
    // still shown.
    qint64 pictureKey() { return findControl<QLabel>(&options, "Picture1")->pixmap().cacheKey(); }

    QTemporaryDir dir;
    // options is declared after dir. Members are built in declaration order, so dir.path() is
    // already valid when options is constructed.
    print::LabelOptions options{dir.path()};
};

TEST_F(LabelOptionsTest, ChoosingAStockShowsItsMeasuresAndMakesItCurrent)
{
    // There is one item per shipped stock. The "Select Label Style" text is not one of the counted
    // items.
    ASSERT_EQ(picker()->count(), schema::labelStocks().size());
    EXPECT_EQ(picker()->currentText(), "Select Label Style");
    EXPECT_EQ(options.currentStock().numberAcross, 0); // none chosen yet
    // The first row of the table is LTR-30.
    const QString ltr30 = comboItems(picker()).first();
    EXPECT_TRUE(ltr30.contains("LTR-30"));
    chooseItem(picker(), ltr30);

    // Measures are shown in inches to four decimals, in the same format as stockLengthText.
    const std::pair<const char *, const char *> shown[] = {
        {"txtVPitch", "1.0000"},  {"txtHPitch", "2.7500"}, {"txtTopMargin", "0.5000"},
        {"txtSideMargin", "0.1875"}, {"txtWidth", "2.6250"}, {"txtHeight", "1.0000"},
        {"txtPageDesc", "US Letter 8-1/2\" x 11\""},
    };
    for (const auto &[name, text] : shown)
        EXPECT_EQ(boxText(&options, name), text) << name;
    // LTR-30 is 3 labels across and 10 down, which is 30 per sheet.
    EXPECT_EQ(findControl<QLabel>(&options, "lblAcross")->text(), "NO. Across:3");
    EXPECT_EQ(findControl<QLabel>(&options, "lblDown")->text(), "NO. Down:10");
    EXPECT_FALSE(findControl<QLabel>(&options, "Picture1")->pixmap().isNull());
    EXPECT_EQ(options.currentStock().productNumber, "LTR-30");
    EXPECT_DOUBLE_EQ(options.currentStock().sideMargin, 0.1875);
    EXPECT_TRUE(shownMessages().isEmpty());

    // A later choice replaces the current stock.
    const QString a4 = comboItems(picker()).filter("A4-21").first();
    // filter keeps the items containing "A4-21", and first() takes the first of them.
    chooseItem(picker(), a4);
    EXPECT_EQ(options.currentStock().productNumber, "A4-21");
    EXPECT_EQ(findControl<QLabel>(&options, "lblDown")->text(), "NO. Down:7");
}

TEST_F(LabelOptionsTest, AStockWithoutItsPictureFileKeepsThePictureShown)
{
    const QList<schema::LabelStock> &stocks = schema::labelStocks();
    chooseItem(picker(), comboItems(picker()).at(0));
    const qint64 first = pictureKey();
    chooseItem(picker(), comboItems(picker()).at(1));
    const qint64 second = pictureKey();
    EXPECT_NE(first, second);
    // The third stock's picture file is deleted. Choosing that stock keeps the second stock's
    // picture on screen but still makes the third stock current.
    ASSERT_TRUE(QFile::remove(QDir(dir.path()).filePath(schema::labelPictureFile(stocks.at(2)))));
    chooseItem(picker(), comboItems(picker()).at(2));
    EXPECT_EQ(pictureKey(), second);
    EXPECT_EQ(options.currentStock().productNumber, stocks.at(2).productNumber);
}

TEST_F(LabelOptionsTest, OkTellsTheWorkspaceAndAFolderWithoutStocksSaysSo)
{
    // The spy counts the confirmed emissions caused by clicking Command1 (OK).
    QSignalSpy confirmed(&options, &print::LabelOptions::confirmed);
    findControl<QPushButton>(&options, "Command1")->click();
    EXPECT_EQ(confirmed.count(), 1);

    QTemporaryDir empty;
    // bare looks at an empty temporary folder with no labels.mdb, so load() must report the
    // missing file.
    print::LabelOptions bare(empty.path());
    bare.load();
    ASSERT_EQ(shownMessages().size(), 1);
    EXPECT_TRUE(shownMessages().first().contains("labels.mdb"));
    EXPECT_EQ(findControl<QComboBox>(&bare, "Combo2")->count(), 0);
    EXPECT_EQ(findControl<QComboBox>(&bare, "Combo2")->currentText(), "Select Label Style");
}

TEST(LabelLayoutSize, TheTextAreaTakesTheLabelsSizeAtNinetySixPixelsAnInch)
{
    struct Case {
        double width, height;
        QSize expected;
    };
    // Sizes are 96 pixels per inch: 2.625 × 96 = 252 and 1 × 96 = 96; 4 × 96 = 384 and 4/3 × 96 =
    // 128. A zero size and impossible sizes both fall back to 24 by 24.
    const Case cases[] = {
        {2.625, 1.0, {252, 96}},
        {4.0, 4.0 / 3, {384, 128}},
        {0, 0, {24, 24}},        // no stock chosen: a caret's room
        {-1, 30000, {24, 24}},   // measurements no label has
    };
    print::LabelLayoutWindow layout;
    for (const Case &c : cases) {
        // The window and its text box must both take the computed size.
        layout.setLabelSize(c.width, c.height);
        EXPECT_EQ(layout.size(), c.expected) << c.width << " x " << c.height;
        EXPECT_EQ(layout.textBox()->size(), c.expected) << c.width << " x " << c.height;
    }
}

} // namespace
