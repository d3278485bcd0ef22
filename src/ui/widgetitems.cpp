/*
 * Finds and lists the items of combo boxes and item views by walking their models from the shown
 * root. eachRow does all the walking: it visits column-0 indexes depth first and stops at the
 * first visitor that returns true. findItem uses it to match a row number or a text, and the
 * listing functions pass visitors that never stop. For combos the root and shown column come from
 * the combo; item views start from their root index and read column 0.
 */
#include "widgetitems.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QTreeView>

#include <functional>

namespace ui {

namespace {

int shownColumn(const QObject *control)
{
    // A combo box shows one model column. Every other control is read at column 0.
    if (auto *combo = qobject_cast<const QComboBox *>(control))
        return combo->modelColumn();
    return 0;
}

QModelIndex rootOf(const QObject *control)
{
    // Walks start at the root index, so rows above a view's root are never visited or counted.
    if (auto *combo = qobject_cast<const QComboBox *>(control))
        return combo->rootModelIndex();
    if (auto *view = qobject_cast<const QAbstractItemView *>(control))
        return view->rootIndex();
    return QModelIndex();
}

// Calls visit(row index in column 0) for every row below root, depth first, until it returns true.
bool eachRow(const QAbstractItemModel *model, const QModelIndex &root,
             const std::function<bool(const QModelIndex &)> &visit)
{
    // Children are walked right after their parent, collapsed branches included. For a tree A(A1,
    // A2), B the order is A, A1, A2, B.
    for (int r = 0; r < model->rowCount(root); ++r) {
        const QModelIndex row = model->index(r, 0, root);
        if (visit(row))
            return true;
        if (model->hasChildren(row) && eachRow(model, row, visit))
            return true;
    }
    return false;
}

} // namespace

QAbstractItemModel *itemModelOf(const QObject *control)
{
    if (auto *combo = qobject_cast<const QComboBox *>(control))
        return combo->model();
    if (auto *view = qobject_cast<const QAbstractItemView *>(control))
        return view->model();
    return nullptr;
}

QModelIndex findItem(const QObject *control, const QString &item, QString *why)
{
    const QAbstractItemModel *model = itemModelOf(control);
    if (!model) {
        *why = QStringLiteral("not a list, tree, grid or combo box");
        return QModelIndex();
    }
    const int column = shownColumn(control);
    QModelIndex found;
    bool numbered = false;
    // '#N' uses a 64-bit count. If the part after '#' is not a number, the whole item is matched
    // as text, so '#a' looks for a cell reading '#a'. '#-1' never matches, because counting starts
    // at 0.
    const qint64 wanted = item.startsWith(QLatin1Char('#')) ? item.mid(1).toLongLong(&numbered) : -1;
    if (numbered) {
        qint64 seen = 0;
        eachRow(model, rootOf(control), [&](const QModelIndex &row) {
            // seen counts every visited row, nested ones included, so '#2' in the tree above names
            // A2.
            if (seen++ != wanted)
                return false;
            // A numbered row is returned at the shown column. A text match returns the very cell
            // that matched.
            found = row.siblingAtColumn(column);
            return true;
        });
    } else {
        eachRow(model, rootOf(control), [&](const QModelIndex &row) {
            // Every column is compared, exactly and case-sensitively. In a grid the first match
            // wins: rows in depth-first order, and leftmost first within a row.
            for (int c = 0; c < model->columnCount(row.parent()); ++c) {
                const QModelIndex cell = row.siblingAtColumn(c);
                if (model->data(cell, Qt::DisplayRole).toString() == item) {
                    found = cell;
                    return true;
                }
            }
            return false;
        });
    }
    // why is written only on failure; on success the caller's string is left as it was.
    if (!found.isValid())
        *why = QStringLiteral("no item %1").arg(item);
    return found;
}

namespace {

// The shown texts of the rows for which keep(cell) holds, depth first.
QStringList rowTexts(const QObject *control, const std::function<bool(const QModelIndex &)> &keep)
{
    QStringList texts;
    const QAbstractItemModel *model = itemModelOf(control);
    if (!model)
        return texts;
    const int column = shownColumn(control);
    eachRow(model, rootOf(control), [&](const QModelIndex &row) {
        const QModelIndex cell = row.siblingAtColumn(column);
        if (keep(cell))
            texts << model->data(cell, Qt::DisplayRole).toString();
        // The visitor always returns false, so the walk covers every row.
        return false;
    });
    return texts;
}

} // namespace

QStringList tickedItems(const QObject *control)
{
    return rowTexts(control, [](const QModelIndex &cell) {
        // Partially checked rows are left out.
        return cell.data(Qt::CheckStateRole).toInt() == Qt::Checked;
    });
}

QStringList itemTexts(const QObject *control)
{
    return rowTexts(control, [](const QModelIndex &) { return true; });
}

QStringList itemRows(const QObject *control)
{
    const QAbstractItemModel *model = itemModelOf(control);
    // Only tree views join their columns. Lists, grids and combos fall back to itemTexts.
    if (!model || !qobject_cast<const QTreeView *>(control))
        return itemTexts(control);
    QStringList rows;
    eachRow(model, rootOf(control), [&](const QModelIndex &row) {
        QStringList cells;
        // Every model column is joined, including columns the view hides.
        for (int c = 0; c < model->columnCount(row.parent()); ++c)
            cells << model->data(row.siblingAtColumn(c), Qt::DisplayRole).toString();
        rows << cells.join(QLatin1Char('\t'));
        return false;
    });
    return rows;
}

QStringList itemKeys(const QObject *control)
{
    QStringList keys;
    const QAbstractItemModel *model = itemModelOf(control);
    if (!model)
        return keys;
    eachRow(model, rootOf(control), [&](const QModelIndex &row) {
        // The key is read from column 0 whatever the shown column. A row with no key gives an
        // empty string, which keeps the list aligned with the rows.
        keys << model->data(row, ItemKeyRole).toString();
        return false;
    });
    return keys;
}

} // namespace ui
