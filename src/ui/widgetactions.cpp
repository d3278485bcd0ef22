/*
 * Turns the driver's requests into person-like input on controls. Each public action first checks
 * the control through usable and then by rules for its kind, and returns the reason at once. An
 * empty string means the input was queued with later and runs on a coming event loop turn. Each
 * queued lambda holds QPointer or QPersistentModelIndex copies and checks them again, because the
 * widget or item may be gone by then. Pointer input ends in pressLater, which first asks
 * pointerReaches whether the point is hit. Typing goes through replaceText, which clicks for focus
 * only when it is needed.
 */
#include "widgetactions.h"

#include "widgetitems.h"
#include "widgetlocator.h"
#include "widgetproperties.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QCoreApplication>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QPersistentModelIndex>
#include <QTreeView>
#include <QComboBox>
#include <QKeySequence>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTabBar>
#include <QTabWidget>
#include <QTextEdit>

namespace ui {

namespace {

// Checks are made in order: null, then hidden, then disabled. The first that fails names the
// reason. A located object that is not a QWidget arrives here as null.
QString usable(const QWidget *w)
{
    if (!w)
        return QStringLiteral("not a control that takes input");
    if (!w->isVisible())
        return QStringLiteral("not visible");
    if (!w->isEnabled())
        return QStringLiteral("disabled");
    return QString();
}

// Checks that a press at the point reaches target, then makes it on the next turn.
QString pressLater(QWidget *target, QPoint point, MouseAction action)
{
    // The reach check happens now, not in the lambda, so the caller gets the reason at once.
    if (QString why = pointerReaches(target, point); !why.isEmpty())
        return why;
    // If target is deleted before the next turn, the guard turns the press into nothing.
    QPointer<QWidget> guard(target);
    later(target, [guard, point, action] {
        if (guard)
            pressAt(guard, point, action);
    });
    return QString();
}

// Brings the item into view and gives its rectangle in the view's viewport.
QString itemRect(QAbstractItemView *view, const QString &item, QRect *rect, QModelIndex *found = nullptr)
{
    QString why;
    const QModelIndex index = findItem(view, item, &why);
    if (!index.isValid())
        return why;
    // The item is scrolled to first. An item out of view has a visual rectangle outside the
    // viewport, and the intersection would then be empty.
    view->scrollTo(index);
    *rect = view->visualRect(index).intersected(view->viewport()->rect());
    if (rect->isEmpty())
        return QStringLiteral("item %1 is not shown").arg(item);
    if (found)
        *found = index;
    return QString();
}

QString mouseOnItem(QObject *control, MouseAction action, const QString &item)
{
    // Only item views qualify. A combo box given an item name gets this message.
    auto *view = qobject_cast<QAbstractItemView *>(control);
    if (!view)
        return QStringLiteral("has no items to click");
    QRect rect;
    if (QString why = itemRect(view, item, &rect); !why.isEmpty())
        return why;
    // The press goes to the viewport, because that is the widget whose coordinates visualRect
    // uses.
    return pressLater(view->viewport(), rect.center(), action);
}

// The box a person clicks to tick an item, in the viewport.
QRect checkBoxOfItem(QAbstractItemView *view, const QModelIndex &index, const QRect &rect)
{
    // The box position comes from the style alone: a style option is built with a check indicator
    // and the item's text, and the style places the indicator in it.
    QStyleOptionViewItem option;
    option.initFrom(view);
    option.rect = rect;
    option.features = QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDisplay;
    option.text = index.data(Qt::DisplayRole).toString();
    return view->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, view);
}

// The widget typing goes to: a line edit, an editable combo's edit field, a spin box's field.
QLineEdit *lineEditOf(QObject *control)
{
    if (auto *edit = qobject_cast<QLineEdit *>(control))
        return edit;
    if (auto *combo = qobject_cast<QComboBox *>(control))
        return combo->isEditable() ? combo->lineEdit() : nullptr;
    // Other widgets, such as a spin box, give their direct QLineEdit child if they have one. A
    // non-editable combo gives null, so typing into it fails.
    if (auto *w = qobject_cast<QWidget *>(control))
        return w->findChild<QLineEdit *>(QString(), Qt::FindDirectChildrenOnly);
    return nullptr;
}

// Why a click cannot put the focus in field (clicked at surface), empty when it can or need not.
QString focusByClick(QWidget *field, QWidget *surface)
{
    // A field already focused in the active window needs no click, so whatever lies over it does
    // not matter.
    if (field->hasFocus() && field->window()->isActiveWindow())
        return QString();
    // Focus policy is a bit set. ClickFocus is part of StrongFocus, so StrongFocus fields pass
    // this check.
    if (!(field->focusPolicy() & Qt::ClickFocus))
        return QStringLiteral("does not take the focus from a click");
    // The focusing click lands at the surface's centre, so that point must reach the surface.
    return pointerReaches(surface, surface->rect().center());
}

// Replaces the text of field as a person does: a click into it (at surface) when it has not the
// focus, select-all, Backspace and the new text a key at a time.
QString replaceText(QWidget *field, QWidget *surface, const QString &text)
{
    if (QString why = focusByClick(field, surface); !why.isEmpty())
        return why;
    QPointer<QWidget> guardField(field);
    QPointer<QWidget> guardSurface(surface);
    later(field, [guardField, guardSurface, text] {
        if (!guardField || !guardSurface)
            return;
        // Focus is checked again at run time. It may have changed since scheduling, so the click
        // happens only if focus is still missing.
        if (!guardField->hasFocus() || !guardField->window()->isActiveWindow())
            pressAt(guardSurface, guardSurface->rect().center(), MouseAction::Click);
        // Handlers of the click may delete the field, so the guard is checked again before typing.
        if (!guardField)
            return;
        QWidget *window = guardField->window();
        // Select-all and then Backspace empty the field whatever it held before; the new text is
        // then typed one character at a time. An empty text leaves the field empty.
        pressKeys(window, QKeySequence(QKeySequence::SelectAll));
        pressKeys(window, QKeySequence(Qt::Key_Backspace));
        typeText(window, text);
    });
    return QString();
}

int tabOf(QTabWidget *tabs, const QString &item)
{
    bool numbered = false;
    // '#N' is read as an index only when N parses as a number. With three tabs, '#2' gives 2 and
    // '#5' gives -1. '#x' falls through to matching by caption.
    const int tab = item.startsWith(QLatin1Char('#')) ? item.mid(1).toInt(&numbered) : -1;
    if (numbered)
        return tab >= 0 && tab < tabs->count() ? tab : -1;
    for (int i = 0; i < tabs->count(); ++i) {
        // Captions are compared after shownCaption, not as the raw tabText.
        if (shownCaption(tabs->tabText(i)) == item)
            return i;
    }
    return -1;
}

} // namespace

