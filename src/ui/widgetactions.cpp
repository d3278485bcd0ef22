#include "widgetactions.h"

#include "widgetitems.h"
#include "widgetproperties.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTabWidget>
#include <QTextEdit>

namespace ui {

namespace {

// Runs f on the next event loop turn, unless target is gone by then.
template <typename F>
void later(QObject *target, F f)
{
    QMetaObject::invokeMethod(target, std::move(f), Qt::QueuedConnection);
}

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

void postMouse(QWidget *target, QEvent::Type type, QPoint pos, Qt::MouseButton button)
{
    const Qt::MouseButtons held =
        type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    QCoreApplication::postEvent(target, new QMouseEvent(type, QPointF(pos), QPointF(target->mapToGlobal(pos)),
                                                        button, held, Qt::NoModifier));
}

void postMouseAction(QWidget *target, QPoint pos, MouseAction action)
{
    const Qt::MouseButton button = action == MouseAction::RightClick ? Qt::RightButton : Qt::LeftButton;
    postMouse(target, QEvent::MouseButtonPress, pos, button);
    postMouse(target, QEvent::MouseButtonRelease, pos, button);
    if (action == MouseAction::DoubleClick) {
        postMouse(target, QEvent::MouseButtonDblClick, pos, button);
        postMouse(target, QEvent::MouseButtonRelease, pos, button);
    }
    if (action == MouseAction::RightClick)
        QCoreApplication::postEvent(
            target, new QContextMenuEvent(QContextMenuEvent::Mouse, pos, target->mapToGlobal(pos)));
}

// A mouse press or typing focuses the control first, as it would for a user, so focus handlers run.
void focusAsUser(QWidget *w)
{
    if (!(w->focusPolicy() & Qt::ClickFocus) || w->hasFocus())
        return;
    w->window()->activateWindow();
    w->setFocus(Qt::MouseFocusReason);
}

// Brings the item into view and returns its centre in the view's viewport.
QString itemPoint(QAbstractItemView *view, const QString &item, QPoint *pos)
{
    QString why;
    const QModelIndex index = findItem(view, item, &why);
    if (!index.isValid())
        return why;
    view->scrollTo(index);
    const QRect rect = view->visualRect(index);
    if (rect.isEmpty() || !view->viewport()->rect().intersects(rect))
        return QStringLiteral("item %1 is not shown").arg(item);
    *pos = rect.intersected(view->viewport()->rect()).center();
    return QString();
}

QString mouseOnItem(QObject *control, MouseAction action, const QString &item)
{
    auto *view = qobject_cast<QAbstractItemView *>(control);
    if (!view)
        return QStringLiteral("has no items to click");
    QPoint pos;
    const QString why = itemPoint(view, item, &pos);
    if (!why.isEmpty())
        return why;
    postMouseAction(view->viewport(), pos, action);
    return QString();
}

// The widget typing goes to: a line edit, an editable combo's edit field, a spin box's field.
QLineEdit *lineEditOf(QObject *control)
{
    if (auto *edit = qobject_cast<QLineEdit *>(control))
        return edit;
    if (auto *combo = qobject_cast<QComboBox *>(control))
        return combo->isEditable() ? combo->lineEdit() : nullptr;
    if (auto *w = qobject_cast<QWidget *>(control))
        return w->findChild<QLineEdit *>(QString(), Qt::FindDirectChildrenOnly);
    return nullptr;
}

void sendKey(QWidget *target, int key, const QString &text)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(target, &release);
}

// Clears the field and types text a character at a time.
void typeKeys(QLineEdit *edit, const QString &text)
{
    edit->selectAll();
    if (edit->hasSelectedText())
        sendKey(edit, Qt::Key_Backspace, QString());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const qsizetype width = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        sendKey(edit, Qt::Key_unknown, text.mid(i, width));
        i += width - 1;
    }
}

// Replaces the whole text of a multi-line box, as selecting all and typing would.
template <typename Edit>
QString replaceDocumentText(Edit *edit, const QString &text)
{
    if (edit->isReadOnly())
        return QStringLiteral("read-only");
    later(edit, [edit, text] {
        focusAsUser(edit);
        edit->selectAll();
        edit->insertPlainText(text);
    });
    return QString();
}

QString captionWithoutMarks(QString caption)
{
    const qsizetype tab = caption.indexOf(QLatin1Char('\t')); // the shortcut shown after a tab
    if (tab >= 0)
        caption.truncate(tab);
    return shownCaption(caption);
}

QAction *actionByCaption(const QList<QAction *> &actions, const QString &caption)
{
    const QString wanted = captionWithoutMarks(caption);
    for (QAction *a : actions) {
        if (!a->isSeparator() && captionWithoutMarks(a->text()) == wanted)
            return a;
    }
    return nullptr;
}

} // namespace

