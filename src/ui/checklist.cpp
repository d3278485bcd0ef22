#include "checklist.h"

namespace ui {

namespace {

Qt::CheckState markFor(bool ticked)
{
    return ticked ? Qt::Checked : Qt::Unchecked;
}

} // namespace

CheckList::CheckList(QWidget *parent) : QListWidget(parent)
{
    connect(this, &QListWidget::itemChanged, this, [this](QListWidgetItem *item) {
        if (m_silent == 0)
            emit tickChanged(row(item), item->checkState() == Qt::Checked);
    });
}

QListWidgetItem *CheckList::newEntry(const QString &text, bool ticked) const
{
    auto *item = new QListWidgetItem(text);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    item->setCheckState(markFor(ticked));
    return item;
}

void CheckList::addEntry(const QString &text, bool ticked)
{
    insertEntry(count(), text, ticked);
}

void CheckList::insertEntry(int row, const QString &text, bool ticked)
{
    ++m_silent;
    insertItem(row, newEntry(text, ticked));
    --m_silent;
}

QStringList CheckList::entries() const
{
    QStringList texts;
    for (int r = 0; r < count(); ++r)
        texts << item(r)->text();
    return texts;
}

QStringList CheckList::tickedEntries() const
{
    QStringList texts;
    for (int r = 0; r < count(); ++r) {
        if (isTicked(r))
            texts << item(r)->text();
    }
    return texts;
}

bool CheckList::isTicked(int row) const
{
    const QListWidgetItem *entry = item(row);
    return entry && entry->checkState() == Qt::Checked;
}

void CheckList::setTicked(int row, bool ticked)
{
    QListWidgetItem *entry = item(row);
    if (!entry)
        return;
    ++m_silent;
    entry->setCheckState(markFor(ticked));
    --m_silent;
}

} // namespace ui