QString mouseOn(QObject *control, MouseAction action, const QString &item)
{
    auto *w = qobject_cast<QWidget *>(control);
    if (QString why = usable(w); !why.isEmpty())
        return why;
    // A non-empty item means a click on that item. Otherwise the widget is pressed at clickPoint,
    // or its viewport for a view.
    if (!item.isEmpty())
        return mouseOnItem(control, action, item);
    auto *view = qobject_cast<QAbstractItemView *>(w);
    // Item views take mouse input on their viewport, so the press is aimed there.
    QWidget *target = view ? view->viewport() : w;
    return pressLater(target, clickPoint(target), action);
}

QString typeInto(QObject *control, const QString &text)
{
    auto *w = qobject_cast<QWidget *>(control);
    if (QString why = usable(w); !why.isEmpty())
        return why;
    // Text edits are clicked on their viewport, where they take mouse presses, while focus and
    // read-only state are judged on the edit itself.
    if (auto *edit = qobject_cast<QTextEdit *>(w))
        return edit->isReadOnly() ? QStringLiteral("read-only") : replaceText(edit, edit->viewport(), text);
    if (auto *edit = qobject_cast<QPlainTextEdit *>(w))
        return edit->isReadOnly() ? QStringLiteral("read-only") : replaceText(edit, edit->viewport(), text);
    // Every other control must offer a QLineEdit. For those, the field and the clicked surface are
    // the same widget.
    QLineEdit *edit = lineEditOf(w);
    if (!edit)
        return QStringLiteral("not a text box or editable combo box");
    if (edit->isReadOnly())
        return QStringLiteral("read-only");
    return replaceText(edit, edit, text);
}

