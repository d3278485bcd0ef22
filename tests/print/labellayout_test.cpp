// Label placement on the sheet: margins moved by the printer offsets, boxes in points, sheets for a start
// label and copies, the stock and fit checks.
#include <labellayout.h>

#include <qtprint.h>

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

namespace {

// The stock is looked up by product number. If it is absent, ADD_FAILURE records the failure and a
// default stock is returned, so the calling test goes on and reports further mismatches.
schema::LabelStock ltr30()
{
    for (const schema::LabelStock &stock : schema::labelStocks()) {
        if (stock.productNumber == QLatin1String("LTR-30"))
            return stock;
    }
    ADD_FAILURE() << "no LTR-30 among the shipped stocks";
    return {};
}

// Each LTR-30 label must keep the same size in points (72 per inch) wherever the offsets place it.
void expectBox(const QRectF &box, QPointF topLeft, const char *which)
{
    EXPECT_DOUBLE_EQ(box.x(), topLeft.x()) << which;
    EXPECT_DOUBLE_EQ(box.y(), topLeft.y()) << which;
    EXPECT_DOUBLE_EQ(box.width(), 189) << which; // 2.625 in
    EXPECT_DOUBLE_EQ(box.height(), 72) << which; // 1 in
}

// Boxes 0 and 29 are row 1 column 1 and row 10 column 3; the pitches are 198 pt across and 72 pt
// down. With a 0.5 in top margin and a 0.6 in vertical offset, the margin minus the offset is
// -0.1: that is reported, and the first row lands at 0.6 in = 43.2 pt instead of 36. A 0.25 in
// offset lies inside the margin and leaves 36 pt. Each shift moves the last box by the same
// amount, 684 to 691.2.
TEST(LabelLayout, OffsetsMoveTheMarginsAndOutsideOnesAreToldAndZeroed)
{
    const struct {
        double horizontal, vertical;
        QStringList notices;
        QPointF first, last;
    } cases[] = {
        {0, 0, {}, {13.5, 36}, {409.5, 684}},
        {0.25, 0, {"Side margin is out of printable area press OK to interpolate:-0.0625"}, {18, 36}, {414, 684}},
        {0, 0.6, {"Top margin is out of printable area press OK to interpolate-0.1"}, {13.5, 43.2}, {409.5, 691.2}},
        {0.25, 0.6,
         {"Side margin is out of printable area press OK to interpolate:-0.0625",
          "Top margin is out of printable area press OK to interpolate-0.1"},
         {18, 43.2}, {414, 691.2}},
        // Offsets inside the margins change nothing on paper.
        {0.125, 0.25, {}, {13.5, 36}, {409.5, 684}},
    };
    for (const auto &c : cases) {
        const print::LabelLayout layout(ltr30(), c.horizontal, c.vertical);
        SCOPED_TRACE(testing::Message() << c.horizontal << "/" << c.vertical);
        EXPECT_EQ(layout.notices(), c.notices);
        EXPECT_EQ(layout.labelsPerSheet(), 30);
        expectBox(layout.labelBox(0), c.first, "first");
        expectBox(layout.labelBox(29), c.last, "last");
        EXPECT_EQ(layout.pageSize(), QSizeF(612, 792));
    }
    // Box 4 is row 2, column 2.
    EXPECT_EQ(print::LabelLayout(ltr30()).labelBox(4).topLeft(), QPointF(211.5, 108));
}

// The text is fixed-point with trailing zeros dropped. 0.5 - 0.6 rounds to -0.1, hiding its binary
// error, -1/3 stops at fifteen digits, and 2e20 is written out in full.
TEST(LabelLayout, NumberTextHasFifteenSignificantDigitsAndNoExponent)
{
    const struct {
        double value;
        const char *text;
    } cases[] = {
        {-0.0625, "-0.0625"},  {0.5 - 0.6, "-0.1"}, {0, "0"},         {-3, "-3"},
        {1e-7, "0.0000001"},   {-1.0 / 3, "-0.333333333333333"}, {123456789012.5, "123456789012.5"},
        {2e20, "200000000000000000000"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(print::numberText(c.value), QString::fromLatin1(c.text)) << c.value;
}

// The labels are numbered (start - 1) + row * copies + copy, and the sheet and box are that number
// divided by 30 and its remainder. Start 29, two copies, row 30, copy 1 gives 28 + 60 + 1 = 89,
// which is sheet 2, box 29.
TEST(LabelLayout, LabelsFollowRowsAndCopiesAcrossSheets)
{
    const print::LabelLayout layout(ltr30());
    const struct {
        int start, copies;
        qint64 row;
        int copy;
        qint64 sheet;
        int box;
    } positions[] = {
        {1, 1, 0, 0, 0, 0},   {1, 1, 29, 0, 0, 29}, {1, 1, 30, 0, 1, 0},  // 31 rows: the last alone on sheet 2
        {29, 2, 0, 0, 0, 28}, {29, 2, 0, 1, 0, 29}, {29, 2, 1, 0, 1, 0}, {29, 2, 1, 1, 1, 1},
        {29, 2, 30, 1, 2, 29}, // the last of 62 labels ends the third sheet
    };
    for (const auto &p : positions) {
        const print::LabelLayout::Position at = layout.position(p.start, p.copies, p.row, p.copy);
        EXPECT_EQ(at.sheet, p.sheet) << p.start << " " << p.copies << " " << p.row << " " << p.copy;
        EXPECT_EQ(at.box, p.box) << p.start << " " << p.copies << " " << p.row << " " << p.copy;
    }
    // The sheet count rounds (start - 1 + rows * copies) / 30 up: 28 + 62 = 90 gives 3, and zero
    // rows give zero sheets. The last case needs 3,000,000 labels, so the arithmetic must not
    // overflow int.
    const struct {
        int start, copies;
        qint64 rows, sheets;
    } counts[] = {
        {1, 1, 31, 2}, {1, 1, 30, 1}, {1, 1, 0, 0}, {29, 2, 1, 1}, {29, 2, 2, 2}, {29, 2, 31, 3}, {30, 1, 1, 1},
        {1, 100, 30000, 100000},
    };
    for (const auto &c : counts)
        EXPECT_EQ(layout.sheetCount(c.start, c.copies, c.rows), c.sheets) << c.start << " " << c.copies << " " << c.rows;
}

// nullopt means the stock can be laid out. A default stock or zero columns asks the user to choose
// a style. Negative or huge counts, zero width, NaN pitch, a 150 in page or a negative margin are
// unusable. Zero margins are accepted.
TEST(LabelLayout, StockWithoutUsableMeasurementsIsRefused)
{
    const QString choose = "Select a label style first.";
    const QString unusable = "The label style's measurements are not usable.";
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        const char *what;
        std::function<void(schema::LabelStock &)> change;
        std::optional<QString> problem;
    } cases[] = {
        {"shipped", [](schema::LabelStock &) {}, std::nullopt},
        {"none chosen", [](schema::LabelStock &s) { s = {}; }, choose},
        {"no column", [](schema::LabelStock &s) { s.numberAcross = 0; }, choose},
        {"negative count", [](schema::LabelStock &s) { s.numberDown = -10; }, unusable},
        {"huge counts", [](schema::LabelStock &s) { s.numberAcross = s.numberDown = 30000; }, unusable},
        {"zero width", [](schema::LabelStock &s) { s.width = 0; }, unusable},
        {"NaN pitch", [nan](schema::LabelStock &s) { s.horizontalPitch = nan; }, unusable},
        {"page too long", [](schema::LabelStock &s) { s.pageHeight = 150; }, unusable},
        {"negative margin", [](schema::LabelStock &s) { s.sideMargin = -0.1; }, unusable},
        {"no margins", [](schema::LabelStock &s) { s.sideMargin = s.topMargin = 0; }, std::nullopt},
    };
    for (const auto &c : cases) {
        schema::LabelStock stock = ltr30();
        c.change(stock);
        EXPECT_EQ(print::stockProblem(stock), c.problem) << c.what;
    }
}

// The third column ends at 409.5 + 189 = 598.5 pt = 8.3125 in, which is 0.25 in past an 8.0625 in
// page. A 1.25 in offset places the first row at 1.25 in, so the tenth row ends at 11.25 in on an
// 11 in page; a 1.0 in offset ends exactly on the edge and asks nothing. The overrun is shown to
// thousandths.
TEST(LabelLayout, LabelsPastThePageEdgeAreQuestioned)
{
    const QString right = "The labels reach past the right edge of the page by 0.25 in. Print anyway?";
    const QString bottom = "The labels reach past the bottom edge of the page by 0.25 in. Print anyway?";
    const struct {
        const char *what;
        double pageWidth, horizontal, vertical;
        QStringList questions;
    } cases[] = {
        {"fits", 8.5, 0, 0, {}},
        {"narrow page", 8.0625, 0, 0, {right}},
        {"offset pushes the last row out", 8.5, 0, 1.25, {bottom}},
        {"last row ends on the edge", 8.5, 0, 1.0, {}},
        {"both", 8.0625, 0, 1.25, {right, bottom}},
        {"thousandths", 8.3115, 0, 0, {"The labels reach past the right edge of the page by 0.001 in. Print anyway?"}},
    };
    for (const auto &c : cases) {
        schema::LabelStock stock = ltr30();
        stock.pageWidth = c.pageWidth;
        EXPECT_EQ(print::LabelLayout(stock, c.horizontal, c.vertical).fitQuestions(), c.questions) << c.what;
    }
}

} // namespace
