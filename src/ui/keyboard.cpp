#include "keyboard.h"

#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QGroupBox>
#include <QKeySequence>
#include <QShortcut>
#include <QWidget>

#include <algorithm>

namespace ui {

namespace {

// Tops this close together read as one row.
constexpr int RowTolerance = 8;

// Widgets that hold other controls; anything else with children is a composite whose parts are its own.
bool isContainer(const QWidget *w)
{
    if (qobject_cast<const QAbstractScrollArea *>(w) || qobject_cast<const QComboBox *>(w) ||
        qobject_cast<const QAbstractSpinBox *>(w))
        return false;
    return qobject_cast<const QGroupBox *>(w) || w->metaObject() == &QWidget::staticMetaObject ||
           w->metaObject() == &QFrame::staticMetaObject;
}

// True when every widget between w and the window is a container: w is a control of the window.
bool isControlOf(const QWidget *w, const QWidget *window)
{
    if (w->isWindow())
        return false;
    for (const QWidget *p = w->parentWidget(); p && p != window; p = p->parentWidget()) {
        if (p->isWindow() || !isContainer(p))
            return false;
    }
    return true;
}

struct Placed {
    QWidget *widget;
    QPoint topLeft;
};

} // namespace

void orderTabsByLayout(QWidget *window)
{
    QList<Placed> controls;
    for (QWidget *w : window->findChildren<QWidget *>()) {
        if ((w->focusPolicy() & Qt::TabFocus) && isControlOf(w, window))
            controls.append({w, w->mapTo(window, QPoint(0, 0))});
    }
    std::stable_sort(controls.begin(), controls.end(),
                     [](const Placed &a, const Placed &b) { return a.topLeft.y() < b.topLeft.y(); });
    // Rows start at the highest control not yet placed; each row then reads from left to right.
    for (qsizetype start = 0; start < controls.size();) {
        qsizetype end = start + 1;
        while (end < controls.size() && controls[end].topLeft.y() - controls[start].topLeft.y() <= RowTolerance)
            ++end;
        std::stable_sort(controls.begin() + start, controls.begin() + end,
                         [](const Placed &a, const Placed &b) { return a.topLeft.x() < b.topLeft.x(); });
        start = end;
    }
    for (qsizetype i = 1; i < controls.size(); ++i)
        QWidget::setTabOrder(controls[i - 1].widget, controls[i].widget);
}

void closeOnEscape(QWidget *window)
{
    auto *shortcut = new QShortcut(QKeySequence(Qt::Key_Escape), window);
    shortcut->setContext(Qt::WindowShortcut);
    QObject::connect(shortcut, &QShortcut::activated, window, &QWidget::close);
}

} // namespace ui
