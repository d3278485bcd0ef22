#include "columnfit.h"

#include "datagrid.h"
#include "twips.h"

#include <QAbstractItemModel>
#include <QFontMetrics>

#include <algorithm>

namespace ui {

namespace {

constexpr int LastFittedColumn = 10;
constexpr int MarginTwips = 150;
constexpr int DropDownMarginTwips = 350;

} // namespace

void fitColumn(DataGrid *grid, int column, bool dropDownButton)
{
    const QAbstractItemModel *model = grid ? grid->model() : nullptr;
    if (!model || column < 0 || column > LastFittedColumn || column >= model->columnCount())
        return;
    const int rows = model->rowCount();
    const int first = grid->rowAt(0);
    if (first < 0)
        return;
    int last = grid->rowAt(grid->viewport()->height() - 1);
    if (last < 0)
        last = rows - 1;
    if (last - first + 1 < 2)
        return;
    const QFontMetrics metrics(grid->window()->font());
    int widest = 0;
    for (int row = first; row <= last; ++row)
        widest = std::max(widest, metrics.horizontalAdvance(model->index(row, column).data().toString()));
    grid->setColumnWidth(column, widest + twipsToPixels(dropDownButton ? DropDownMarginTwips : MarginTwips));
}

} // namespace ui
