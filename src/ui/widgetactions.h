#pragma once

#include "personinput.h"

#include <QString>

class QObject;
class QWidget;

namespace ui {

// The driver's actions on controls, made as a person makes them (see personinput.h). Each checks at
// once that a person could do it (returning why not) and then acts on the next event loop turn, so a
// handler that runs long (or waits in a nested event loop) starts after the step returned, and the
// following steps run while it waits. Choosing in a combo box or a menu takes several turns: see
// pickchoice.h and menuchoice.h.

// A click on the control (at its centre, or the box of a check box), or on an item's rectangle
// (lists, trees, grids) when item is not empty; fails when another widget lies over that point.
QString mouseOn(QObject *control, MouseAction action, const QString &item);

// Replaces the text of a text box or editable combo box: a click into it when it has not the focus,
// then select-all and a key per character.
QString typeInto(QObject *control, const QString &text);

// Chooses a list/tree/grid item by a click on it, a tab by a click on its caption.
QString selectInView(QObject *control, const QString &item);

// Sets the check mark of a check box (no item) or of an item of a list or tree by a click on its box,
// when it is not already so.
QString tickItem(QObject *control, const QString &item, bool ticked);

// Presses keys ("Tab", "Escape", "Ctrl+Q", "Alt+F4", several separated by ", ") in a window, or in a
// control: one that has not the focus is clicked first; a button never is (pressing it would act).
QString pressKeysOn(QObject *target, const QString &keys);

// Opens (expand) or closes an item of a tree as a click on its branch mark does.
QString expandItem(QObject *control, const QString &item, bool expand);

// Renames an item in place as a person does: the item chosen, its label editor opened, the text typed
// and Enter pressed.
QString editItem(QObject *control, const QString &item, const QString &text);

// Drops plain text dragged from elsewhere onto the control's centre.
QString dropText(QObject *control, const QString &text);

// Asks the window to close as its title-bar button does.
QString closeWindow(QWidget *window);

} // namespace ui
