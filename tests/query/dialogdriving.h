#pragma once

#include <personinput.h>
#include <widgetactions.h>

#include <QCoreApplication>
#include <QEvent>
#include <QTest>

#include <gtest/gtest.h>

// Drives a dialog as a user does, through the automation driver's own mouse actions: each is checked
// at once and made on the next event loop turn, which these helpers let run.

inline void settle()
{
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

inline void mouse(QObject *control, ui::MouseAction action, const QString &item = QString())
{
    ASSERT_NE(control, nullptr);
    const QString why = ui::mouseOn(control, action, item);
    ASSERT_TRUE(why.isEmpty()) << item.toStdString() << ": " << why.toStdString();
    settle();
}

inline void clickOn(QObject *control, const QString &item = QString())
{
    mouse(control, ui::MouseAction::Click, item);
}

inline void doubleClickOn(QObject *control, const QString &item)
{
    mouse(control, ui::MouseAction::DoubleClick, item);
}
