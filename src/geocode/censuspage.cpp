/*
 * Holds how each census page is requested and which of its right-aligned cells fill which numbered
 * column, and turns a fetched page into column values. cutCensusCells pulls the cell texts out in
 * page order; mapCensusCells then picks them by the layout's cell numbers, counted from 1.
 */
#include "censuspage.h"

namespace geocode
{

namespace
{

constexpr QLatin1String CellOpen("<td align=right>");
constexpr QLatin1String CellClose("</td>");

const QString AddInfoPath = QStringLiteral("/geocode/GetAddInfo.htm?");
const QString CensusInfoPath = QStringLiteral("/geocode/GetCensusInfo.htm?");

} // namespace

const CensusPageLayout &censusPageLayout(CensusPage page)
{
    // Indexed by int(page), so the entries must stay in the enum's order: income, housing,
    // population, summary.
    static const CensusPageLayout layouts[] = {
        {QStringLiteral("Income Data"),
         AddInfoPath,
         QStringLiteral("More on Income Data"),
         {{3, "1"}, {5, "2"}, {7, "3"}, {8, "4"}}},
        {QStringLiteral("Housing Data"),
         AddInfoPath,
         QStringLiteral("More on Housing Data"),
         {{1, "1"}, {4, "2"}, {6, "3"}, {8, "4"}, {7, "5"}, {5, "6"}}},
        {QStringLiteral("Population Data"),
         AddInfoPath,
         QStringLiteral("More on Population Data"),
         {{2, "1"}, {4, "2"}, {5, "3"}, {6, "4"}, {7, "5"}, {9, "6"}, {8, "7"}, {10, "8"}, {12, "9"}}},
        {QStringLiteral("Summary Data"),
         CensusInfoPath,
         QString(),
         {{1, "1"},
          {6, "2"},
          {2, "3"},
          {7, "4"},
          {3, "5"},
          {8, "6"},
          {4, "7"},
          {9, "8"},
          {5, "9"},
          {10, "10"}}},
    };
    return layouts[int(page)];
}

QStringList cutCensusCells(const QString &page)
{
    QStringList cells;
    qsizetype from = 0;
    for (;;) {
        const qsizetype open = page.indexOf(CellOpen, from, Qt::CaseSensitive);
        if (open < 0) break;
        const qsizetype start = open + CellOpen.size();
        const qsizetype close = page.indexOf(CellClose, start, Qt::CaseSensitive);
        if (close < 0) break;
        cells.append(page.mid(start, close - start));
        // The match is case-sensitive, so "<TD align=right>" is not taken as a cell.
        from = close;
    }
    return cells;
}

CensusRow mapCensusCells(CensusPage page, const QStringList &cells)
{
    if (cells.isEmpty()) return {};
    const QList<CellColumn> &map = censusPageLayout(page).map;
    CensusRow row{CutStatus::Found, {}};
    for (const CellColumn &entry : map) {
        // Values follow the map, not the page: for housing, cell 8 fills column 4 before cell 7
        // fills column 5. Any mapped cell past the end drops the whole row, e.g. an income page
        // with 7 cells lacks cell 8 and gives Incomplete.
        if (entry.cell > cells.size()) return {CutStatus::Incomplete, {}};
        row.values.append({entry.column, cells[entry.cell - 1]});
    }
    return row;
}

} // namespace geocode
