/*
 * Turns a watched widget's mouse events into a clicked signal. A left press arms the filter, and a
 * left release inside the widget's rect then fires it.
 */
#include "clickfilter.h"

#include <QMouseEvent>
#include <QWidget>

namespace app {

ClickFilter::ClickFilter(QWidget *widget) : QObject(widget) {}

ClickFilter *ClickFilter::install(QWidget *widget)
{
    auto *filter = new ClickFilter(widget);
    widget->installEventFilter(filter);
    return filter;
}

bool ClickFilter::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        // A press of any other button disarms, so a right press followed by a left release is no
        // click.
        m_pressed = static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton;
    } else if (event->type() == QEvent::MouseButtonRelease) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        auto *widget = static_cast<QWidget *>(watched);
        const bool click = m_pressed && mouse->button() == Qt::LeftButton &&
                           widget->rect().contains(mouse->position().toPoint());
        // Disarmed on every release, so a release outside the widget needs a fresh press.
        m_pressed = false;
        if (click)
            emit clicked();
    }
    // Returning false lets the widget handle every mouse event itself.
    return false;
}

} // namespace app