QString selectInView(QObject *control, const QString &item)
{
    auto *w = qobject_cast<QWidget *>(control);
    if (QString why = usable(w); !why.isEmpty())
        return why;
    // A QComboBox is neither an item view nor a tab widget, so it reaches the final message.
    if (qobject_cast<QAbstractItemView *>(w))
        return mouseOnItem(w, MouseAction::Click, item);
    if (auto *tabs = qobject_cast<QTabWidget *>(w)) {
        const int tab = tabOf(tabs, item);
        if (tab < 0)
            return QStringLiteral("no tab %1").arg(item);
        QTabBar *bar = tabs->tabBar();
        // The tab is pressed at the centre of its caption rectangle on the tab bar.
        return pressLater(bar, bar->tabRect(tab).center(), MouseAction::Click);
    }
    return QStringLiteral("not a list, tree, grid, combo box or tab set");
}

QString tickItem(QObject *control, const QString &item, bool ticked)
{
    auto *w = qobject_cast<QWidget *>(control);
    if (QString why = usable(w); !why.isEmpty())
        return why;
    if (item.isEmpty()) {
        auto *button = qobject_cast<QAbstractButton *>(w);
        if (!button || !button->isCheckable())
            return QStringLiteral("not a check box");
        // A button already in the wanted state queues nothing, and the step succeeds without any
        // input.
        if (button->isChecked() == ticked)
            return QString();
        return pressLater(button, clickPoint(button), MouseAction::Click);
    }
    auto *view = qobject_cast<QAbstractItemView *>(w);
    if (!view)
        return QStringLiteral("has no items to tick");
    QRect rect;
    QModelIndex index;
    if (QString why = itemRect(view, item, &rect, &index); !why.isEmpty())
        return why;
    // Only user-checkable items count. A check state on an item without that flag does not.
    if (!(index.flags() & Qt::ItemIsUserCheckable))
        return QStringLiteral("item %1 has no check box").arg(item);
    // Partially checked counts as not ticked, so asking to tick a partial item clicks it.
    if ((index.data(Qt::CheckStateRole).toInt() == Qt::Checked) == ticked)
        return QString();
    // The box is measured on the full visual rectangle, not the clipped one, so it sits where it
    // is drawn. Its centre must then lie in the visible part; it may not when the view is scrolled
    // sideways.
    const QRect box = checkBoxOfItem(view, index, view->visualRect(index));
    if (!rect.contains(box.center()))
        return QStringLiteral("the box of item %1 is not shown").arg(item);
    return pressLater(view->viewport(), box.center(), MouseAction::Click);
}

QString expandItem(QObject *control, const QString &item, bool expand)
{
    auto *tree = qobject_cast<QTreeView *>(control);
    if (QString why = usable(tree); !why.isEmpty())
        return why;
    QRect rect;
    QModelIndex index;
    if (QString why = itemRect(tree, item, &rect, &index); !why.isEmpty())
        return why;
    // Expansion belongs to the row, so a match found in a later column is moved to column 0.
    const QModelIndex row = index.siblingAtColumn(0);
    if (!tree->model()->hasChildren(row))
        return QStringLiteral("item %1 has nothing to %2").arg(item, expand ? QStringLiteral("expand")
                                                                            : QStringLiteral("collapse"));
    QPointer<QTreeView> guard(tree);
    const QPersistentModelIndex kept(row);
    later(tree, [guard, kept, expand] {
        // The expansion state is set directly, with no pointerReaches check. Expanding an item
        // that is already expanded does nothing and still succeeds.
        if (guard && kept.isValid())
            guard->setExpanded(kept, expand);
    });
    return QString();
}

