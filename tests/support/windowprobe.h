#pragma once

#include <dialogs.h>

#include <QComboBox>
#include <QStringList>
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

// Chooses an entry as a user does: the list's activation, not the typed text.
inline void chooseItem(QComboBox *combo, const QString &item)
{
    ASSERT_NE(combo, nullptr);
    const int index = combo->findText(item, Qt::MatchExactly);
    ASSERT_GE(index, 0) << item.toStdString();
    combo->setCurrentIndex(index);
    emit combo->activated(index);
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
