/*
 * Resolves a "window/control" path to objects. findWindow picks the window by object name, trying
 * top-level widgets first and then forms inside MDI subwindows. locate then looks the control up
 * beneath that window. Located records the window, the object and, on failure, the reason.
 */
#include "widgetlocator.h"

#include <QApplication>
#include <QMdiSubWindow>
#include <QWidget>

namespace ui {

namespace {

bool isForm(const QWidget *w)
{
    // A form is either a top-level widget or the direct content of an MDI subwindow.
    return w->isWindow() || qobject_cast<const QMdiSubWindow *>(w->parentWidget()) != nullptr;
}

// The first shown candidate, else the first.
QWidget *preferShown(const QList<QWidget *> &candidates)
{
    for (QWidget *w : candidates) {
        if (windowShown(w))
            return w;
    }
    // A hidden match is still returned, so windowShown can later report it as not shown.
    return candidates.isEmpty() ? nullptr : candidates.first();
}

} // namespace

bool Located::isWindow() const
{
    // A null object never counts as the window, even when window is null too.
    return object && object == window;
}

QWidget *Located::widget() const
{
    return qobject_cast<QWidget *>(object);
}

QWidget *findWindow(const QString &name)
{
    if (name.isEmpty())
        return nullptr;
    QList<QWidget *> candidates;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (w->objectName() == name)
            candidates << w;
    }
    // Forms inside MDI subwindows are searched only when no top-level widget carries the name.
    if (candidates.isEmpty()) {
        for (QWidget *w : QApplication::allWidgets()) {
            if (w->objectName() == name && isForm(w))
                candidates << w;
        }
    }
    return preferShown(candidates);
}

bool windowShown(const QWidget *window)
{
    if (!window || !window->isVisible())
        return false;
    // For an MDI form, the frame is its parent subwindow, whose state holds the minimized flag.
    const QWidget *frame = window->isWindow() ? window : window->parentWidget();
    return !(frame->windowState() & Qt::WindowMinimized);
}

Located locate(const QString &path)
{
    Located found;
    // Only the first slash splits the path: "Main/a/b" looks for a control named "a/b" in window
    // "Main".
    const qsizetype slash = path.indexOf(QLatin1Char('/'));
    const QString windowName = slash < 0 ? path : path.left(slash);
    found.window = findWindow(windowName);
    if (!found.window) {
        found.why = QStringLiteral("no window %1").arg(windowName);
        return found;
    }
    if (slash < 0) {
        found.object = found.window;
        return found;
    }
    const QString controlName = path.mid(slash + 1);
    // Widgets first: a control's name may also be carried by a helper object inside it.
    QObject *control = found.window->findChild<QWidget *>(controlName);
    if (!control)
        control = found.window->findChild<QObject *>(controlName);
    if (!control) {
        found.why = QStringLiteral("no control %1 in window %2").arg(controlName, windowName);
        return found;
    }
    found.object = control;
    return found;
}

} // namespace ui
