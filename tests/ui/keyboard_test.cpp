// Keyboard: Tab walks a window's controls in reading order whatever order they were made in, leaves
// grids and text areas, and Escape closes a window that asks for it.
#include "controldesign.h"
#include "keyboard.h"
#include "twips.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using ui::ControlKind;

// Made in a scrambled order. Reading order: the top row (txtLeft sits 2 px lower than its neighbours),
// then the row of the two boxes in the frame and the grid, then the bottom row.
const ui::ControlDesign Design[] = {
    {"cmdLast", ControlKind::Button, nullptr, "Last", 3000, 2700, 1200, 375},
    {"grdList", ControlKind::Grid, nullptr, "", 3000, 1000, 1500, 1500},
    {"Frame1", ControlKind::Frame, nullptr, "Options", 120, 700, 2700, 1000},
    {"chkB", ControlKind::Check, "Frame1", "B", 1000, 300, 800, 255},
    {"chkA", ControlKind::Check, "Frame1", "A", 120, 300, 800, 255},
    {"txtNotes", ControlKind::TextArea, nullptr, "", 120, 2700, 2700, 600},
    {"cmdRight", ControlKind::Button, nullptr, "Right", 3000, 120, 1200, 375},
    {"cboMiddle", ControlKind::Picker, nullptr, "", 1500, 120, 1200, 315},
    {"txtLeft", ControlKind::TextBox, nullptr, "", 120, 150, 1200, 285},
};

// The design control that has the focus (an editable combo's edit field counts as the combo).
QString focusedControl()
{
    for (QWidget *w = QApplication::focusWidget(); w; w = w->parentWidget()) {
        if (!w->objectName().isEmpty() && !w->objectName().startsWith(QLatin1String("qt_")))
            return w->objectName();
    }
    return QString();
}

TEST(Keyboard, TabWalksTheControlsInReadingOrderAndLeavesGridsAndTextAreas)
{
    QWidget window;
    window.resize(ui::twipsSize(4800, 3600));
    ui::buildControls(&window, Design);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    ui::control<QLineEdit>(&window, "txtLeft")->setFocus();

    QStringList visited{focusedControl()};
    for (int i = 0; i < 8; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited << focusedControl();
    }
    EXPECT_EQ(visited, (QStringList{"txtLeft", "cboMiddle", "cmdRight", "chkA", "chkB", "grdList", "txtNotes",
                                    "cmdLast", "txtLeft"}));
}

TEST(Keyboard, EscapeClosesTheWindow)
{
    auto *window = new QWidget;
    window->setAttribute(Qt::WA_DeleteOnClose);
    auto *edit = new QLineEdit(window);
    ui::closeOnEscape(window);
    window->show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    edit->setFocus();
    QPointer<QWidget> alive(window);
    QTest::keyClick(edit, Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(alive.isNull());
}

} // namespace
