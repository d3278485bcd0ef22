/*
 * Centres a window on another window's frame, or else on the primary screen's available area.
 */
#include "placement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace ui {

void centreOn(QWidget *window, const QWidget *over)
{
    QRect area;
    if (over)
        area = over->frameGeometry();
    else if (const QScreen *screen = QGuiApplication::primaryScreen())
        area = screen->availableGeometry();
    // With no over window and no primary screen the area stays invalid, and the window is not
    // moved.
    if (area.isValid())
        window->move(area.center() - QPoint(window->width() / 2, window->height() / 2));
}

} // namespace ui
