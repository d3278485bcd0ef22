/*
 * Picks an item from a combo box by clicking as a person does. pickFromCombo checks that the item
 * exists and the arrow can be reached, queues a click on the arrow, and returns a polling check
 * that shares a Pick. While opening, each poll calls chooseRow, which waits for the list's popup
 * to stay open past the double-click time. It then queues a click on the item's row and moves to
 * Choosing, after which polls wait until the popup closes.
 */
#include "pickchoice.h"

#include "personinput.h"
#include "widgetitems.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QPointer>
#include <QStyle>
#include <QStyleOptionComboBox>

#include <memory>

namespace ui {

namespace {

// A little past the double-click time, so the opening click's release is surely behind.
constexpr int SettleMs = 60;

QPoint arrowPoint(const QComboBox *combo)
{
    QStyleOptionComboBox option;
    option.initFrom(combo);
    option.editable = combo->isEditable();
    option.frame = combo->hasFrame();
    option.subControls = QStyle::SC_All;
    const QRect arrow =
        combo->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxArrow, combo);
    // Falls back to the centre when the style gives no arrow rectangle inside the combo.
    return arrow.isValid() && combo->rect().contains(arrow.center()) ? arrow.center()
                                                                    : combo->rect().center();
}

struct Pick {
    enum Phase { Opening, Choosing };
    QPointer<QComboBox> combo;
    QString item;
    Phase phase = Opening;
    QElapsedTimer open;
};

// Clicks the entry's row once the list has been open long enough.
StepCheck chooseRow(Pick &pick)
{
    QComboBox *combo = pick.combo;
    QAbstractItemView *view = combo->view();
    if (!view->window()->isVisible())
        return {StepCheck::Waiting, QStringLiteral("its list did not open")};
    if (!pick.open.isValid())
        pick.open.start();
    // Keeps the opening click from pairing with the row click into a double click; with a 400 ms
    // interval, the row is clicked no earlier than 460 ms after the list was first seen open.
    if (pick.open.elapsed() < QApplication::doubleClickInterval() + SettleMs)
        return {StepCheck::Waiting, QStringLiteral("its list is opening")};
    QString why;
    const QModelIndex found = findItem(combo, pick.item, &why);
    if (!found.isValid())
        return failClosing(QStringLiteral("no item %1 in its list").arg(pick.item));
    // The row is aimed through the column the combo shows, whatever column found points at.
    const QModelIndex index = found.siblingAtColumn(combo->modelColumn());
    view->scrollTo(index);
    // The row is clipped to the viewport after scrolling, so only its visible part is aimed at.
    const QRect row = view->visualRect(index).intersected(view->viewport()->rect());
    if (row.isEmpty())
        return failClosing(QStringLiteral("item %1 is not shown in its list").arg(pick.item));
    QWidget *viewport = view->viewport();
    if (QString blocked = pointerReaches(viewport, row.center()); !blocked.isEmpty())
        return failClosing(QStringLiteral("its list: %1").arg(blocked));
    QPointer<QWidget> guard(viewport);
    const QPoint point = row.center();
    later(viewport, [guard, point] {
        if (guard)
            pressAt(guard, point, MouseAction::Click);
    });
    // From now on, polls only wait for the list to close.
    pick.phase = Pick::Choosing;
    return {StepCheck::Waiting, QStringLiteral("choosing %1").arg(pick.item)};
}

} // namespace

StepOutcome pickFromCombo(QComboBox *combo, const QString &item)
{
    QString why;
    if (!findItem(combo, item, &why).isValid())
        return StepOutcome::failed(why);
    const QPoint arrow = arrowPoint(combo);
    if (QString blocked = pointerReaches(combo, arrow); !blocked.isEmpty())
        return StepOutcome::failed(blocked);
    auto pick = std::make_shared<Pick>();
    pick->combo = combo;
    pick->item = item;
    later(combo, [guard = pick->combo, arrow] {
        if (guard)
            pressAt(guard, arrow, MouseAction::Click);
    });
    StepOutcome outcome;
    outcome.kind = StepOutcome::Poll;
    outcome.check = [pick]() -> StepCheck {
        if (!pick->combo)
            return {StepCheck::Fails, QStringLiteral("the combo box is gone")};
        if (pick->phase == Pick::Opening)
            return chooseRow(*pick);
        // The list closing after the row click counts as the pick having taken place.
        if (pick->combo->view()->window()->isVisible())
            return {StepCheck::Waiting, QStringLiteral("its list stays open")};
        return {StepCheck::Holds, QString()};
    };
    return outcome;
}

} // namespace ui
