// Census pages: cutting right-aligned cells and mapping them to the census tables' numbered columns.
#include "censuspage.h"
#include "savedcensus.h"
#include "savedpage.h"

#include <gtest/gtest.h>

using namespace geocode;

namespace
{

using Values = QList<QPair<QString, QString>>;

// Flattens a row's values into (column, value) pairs in their stored order, so a whole mapped row
// can be compared with a saved page's figures in one check.
Values pairs(const CensusRow &row)
{
    Values values;
    for (const CensusValue &v : row.values)
        values.append({v.column, v.value});
    return values;
}

} // namespace

TEST(CensusPageTest, CellsAreRightAlignedCellsInPageOrder)
{
    // Each case pins one rule of the cut: only the exact opening "<td align=right>" counts, so
    // upper case, a quoted value or a doubled space do not. A cell's value is the raw text up to
    // the next "</td>", even when it holds another opening. An opening with no closing after it
    // ends the list and drops that last cell.
    const struct {
        const char *label;
        QString page;
        QStringList cells;
    } cases[] = {
        {"label cells between",
         "<td align=left>A</td><td align=right>1</td><td>x</td><td align=right>2</td>",
         {"1", "2"}},
        {"other spellings do not count",
         "<TD ALIGN=RIGHT>a</TD><td align=\"right\">b</td><td  align=right>c</td><td align=right>3</td>",
         {"3"}},
        {"empty cell", "<td align=right></td><td align=right>4</td>", {"", "4"}},
        {"opening inside a cell is part of its value",
         "<td align=right>a<td align=right>b</td>c</td>",
         {"a<td align=right>b"}},
        {"opening without a close ends the list", "<td align=right>5</td><td align=right>6", {"5"}},
        {"no cell", "<html>no figures</html>", {}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(cutCensusCells(c.page), c.cells) << c.label;
}

TEST(CensusPageTest, SavedPagesMapToTheirTablesColumns)
{
    for (const SavedCensusPage &saved : savedCensusPages()) {
        // Every saved page must map as Found and give exactly its saved figures, column for column
        // and in order.
        const CensusRow row = mapCensusCells(saved.page, cutCensusCells(savedPage(saved.file)));
        EXPECT_EQ(row.status, CutStatus::Found) << saved.file;
        EXPECT_EQ(pairs(row), saved.figures) << saved.file;
    }
}

TEST(CensusPageTest, CutPagesGiveNoFigures)
{
    // fewer.htm has too few cells for the Income and Summary layouts, which gives Incomplete;
    // nocells.htm has none, which gives NotFound. Either way the values must be empty, so a
    // partial row never reaches the writer.
    const struct {
        CensusPage page;
        const char *file;
        CutStatus status;
    } cases[] = {
        {CensusPage::Income, "fewer.htm", CutStatus::Incomplete},
        {CensusPage::Summary, "fewer.htm", CutStatus::Incomplete},
        {CensusPage::Housing, "nocells.htm", CutStatus::NotFound},
    };
    for (const auto &c : cases) {
        const CensusRow row = mapCensusCells(c.page, cutCensusCells(savedPage(c.file)));
        EXPECT_EQ(row.status, c.status) << c.file;
        EXPECT_TRUE(row.values.isEmpty()) << c.file;
    }
}

TEST(CensusPageTest, ExactlyTheHighestMappedCellIsEnough)
{
    const struct {
        CensusPage page;
        int highestCell;
    } cases[] = {{CensusPage::Income, 8},
                 {CensusPage::Housing, 8},
                 {CensusPage::Population, 12},
                 {CensusPage::Summary, 10}};
    for (const auto &c : cases) {
        QStringList cells;
        // Builds cells "1" to "highestCell-1", one short of the highest mapped cell, which must be
        // Incomplete. Appending that cell must give Found. For Income with 8, seven cells are
        // Incomplete and eight are Found, so the highest mapped cell number is the count a page
        // needs.
        for (int i = 1; i < c.highestCell; ++i)
            cells << QString::number(i);
        EXPECT_EQ(mapCensusCells(c.page, cells).status, CutStatus::Incomplete) << c.highestCell;
        cells << QString::number(c.highestCell);
        EXPECT_EQ(mapCensusCells(c.page, cells).status, CutStatus::Found) << c.highestCell;
    }
}
