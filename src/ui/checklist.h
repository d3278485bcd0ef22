#pragma once

#include <QListWidget>

namespace ui {

// A list whose entries carry check marks. tickChanged reports a mark the user changed (a click on the box,
// the space key, a script's tick); marks and entries the program sets are silent, so a handler that
// re-ticks many entries decides itself when to act.
class CheckList : public QListWidget
{
    Q_OBJECT
public:
    explicit CheckList(QWidget *parent = nullptr);

    void addEntry(const QString &text, bool ticked = false);
    void insertEntry(int row, const QString &text, bool ticked = false);
    QStringList entries() const;
    QStringList tickedEntries() const;
    bool isTicked(int row) const;
    void setTicked(int row, bool ticked);

signals:
    void tickChanged(int row, bool ticked);

private:
    QListWidgetItem *newEntry(const QString &text, bool ticked) const;

    int m_silent = 0; // above 0 while the program itself changes marks
};

} // namespace ui