QString editItem(QObject *control, const QString &item, const QString &text)
{
    auto *view = qobject_cast<QAbstractItemView *>(control);
    if (QString why = usable(view); !why.isEmpty())
        return why;
    QRect rect;
    QModelIndex index;
    if (QString why = itemRect(view, item, &rect, &index); !why.isEmpty())
        return why;
    // Both the item and the view must allow editing. NoEditTriggers alone blocks items that are
    // editable.
    if (!(index.flags() & Qt::ItemIsEditable) || view->editTriggers() == QAbstractItemView::NoEditTriggers)
        return QStringLiteral("item %1 cannot be edited").arg(item);
    QPointer<QAbstractItemView> guard(view);
    const QPersistentModelIndex kept(index);
    later(view, [guard, kept, text] {
        if (!guard || !kept.isValid())
            return;
        guard->setCurrentIndex(kept);
        guard->edit(kept);
        QLineEdit *editor = nullptr;
        // The editor is sought among the viewport's visible QLineEdit children, and the last one
        // found is used. A delegate editor that is not a QLineEdit ends the step without typing.
        for (QLineEdit *e : guard->viewport()->findChildren<QLineEdit *>()) {
            if (e->isVisible())
                editor = e;
        }
        if (!editor)
            return;
        // selectAll followed by insert replaces the whole label. Return is then sent to the
        // editor, as a person's Enter is.
        editor->selectAll();
        editor->insert(text);
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QCoreApplication::sendEvent(editor, &press);
    });
    return QString();
}

QString dropText(QObject *control, const QString &text)
{
    auto *w = qobject_cast<QWidget *>(control);
    if (QString why = usable(w); !why.isEmpty())
        return why;
    // Scroll areas are dropped on at their viewport. The drop is allowed if either the viewport or
    // the widget accepts drops.
    auto *view = qobject_cast<QAbstractScrollArea *>(w);
    QWidget *target = view ? view->viewport() : w;
    if (!target->acceptDrops() && !w->acceptDrops())
        return QStringLiteral("takes no drops");
    QPointer<QWidget> guard(target);
    later(target, [guard, text] {
        if (!guard)
            return;
        // The events are stack objects that only point at the mime data, so it is deleted here on
        // every path once they are sent.
        auto *data = new QMimeData;
        data->setText(text);
        const QPoint point = guard->rect().center();
        QDragEnterEvent enter(point, Qt::CopyAction | Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(guard, &enter);
        // The enter handler may delete the target. An enter that is refused ends the drag with no
        // move and no drop.
        if (!guard || !enter.isAccepted()) {
            delete data;
            return;
        }
        // Whether the move is accepted is not checked: the drop is sent whatever the move handler
        // decided.
        QDragMoveEvent move(point, Qt::CopyAction | Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(guard, &move);
        if (guard) {
            QDropEvent drop(point, Qt::CopyAction | Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(guard, &drop);
        }
        delete data;
    });
    return QString();
}

QString pressKeysOn(QObject *target, const QString &keys)
{
    const QKeySequence sequence = QKeySequence::fromString(keys, QKeySequence::PortableText);
    // Only the first key is checked against Key_unknown, so "Tab, Foo" passes here while "Foo"
    // fails. This happens before the control is checked.
    if (sequence.isEmpty() || sequence[0].key() == Qt::Key_unknown)
        return QStringLiteral("no keys %1").arg(keys);
    auto *w = qobject_cast<QWidget *>(target);
    if (QString why = usable(w); !why.isEmpty())
        return why;
    QWidget *window = w->window();
    if (!windowShown(window))
        return QStringLiteral("window %1 is not shown").arg(window->objectName());
    // Keys aimed at the window itself, or at a control already focused in the active window, need
    // no click.
    const bool clickFirst = w != window && !(w->hasFocus() && window->isActiveWindow());
    if (clickFirst) {
        // A button without focus is refused rather than clicked.
        if (qobject_cast<QAbstractButton *>(w))
            return QStringLiteral("has not the focus (a click would press it)");
        if (QString why = focusByClick(w, w); !why.isEmpty())
            return why;
    }
    QPointer<QWidget> guard(w);
    later(w, [guard, sequence, clickFirst] {
        // clickFirst was decided at scheduling time and is not decided again here.
        if (guard && clickFirst)
            pressAt(guard, guard->rect().center(), MouseAction::Click);
        if (guard)
            pressKeys(guard->window(), sequence);
    });
    return QString();
}

QString closeWindow(QWidget *window)
{
    // Hidden or minimized windows are refused, and so is any widget that is not top-level, such as
    // a form inside an MDI subwindow that findWindow may return.
    if (!windowShown(window) || !window->isWindow())
        return QStringLiteral("window %1 is not shown").arg(window->objectName());
    QPointer<QWidget> guard(window);
    later(window, [guard] {
        if (guard)
            requestClose(guard);
    });
    return QString();
}

} // namespace ui
