#pragma once

#include <QModelIndex>
#include <QString>
#include <QStringList>

class QObject;

namespace ui {

// Items of the driver's item-holding controls: lists, trees and grids (item views) and combo boxes.
// An item is named by its text or by "#N", N counting from 0 over the rows in depth-first order.

// The model of an item view or combo box, else null.
QAbstractItemModel *itemModelOf(const QObject *control);

// The cell named by item: "#N" gives the N-th row's first shown column; text is matched exactly
// against every cell, rows in depth-first order. Invalid with why when absent.
QModelIndex findItem(const QObject *control, const QString &item, QString *why);

// The texts of the rows (first shown column) whose check box is ticked, in depth-first order.
QStringList tickedItems(const QObject *control);

// The texts of every row (first shown column), in depth-first order.
QStringList itemTexts(const QObject *control);

// The item data role that holds an item's key, in trees and lists whose items have keys.
constexpr int ItemKeyRole = Qt::UserRole;

// Every row in depth-first order: a tree of several columns (a report) joins a row's cells by Tab;
// other controls give their shown column, as itemTexts.
QStringList itemRows(const QObject *control);

// Every row's key (ItemKeyRole of its first column) in depth-first order.
QStringList itemKeys(const QObject *control);

} // namespace ui
