#pragma once

#include <QList>
#include <QPoint>

class QWidget;

namespace ui {

// Distances (dx, dy) of each control's right and bottom edge to the window's right and bottom edge,
// one pair per control in enumeration order, recorded once at load time.
using AnchorRecord = QList<QPoint>;

// The window's controls in the order anchoring pairs them: every descendant widget, depth first,
// in creation order.
QList<QWidget *> anchorControls(QWidget *window);

AnchorRecord recordAnchors(QWidget *window, int width, int height);

// Moves and stretches each control by its dynamic property "tag" ("rx", "ry", "rxy", "sx", "sy", "sxy",
// "syrx", "rysx", any case); an assignment that would make a negative size is skipped.
void applyAnchors(QWidget *window, const AnchorRecord &record);

} // namespace ui
