#pragma once

namespace ui {

class DataGrid;

// Widens or narrows a grid column to the widest text among the rows shown, measured in the window's
// font, plus a margin (a wider one for a column that shows a drop-down button). Columns past the
// eleventh, and grids showing fewer than two rows, are left as they are.
void fitColumn(DataGrid *grid, int column, bool dropDownButton = false);

} // namespace ui
