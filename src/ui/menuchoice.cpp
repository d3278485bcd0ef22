/*
 * Chooses a menu entry by walking a path of captions, one click per poll. chooseMenu picks where
 * to start: an open popup that holds the first caption, or else the window's visible menu bar. It
 * returns a polling outcome whose check calls advance on a shared Walk. Each advance either waits
 * for the menu the last click should open, or finds the next entry, checks that a click can reach
 * it, and queues a click at its centre. The click runs on a later event loop turn, so a later poll
 * sees its effect.
 */
#include "menuchoice.h"

#include "personinput.h"
#include "widgetproperties.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>

#include <memory>

namespace ui {

namespace {

QString captionWithoutMarks(QString caption)
{
    // E.g. "Open\tCtrl+O" compares as "Open".
    const qsizetype tab = caption.indexOf(QLatin1Char('\t')); // the shortcut shown after a tab
    if (tab >= 0)
        caption.truncate(tab);
    return shownCaption(caption);
}

QAction *actionByCaption(const QList<QAction *> &actions, const QString &caption)
{
    const QString wanted = captionWithoutMarks(caption);
    for (QAction *a : actions) {
        // Separators are skipped, and when captions repeat the first match wins.
        if (!a->isSeparator() && captionWithoutMarks(a->text()) == wanted)
            return a;
    }
    return nullptr;
}

// Where the entry lies in its menu bar or menu.
QRect entryRect(QWidget *holder, QAction *action)
{
    if (auto *bar = qobject_cast<QMenuBar *>(holder))
        return bar->actionGeometry(action);
    if (auto *menu = qobject_cast<QMenu *>(holder))
        return menu->actionGeometry(action);
    return QRect();
}

struct Walk {
    QStringList path;
    qsizetype next = 0;            // the caption to click next
    QPointer<QWidget> holder;      // the menu bar or open menu holding it
    QPointer<QMenu> awaited;       // a menu that the last click opens
    bool chosen = false;
};

StepCheck advance(Walk &walk)
{
    // Once the last entry is clicked, later polls report success without clicking again.
    if (walk.chosen)
        return {StepCheck::Holds, QString()};
    if (walk.awaited) {
        if (!walk.awaited->isVisible())
            return {StepCheck::Waiting, QStringLiteral("menu %1 did not open")
                                            .arg(walk.path.mid(0, walk.next).join(QLatin1Char('>')))};
        // The menu that opened now holds the next caption.
        walk.holder = walk.awaited;
        walk.awaited = nullptr;
    }
    if (!walk.holder)
        return failClosing(QStringLiteral("the menu closed"));
    const QString named = walk.path.mid(0, walk.next + 1).join(QLatin1Char('>'));
    QAction *action = actionByCaption(walk.holder->actions(), walk.path[walk.next]);
    if (!action)
        return failClosing(QStringLiteral("no menu entry %1").arg(named));
    if (!action->isVisible())
        return failClosing(QStringLiteral("menu entry %1 is hidden").arg(named));
    if (!action->isEnabled())
        return failClosing(QStringLiteral("menu entry %1 is disabled").arg(named));
    // An entry must open a submenu exactly when more captions follow; for "File>Open", File needs
    // a menu and Open must have none.
    const bool last = walk.next + 1 == walk.path.size();
    if (last && action->menu())
        return failClosing(QStringLiteral("menu entry %1 opens a menu").arg(named));
    if (!last && !action->menu())
        return failClosing(QStringLiteral("menu entry %1 has no entries").arg(named));
    const QRect rect = entryRect(walk.holder, action);
    if (rect.isEmpty())
        return failClosing(QStringLiteral("menu entry %1 is not shown").arg(named));
    if (QString why = pointerReaches(walk.holder, rect.center()); !why.isEmpty())
        return failClosing(QStringLiteral("menu entry %1: %2").arg(named, why));
    // A guarded copy: if the holder is destroyed before the queued click runs, the click is
    // dropped.
    QPointer<QWidget> holder = walk.holder;
    const QPoint point = rect.center();
    QMetaObject::invokeMethod(
        holder,
        [holder, point] {
            if (holder)
                pressAt(holder, point, MouseAction::Click);
        },
        Qt::QueuedConnection);
    ++walk.next;
    if (last) {
        walk.chosen = true;
        return {StepCheck::Holds, QString()};
    }
    // The next poll waits for this submenu to show before looking up the next caption.
    walk.awaited = action->menu();
    return {StepCheck::Waiting, QStringLiteral("opening %1").arg(named)};
}

} // namespace

StepOutcome chooseMenu(QWidget *window, const QString &captions)
{
    auto walk = std::make_shared<Walk>();
    // "File>Open" gives the path File, Open.
    walk->path = captions.split(QLatin1Char('>'));
    auto *popup = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    auto *bar = window->findChild<QMenuBar *>();
    if (popup && actionByCaption(popup->actions(), walk->path.first()))
        walk->holder = popup;
    else if (bar && bar->isVisible())
        walk->holder = bar;
    else
        return StepOutcome::failed(popup ? QStringLiteral("no menu entry %1 in the open menu").arg(captions)
                                         : QStringLiteral("window %1 has no menu bar").arg(window->objectName()));
    StepOutcome outcome;
    outcome.kind = StepOutcome::Poll;
    // Every copy of the check shares one Walk, so progress carries from poll to poll.
    outcome.check = [walk] { return advance(*walk); };
    return outcome;
}

} // namespace ui
