#pragma once

#include "cutstatus.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace geocode
{

// The four census pages fetched for a tract, in fetch order.
enum class CensusPage { Income, Housing, Population, Summary };

inline constexpr CensusPage CensusPages[] = {CensusPage::Income, CensusPage::Housing, CensusPage::Population,
                                             CensusPage::Summary};

// Which cell of a page (numbered from 1 in page order) goes to which numbered column.
struct CellColumn {
    int cell;
    QString column;
};

// How one census page is asked for and where its figures go.
struct CensusPageLayout {
    QString table;         // the census table that takes the page's row
    QString path;          // request path and query start, after the service's address
    QString command;       // the as_cmd value, empty when the request has none
    QList<CellColumn> map; // cell to column
};

const CensusPageLayout &censusPageLayout(CensusPage page);

// The values of a page's right-aligned cells, in page order: each starts after "<td align=right>" and ends
// at the next "</td>"; each opening is searched from the "</td>" that closed the previous cell. An opening
// without a closing "</td>" after it ends the list.
QStringList cutCensusCells(const QString &page);

struct CensusValue {
    QString column;
    QString value;
};

struct CensusRow {
    CutStatus status = CutStatus::NotFound; // NotFound: no cell; Incomplete: fewer cells than mapped
    QList<CensusValue> values;              // only when Found, in the order of the map
};

// The column values a page's cells give its census table.
CensusRow mapCensusCells(CensusPage page, const QStringList &cells);

} // namespace geocode
