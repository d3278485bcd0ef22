#pragma once

class QWidget;

namespace ui {

// Sets the window's tab order to its reading order: controls row by row from the top, each row from
// left to right. Controls whose tops lie within a few pixels of each other count as one row, so a label
// and the box beside it stay together. Controls inside frames take their place by where they are on the
// window; the inner parts of composite controls (a combo box's edit field, a grid's viewport) are left
// alone. Call again after controls are added or moved.
void orderTabsByLayout(QWidget *window);

// Escape closes the window, as its close button would.
void closeOnEscape(QWidget *window);

} // namespace ui
