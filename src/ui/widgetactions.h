#pragma once

#include <QString>

class QObject;
class QWidget;

namespace ui {

// The driver's actions on controls. Each checks at once that it can be done (returning why not) and
// then delivers the action through the event loop: mouse clicks as posted mouse events, button
// clicks and typing as queued calls. So a handler that runs long (or waits in a nested event loop)
// starts after the step returned, and the following steps run while it waits.

enum class MouseAction { Click, DoubleClick, RightClick };

// On the control, or on one of its items (lists, trees, grids) when item is not empty.
QString mouseOn(QObject *control, MouseAction action, const QString &item);

// Replaces the text of a text box or editable combo box as typing would.
QString typeInto(QObject *control, const QString &text);

// Chooses an item: a combo box's current item (then "activated" as when picked from its list), a
// list/tree/grid item by a click on it, a tab by its caption.
QString selectItem(QObject *control, const QString &item);

// Sets the check mark of a check box (no item) or of an item of a list or tree.
QString tickItem(QObject *control, const QString &item, bool ticked);

// Triggers the menu entry of the window's menu bar named by captions ("File>Open", '&' ignored);
// when a popup menu is open, entries of that menu are found too.
QString triggerMenu(QWidget *window, const QString &captions);

} // namespace ui
