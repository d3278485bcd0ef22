#pragma once

#include <QWidget>

namespace ui {

// Cuts every connection from a window's controls to the window itself. A window's destructor calls it
// first: controls emptied as they go must not reach handlers of a window already half gone.
inline void disconnectControls(QWidget *window)
{
    for (QObject *child : window->findChildren<QObject *>())
        QObject::disconnect(child, nullptr, window, nullptr);
}

} // namespace ui
