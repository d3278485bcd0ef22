#pragma once

#include <QList>
#include <QStyledItemDelegate>

class QAbstractItemView;

namespace ui {

// Draws an item whose text joins parts with Tab as columns: part i starts at columnStarts[i] pixels from
// the item's left edge, each part cut to its column. The item's text stays as it is for the program.
class TabColumnsDelegate : public QStyledItemDelegate
{
public:
    TabColumnsDelegate(QList<int> columnStarts, QObject *parent);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    QList<int> m_columnStarts;
};

// Sets the delegate on view, columns at the given twips from the view's left edge.
void showTabColumns(QAbstractItemView *view, const QList<int> &columnTwips);

} // namespace ui
