#pragma once

#include <QObject>
#include <QPoint>
#include <QString>

class QKeySequence;
class QWidget;

namespace ui {

// Input made as a person makes it: mouse and keys go in through the window system, so Qt routes them
// as real input (the window under the pointer, open popups, focus, shortcuts), and windows close as
// their title-bar button closes them. Each function acts at once; callers queue them as they need.

enum class MouseAction { Click, DoubleClick, RightClick };

// Runs f on the next event loop turn, unless target is gone by then.
template <typename F>
void later(QObject *target, F f)
{
    QMetaObject::invokeMethod(target, std::move(f), Qt::QueuedConnection);
}

// Why a press at the point (in target's coordinates) would not reach target, empty when it would: the
// window is not shown or is blocked by a modal window or an open popup, the point is outside it, or
// another widget lies over it there.
QString pointerReaches(const QWidget *target, QPoint point);

// Presses and releases the mouse at the point (twice for a double click), first activating the
// window as a window manager does on a click.
void pressAt(QWidget *target, QPoint point, MouseAction action);

// The point a person clicks on target: the box of a check box or option button, else its centre.
QPoint clickPoint(const QWidget *target);

// Presses each key combination of keys in the window (which must be shown), to its focus widget or
// open popup; Alt+F4 closes the window as a window manager does.
void pressKeys(QWidget *window, const QKeySequence &keys);

// Types text in the window's focus widget, a key per character (a line break is Return).
void typeText(QWidget *window, const QString &text);

// A close request through the window system, as the title-bar button makes: the window's close
// handler runs and may refuse. True when the window closed.
bool requestClose(QWidget *window);

// Closes open popups (menus, combo box lists) as a press of Escape does.
void dismissPopups();

} // namespace ui
