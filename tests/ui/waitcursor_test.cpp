// The busy pointer is a state held at one level of the override cursor, not a stack.
#include "waitcursor.h"

#include <QCursor>
#include <QGuiApplication>

#include <gtest/gtest.h>

namespace {

bool busyShown()
{
    const QCursor *cursor = QGuiApplication::overrideCursor();
    return cursor && cursor->shape() == Qt::WaitCursor;
}

} // namespace

TEST(WaitCursor, SetTwiceResetOnce)
{
    ui::setBusyPointer();
    ui::setBusyPointer();
    EXPECT_TRUE(busyShown());
    EXPECT_TRUE(ui::busyPointerShown());
    ui::setDefaultPointer();
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    ui::setDefaultPointer();
    EXPECT_FALSE(ui::busyPointerShown());
}

TEST(WaitCursor, ScopePutsBackWhatWasShown)
{
    {
        ui::WaitCursor wait;
        EXPECT_TRUE(busyShown());
        ui::setDefaultPointer(); // a handler resets it half-way
    }
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);

    ui::setBusyPointer();
    {
        ui::WaitCursor wait;
        ui::setDefaultPointer();
    }
    EXPECT_TRUE(busyShown()) << "it was busy before the scope";
    ui::setDefaultPointer();
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}
