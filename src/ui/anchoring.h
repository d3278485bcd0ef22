#pragma once

#include <QList>
#include <QPoint>

class QWidget;

namespace ui {

// Distances (dx, dy) of each control's right and bottom edge to the window's right and bottom edge,
// one pair per control in enumeration order, recorded once at load time.
using AnchorRecord = QList<QPoint>;

// The window's controls in the order anchoring pairs them: every descendant widget, depth first,
// in creation order (the order of QObject::children()). Left out: widgets that are windows of their
// own (popups, menus, dialogs) and the inner parts of Qt's composite controls (scroll areas such as
// grids, lists, text boxes and MDI areas; combo and spin boxes; line edits; tab bars; sliders;
// progress bars; menu, tool and status bars), which Qt may create later and would shift the
// pairing. The composite control itself is a control.
QList<QWidget *> anchorControls(QWidget *window);

AnchorRecord recordAnchors(QWidget *window, int width, int height);

// Moves and stretches each control by its dynamic property "tag" ("rx", "ry", "rxy", "sx", "sy", "sxy",
// "syrx", "rysx", any case), pairing controls and record entries by count, against the window's
// current size; an assignment that would make a negative size is skipped.
void applyAnchors(QWidget *window, const AnchorRecord &record);

} // namespace ui
