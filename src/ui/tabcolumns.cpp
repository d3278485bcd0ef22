/*
 * Draws tab-separated item text as columns. showTabColumns converts the column starts from twips
 * to pixels and installs a TabColumnsDelegate. Its paint draws the styled background with the text
 * removed, then draws each part left-aligned from its own start, elided to fit before the next
 * column.
 */
#include "tabcolumns.h"

#include "twips.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QPainter>

namespace ui {

TabColumnsDelegate::TabColumnsDelegate(QList<int> columnStarts, QObject *parent)
    : QStyledItemDelegate(parent)
    , m_columnStarts(std::move(columnStarts))
{
}

void TabColumnsDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                               const QModelIndex &index) const
{
    QStyleOptionViewItem background = option;
    initStyleOption(&background, index);
    const QStringList parts = background.text.split(QLatin1Char('\t'));
    // The text is cleared so the style draws the selection, focus and icon without the raw tabbed
    // string.
    background.text.clear();
    const QStyle *style = background.widget ? background.widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &background, painter, background.widget);

    const QRect text = style->subElementRect(QStyle::SE_ItemViewItemText, &background, background.widget);
    const QPalette::ColorRole role =
        option.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text;
    painter->save();
    painter->setPen(option.palette.color(role));
    painter->setFont(option.font);
    for (int i = 0; i < parts.size(); ++i) {
        // A part with no start of its own begins at the row's left edge.
        const int left = option.rect.left() + (i < m_columnStarts.size() ? m_columnStarts[i] : 0);
        // A column ends 4 pixels before the next start; the last part runs to the row's right
        // edge. With starts 0 and 100 and a row at x 10, part 0 ends at 106.
        const int right = i + 1 < m_columnStarts.size() && i + 1 < parts.size()
                              ? option.rect.left() + m_columnStarts[i + 1] - 4
                              : option.rect.right();
        // No part starts left of the style's text area, so the first one clears any icon or
        // indent.
        const QRect cell(QPoint(std::max(left, text.left()), text.top()), QPoint(right, text.bottom()));
        const QString shown = option.fontMetrics.elidedText(parts[i], Qt::ElideRight, cell.width());
        painter->drawText(cell, Qt::AlignLeft | Qt::AlignVCenter, shown);
    }
    painter->restore();
}

void showTabColumns(QAbstractItemView *view, const QList<int> &columnTwips)
{
    QList<int> starts;
    for (int twips : columnTwips)
        starts << twipsToPixels(twips);
    // The view becomes the delegate's parent and deletes it along with itself.
    view->setItemDelegate(new TabColumnsDelegate(starts, view));
}

} // namespace ui
