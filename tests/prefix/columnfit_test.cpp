// Fitting a grid column to its widest shown text, by call and by a click on the column heading.
#include "codesfixture.h"

#include <prefixeditor.h>

#include <columnfit.h>
#include <datagrid.h>
#include <datasource.h>
#include <dialogs.h>

#include <QFontMetrics>
#include <QHeaderView>
#include <QTest>

#include "qtprint.h"

#include <gtest/gtest.h>

namespace {

// This name is wider than any place in the fixture, so once it is stored in RC it sets the widest
// text of that column.
const QString LongPlace = QStringLiteral("Lake Saint Louis Township Of The Long Name");

class ColumnFit : public ::testing::Test
{
protected:
    // The record source selects NPA, NXX, State, RC, so column 3 is RC. The grid is bound to the
    // source before refresh, so the refresh fills the grid.
    void SetUp() override
    {
        window.resize(600, 400);
        source.setDatabaseName(codes.path());
        source.setRecordSource("SELECT NPA, NXX, State, RC FROM Codes ORDER BY NPA, NXX");
        grid = new ui::DataGrid(&window);
        grid->setGeometry(0, 0, 600, 300);
        grid->setDataSource(&source);
        source.refresh();
        window.show();
    }

    // Takes the largest horizontalAdvance, in the window's font, over every model row, whether in
    // view or not. Tests add the fit's margin to this value.
    int widest(int column) const
    {
        const QFontMetrics metrics(window.font());
        int width = 0;
        for (int row = 0; row < grid->model()->rowCount(); ++row)
            width = std::max(width,
                             metrics.horizontalAdvance(grid->model()->index(row, column).data().toString()));
        return width;
    }

    // Members are built in declaration order, so the database exists before SetUp points the
    // source at it, and it is destroyed after the widgets that use it.
    CodesFixture codes;
    QWidget window;
    ui::DataSource source{&window};
    ui::DataGrid *grid = nullptr;
};

} // namespace

// Column 3 starts narrow at 20 and must widen; column 0 starts wide at 400 and must narrow. A
// plain fit adds a margin of 10. Passing true as the third argument gives 23, which is 13 more
// than the plain fit.
TEST_F(ColumnFit, WidensAndNarrowsToTheWidestShownTextPlusItsMargin)
{
    codes.execute({"UPDATE Codes SET RC = '" + LongPlace + "' WHERE NXX = '525'"});
    source.refresh();
    grid->setColumnWidth(3, 20);
    ui::fitColumn(grid, 3);
    EXPECT_EQ(grid->columnWidth(3), widest(3) + 10);
    // Shows that the updated place reached the grid through the refresh and was among the measured
    // texts.
    EXPECT_GE(widest(3), QFontMetrics(window.font()).horizontalAdvance(LongPlace));

    grid->setColumnWidth(0, 400);
    ui::fitColumn(grid, 0);
    EXPECT_EQ(grid->columnWidth(0), widest(0) + 10);
    EXPECT_LT(grid->columnWidth(0), 100);

    ui::fitColumn(grid, 3, true);
    EXPECT_EQ(grid->columnWidth(3), widest(3) + 23);
}

TEST_F(ColumnFit, OnlyRowsInViewCount)
{
    // Row order puts 973-376 last; with a short grid it is out of view and its place does not count.
    codes.execute({"UPDATE Codes SET RC = '" + LongPlace + "' WHERE NXX = '376'"});
    source.refresh();
    // Header plus three row heights plus 4 pixels leaves room for about three of the ten rows, so
    // the last row is out of view.
    grid->setGeometry(0, 0, 600, grid->horizontalHeader()->height() + 3 * grid->rowHeight(0) + 4);
    ui::fitColumn(grid, 3);
    EXPECT_LT(grid->columnWidth(3), QFontMetrics(window.font()).horizontalAdvance(LongPlace));
    // Greater than the bare margin, so the rows in view were still measured.
    EXPECT_GT(grid->columnWidth(3), 10);
}

// With twelve columns, index 10 is fitted but index 11 keeps its 300, so only indexes up to 10 are
// fitted. A grid with one row keeps its widths. A negative index, an index past the single column
// and a null grid must all return without failing.
TEST_F(ColumnFit, LeavesColumnsPastTheEleventhAndGridsWithOneRowAlone)
{
    source.setRecordSource(
        "SELECT NPA AS c0, NPA AS c1, NPA AS c2, NPA AS c3, NPA AS c4, NPA AS c5, NPA AS c6, "
        "NPA AS c7, NPA AS c8, NPA AS c9, RC AS c10, RC AS c11 FROM Codes");
    source.refresh();
    grid->setColumnWidth(10, 300);
    grid->setColumnWidth(11, 300);
    ui::fitColumn(grid, 11);
    EXPECT_EQ(grid->columnWidth(11), 300);
    ui::fitColumn(grid, 10);
    EXPECT_EQ(grid->columnWidth(10), widest(10) + 10);

    source.setRecordSource("SELECT RC FROM Codes WHERE NXX = '525'");
    source.refresh();
    ASSERT_EQ(grid->model()->rowCount(), 1);
    grid->setColumnWidth(0, 300);
    ui::fitColumn(grid, 0);
    EXPECT_EQ(grid->columnWidth(0), 300);
    ui::fitColumn(grid, -1);
    ui::fitColumn(grid, 4);
    ui::fitColumn(nullptr, 0);
}

// The click lands 4 pixels inside the section's left edge at half the header's height. The heading
// check confirms that the clicked index is RC in the upper grid and page in the lower one.
// Scripted dialogs keep any message from blocking.
TEST(EditorColumnFit, AClickOnAHeadingFitsThatColumnInEitherGrid)
{
    ui::Dialogs::instance().setScripted(true);
    CodesFixture codes;
    codes.execute({"UPDATE Codes SET RC = '" + LongPlace + "' WHERE NXX = '525'",
                   "INSERT INTO prefixlist (ac, pre, page) VALUES ('201', '200', '123456789')",
                   "INSERT INTO prefixlist (ac, pre, page) VALUES ('201', '216', '1')"});
    QWidget mainWindow;
    auto *editor = new prefix::PrefixEditor(codes.folder(), codes.path(), {}, &mainWindow);
    editor->load();
    editor->show();
    const QFontMetrics metrics(editor->font());
    for (const char *name : {"DBGrid1", "DBGrid2"}) {
        auto *grid = editor->findChild<ui::DataGrid *>(name);
        ASSERT_NE(grid, nullptr);
        const int column = QString(name) == "DBGrid1" ? 3 : 5; // RC, page
        const QString text = QString(name) == "DBGrid1" ? LongPlace : QString("123456789");
        grid->setColumnWidth(column, 8);
        QHeaderView *header = grid->horizontalHeader();
        const QPoint at(header->sectionViewportPosition(column) + 4, header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        EXPECT_GE(grid->columnWidth(column), metrics.horizontalAdvance(text) + 10) << name;
        EXPECT_EQ(grid->model()->headerData(column, Qt::Horizontal).toString(),
                  QString(column == 3 ? "RC" : "page"));
    }
    delete editor;
}
