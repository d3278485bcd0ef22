#pragma once

#include <dialogs.h>
#include <pickchoice.h>

#include <QComboBox>
#include <QDeadlineTimer>
#include <QStringList>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

// Looks into a window offscreen as a user would see it: its named controls, a picker's entries and the
// messages shown so far.

// A control found by its object name; a missing one fails the test and gives null.
template <typename T = QWidget>
T *findControl(const QWidget *window, const char *name)
{
    T *found = window->findChild<T *>(QLatin1String(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
}

inline QStringList comboItems(const QComboBox *combo)
{
    QStringList items;
    if (!combo)
        return items;
    for (int i = 0; i < combo->count(); ++i)
        items << combo->itemText(i);
    return items;
}

// Chooses an entry as a user does, through the driver's own path: a click on the picker's arrow, then
// on the entry's row in the list that opened.
inline void chooseItem(QComboBox *combo, const QString &item)
{
    ASSERT_NE(combo, nullptr);
    const ui::StepOutcome outcome = ui::pickFromCombo(combo, item);
    ASSERT_NE(outcome.kind, ui::StepOutcome::Failed) << outcome.why.toStdString();
    ASSERT_EQ(outcome.kind, ui::StepOutcome::Poll);
    const QDeadlineTimer deadline(10000);
    ui::StepCheck check = outcome.check();
    while (check.state == ui::StepCheck::Waiting && !deadline.hasExpired()) {
        QTest::qWait(20);
        check = outcome.check();
    }
    ASSERT_EQ(check.state, ui::StepCheck::Holds) << item.toStdString() << ": " << check.why.toStdString();
}

// Texts of the message boxes shown since the record was last cleared (inputs and file dialogs left out).
inline QStringList shownMessages()
{
    QStringList texts;
    for (const ui::ShownDialog &dialog : ui::Dialogs::instance().shown()) {
        if (dialog.kind == ui::ShownDialog::Message)
            texts << dialog.text;
    }
    return texts;
}

// Dialogs answered from the script queues, with nothing queued and nothing recorded yet.
inline void startScriptedDialogs()
{
    ui::Dialogs &dialogs = ui::Dialogs::instance();
    dialogs.setScripted(true);
    dialogs.clearQueues();
    dialogs.shown().clear();
}
