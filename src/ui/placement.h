#pragma once

#include <QRect>
#include <QWidget>

namespace ui {

// Puts a window at the centre of another (the main window); at the screen's centre without one.
void centreOn(QWidget *window, const QWidget *over);

// Names a control and puts it where the design has it (a rectangle in twips, see twipsRect).
template <typename W>
W *placed(W *widget, const char *name, QRect geometry)
{
    widget->setObjectName(QLatin1String(name));
    widget->setGeometry(geometry);
    return widget;
}

} // namespace ui
