#pragma once

#include "scriptsteps.h"

class QWidget;

namespace ui {

// Chooses a menu entry by its captions ("File>Open", '&' and shown shortcuts ignored) as a person
// does: a click on the window's menu bar entry opens its menu, a click on an entry with a submenu opens
// that, and a click on the last entry chooses it. When a popup menu is open (a context menu the
// program shows) and holds the first caption, the clicks go to it instead. Fails, closing the menus it
// opened, on an entry that is missing, hidden or disabled, or a menu that does not open.
StepOutcome chooseMenu(QWidget *window, const QString &captions);

} // namespace ui
