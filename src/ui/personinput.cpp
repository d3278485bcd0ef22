#include "personinput.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeySequence>
#include <QPointer>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest> // declares the window system's synchronous entry points for input
#include <QWidget>
#include <QWindow>

namespace ui {

namespace {

QString describe(const QWidget *w)
{
    return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
}

// A click on a window makes it the active one, as the window manager does; popups never take that.
void activateAsWindowManager(QWidget *window)
{
    if (window->windowType() == Qt::Popup || window->isActiveWindow())
        return;
    QApplication::setActiveWindow(window);
}

// Where keys go: an open popup takes them all, else the window.
QWindow *keyWindow(QWidget *window)
{
    if (QWidget *popup = QApplication::activePopupWidget())
        return popup->windowHandle();
    return window->windowHandle();
}

Qt::Key keyOfCharacter(QChar c)
{
    if (c == QLatin1Char('\n'))
        return Qt::Key_Return;
    if (c.unicode() >= 0x20 && c.unicode() < 0x7f)
        return Qt::Key(c.toUpper().unicode()); // printable ASCII keys carry their character's code
    return Qt::Key_unknown;
}

// The text a key combination types: its character without Ctrl, Alt or Meta, else none.
QString keyText(QKeyCombination combination)
{
    if (combination.keyboardModifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return QString();
    struct Named {
        Qt::Key key;
        const char *text;
    };
    static const Named named[] = {{Qt::Key_Return, "\r"}, {Qt::Key_Enter, "\r"}, {Qt::Key_Tab, "\t"},
                                  {Qt::Key_Backspace, "\b"}, {Qt::Key_Escape, "\x1b"}, {Qt::Key_Space, " "}};
    for (const Named &n : named) {
        if (n.key == combination.key())
            return QLatin1String(n.text);
    }
    const int key = combination.key();
    if (key > 0x20 && key < 0x7f) {
        const QChar c(key);
        return combination.keyboardModifiers() & Qt::ShiftModifier ? QString(c) : QString(c.toLower());
    }
    return QString();
}

void pressKey(QWindow *window, Qt::Key key, Qt::KeyboardModifiers modifiers, const QString &text)
{
    QPointer<QWindow> guard(window);
    if (guard)
        qt_handleKeyEvent(guard, QEvent::KeyPress, key, modifiers, text);
    if (guard)
        qt_handleKeyEvent(guard, QEvent::KeyRelease, key, modifiers, text);
}

} // namespace

QString pointerReaches(const QWidget *target, QPoint point)
{
    const QWidget *window = target->window();
    if (!target->isVisible() || !window->windowHandle())
        return QStringLiteral("not shown");
    if (const QWidget *modal = QApplication::activeModalWidget(); modal && modal != window)
        return QStringLiteral("window %1 is open over it").arg(describe(modal));
    if (const QWidget *popup = QApplication::activePopupWidget(); popup && popup != window)
        return QStringLiteral("a popup (%1) is open over it").arg(describe(popup));
    const QPoint inWindow = target->mapTo(window, point);
    if (!target->rect().contains(point) || !window->rect().contains(inWindow))
        return QStringLiteral("outside its window");
    const QWidget *under = window->childAt(inWindow);
    if (!under)
        under = window;
    if (under != target && !target->isAncestorOf(under))
        return QStringLiteral("%1 lies over it").arg(describe(under));
    return QString();
}

void pressAt(QWidget *target, QPoint point, MouseAction action)
{
    QWidget *window = target->window();
    activateAsWindowManager(window);
    QPointer<QWindow> handle = window->windowHandle();
    if (!handle)
        return;
    // Delivered at once, each in turn, with no event processing between: a handler that opens a nested
    // event loop is the only way other work runs in the middle, as under a real hand.
    const QPointF global = target->mapToGlobal(QPointF(point));
    const QPointF local = handle->mapFromGlobal(global);
    const Qt::MouseButton button = action == MouseAction::RightClick ? Qt::RightButton : Qt::LeftButton;
    const int clicks = action == MouseAction::DoubleClick ? 2 : 1;
    static int timestamp = 0;
    timestamp += 1000; // far from the last click, so two steps never make a double click
    for (int i = 0; i < clicks && handle; ++i) {
        qt_handleMouseEvent(handle, local, global, button, button, QEvent::MouseButtonPress, Qt::NoModifier,
                            ++timestamp);
        if (handle)
            qt_handleMouseEvent(handle, local, global, Qt::NoButton, button, QEvent::MouseButtonRelease,
                                Qt::NoModifier, ++timestamp);
    }
}

QPoint clickPoint(const QWidget *target)
{
    // A check box or option button reacts within its box and caption only, so aim at the box.
    const bool isCheck = qobject_cast<const QCheckBox *>(target) != nullptr;
    const bool isOption = qobject_cast<const QRadioButton *>(target) != nullptr;
    if (isCheck || isOption) {
        QStyleOptionButton option;
        option.initFrom(target);
        const QRect box = target->style()->subElementRect(
            isCheck ? QStyle::SE_CheckBoxIndicator : QStyle::SE_RadioButtonIndicator, &option, target);
        if (box.isValid() && target->rect().contains(box.center()))
            return box.center();
    }
    return target->rect().center();
}

void pressKeys(QWidget *window, const QKeySequence &keys)
{
    QPointer<QWidget> guard(window);
    for (int i = 0; i < keys.count() && guard; ++i) {
        const QKeyCombination combination = keys[i];
        if (combination == QKeyCombination(Qt::AltModifier, Qt::Key_F4)) {
            requestClose(window);
            continue;
        }
        activateAsWindowManager(window);
        pressKey(keyWindow(window), combination.key(), combination.keyboardModifiers(),
                 keyText(combination));
    }
}

void typeText(QWidget *window, const QString &text)
{
    QPointer<QWidget> guard(window);
    activateAsWindowManager(window);
    for (qsizetype i = 0; i < text.size() && guard; ++i) {
        const qsizetype width = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QString typed = text[i] == QLatin1Char('\n') ? QStringLiteral("\r") : text.mid(i, width);
        pressKey(keyWindow(window), keyOfCharacter(text[i]), Qt::NoModifier, typed);
        i += width - 1;
    }
}

bool requestClose(QWidget *window)
{
    QWindow *handle = window->windowHandle();
    if (!handle)
        return false;
    QPointer<QWidget> guard(window);
    handle->close();
    return !guard || !guard->isVisible();
}

void dismissPopups()
{
    // Each close may open nothing new; the count only guards against a popup that refuses to go.
    for (int i = 0; i < 8; ++i) {
        QWidget *popup = QApplication::activePopupWidget();
        if (!popup)
            return;
        popup->close();
    }
}

} // namespace ui