QString mouseOn(QObject *control, MouseAction action, const QString &item)
{
    auto *w = qobject_cast<QWidget *>(control);
    if (QString why = usable(w); !why.isEmpty())
        return why;
    if (!item.isEmpty())
        return mouseOnItem(control, action, item);
    if (auto *button = qobject_cast<QAbstractButton *>(w); button && action == MouseAction::Click) {
        // A button's click whatever its shape: the press point of a check box may miss its label.
        later(button, [button] {
            focusAsUser(button);
            button->click();
        });
        return QString();
    }
    auto *view = qobject_cast<QAbstractItemView *>(w);
    QWidget *target = view ? view->viewport() : w;
    later(w, [w] { focusAsUser(w); });
    postMouseAction(target, target->rect().center(), action);
    return QString();
}

QString typeInto(QObject *control, const QString &text)
{
    auto *w = qobject_cast<QWidget *>(control);
    if (QString why = usable(w); !why.isEmpty())
        return why;
    if (auto *edit = qobject_cast<QTextEdit *>(w))
        return replaceDocumentText(edit, text);
    if (auto *edit = qobject_cast<QPlainTextEdit *>(w))
        return replaceDocumentText(edit, text);
    QLineEdit *edit = lineEditOf(w);
    if (!edit)
        return QStringLiteral("not a text box or editable combo box");
    if (edit->isReadOnly())
        return QStringLiteral("read-only");
    later(edit, [w, edit, text] {
        focusAsUser(w);
        typeKeys(edit, text);
    });
    return QString();
}

QString selectItem(QObject *control, const QString &item)
{
    auto *w = qobject_cast<QWidget *>(control);
    if (QString why = usable(w); !why.isEmpty())
        return why;
    if (auto *combo = qobject_cast<QComboBox *>(w)) {
        QString why;
        const QModelIndex index = findItem(combo, item, &why);
        if (!index.isValid())
            return why;
        const int row = index.row();
        later(combo, [combo, row] {
            focusAsUser(combo);
            combo->setCurrentIndex(row);
            emit combo->activated(row);
            emit combo->textActivated(combo->itemText(row));
        });
        return QString();
    }
    if (qobject_cast<QAbstractItemView *>(w))
        return mouseOnItem(w, MouseAction::Click, item);
    if (auto *tabs = qobject_cast<QTabWidget *>(w)) {
        bool numbered = false;
        int tab = item.startsWith(QLatin1Char('#')) ? item.mid(1).toInt(&numbered) : -1;
        for (int i = 0; !numbered && i < tabs->count(); ++i) {
            if (captionWithoutMarks(tabs->tabText(i)) == item)
                tab = i;
        }
        if (tab < 0 || tab >= tabs->count())
            return QStringLiteral("no tab %1").arg(item);
        later(tabs, [tabs, tab] { tabs->setCurrentIndex(tab); });
        return QString();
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
        if (button->isChecked() != ticked)
            later(button, [button] { button->click(); });
        return QString();
    }
    QString why;
    const QModelIndex index = findItem(w, item, &why);
    if (!index.isValid())
        return why;
    if (!(index.flags() & Qt::ItemIsUserCheckable))
        return QStringLiteral("item %1 has no check box").arg(item);
    auto *model = const_cast<QAbstractItemModel *>(index.model());
    const QPersistentModelIndex kept(index);
    later(w, [model, kept, ticked] {
        if (kept.isValid())
            model->setData(kept, ticked ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole);
    });
    return QString();
}

QString triggerMenu(QWidget *window, const QString &captions)
{
    const QStringList path = captions.split(QLatin1Char('>'));
    QList<QAction *> actions;
    if (auto *bar = window->findChild<QMenuBar *>())
        actions = bar->actions();
    // A popup menu that is open (the program's own context menu) offers its entries too.
    auto *popup = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    if (popup && !actionByCaption(actions, path.first()))
        actions = popup->actions();
    QMenu *menu = popup && actions == popup->actions() ? popup : nullptr;
    QAction *action = nullptr;
    for (qsizetype k = 0; k < path.size(); ++k) {
        action = actionByCaption(actions, path[k]);
        if (!action)
            return QStringLiteral("no menu entry %1").arg(path.mid(0, k + 1).join(QLatin1Char('>')));
        if (!action->isVisible())
            return QStringLiteral("menu entry %1 is hidden").arg(path.mid(0, k + 1).join(QLatin1Char('>')));
        if (!action->isEnabled())
            return QStringLiteral("menu entry %1 is disabled").arg(path.mid(0, k + 1).join(QLatin1Char('>')));
        if (k + 1 < path.size()) {
            menu = action->menu();
            if (!menu)
                return QStringLiteral("menu entry %1 has no entries")
                    .arg(path.mid(0, k + 1).join(QLatin1Char('>')));
            emit menu->aboutToShow(); // handlers set their entries up as the menu opens
            actions = menu->actions();
        }
    }
    if (action->menu())
        return QStringLiteral("menu entry %1 opens a menu").arg(captions);
    if (menu && menu->isVisible()) {
        // Chosen in the open menu, so that its exec() returns the entry.
        QPointer<QMenu> open(menu);
        QPointer<QAction> chosen(action);
        later(menu, [open, chosen] {
            if (!open || !chosen)
                return;
            open->setActiveAction(chosen);
            QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
            QCoreApplication::sendEvent(open, &enter);
        });
        return QString();
    }
    later(action, [action] { action->trigger(); });
    return QString();
}

} // namespace ui
