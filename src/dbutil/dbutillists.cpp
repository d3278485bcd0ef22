/*
 * Fills list boxes and combo boxes with names read from a database's catalogue. Each public filler
 * hands `fill` a callable that reads the names, so the widget is emptied before the engine is
 * asked and stays empty when the read throws or yields nothing. Table names pass through
 * `isUserTable` on their attributes. Field, index and query names come from `namesOf` in catalogue
 * order.
 */
#include "dbutillists.h"

#include <database.h>

#include <QComboBox>
#include <QListWidget>

#include <functional>

namespace dbutil {

namespace {

// Takes a `QWidget` so one function serves both kinds of list. A widget of any other type gets no
// items, and the result then only says whether names were found.
bool fill(QWidget *list, const std::function<QStringList()> &names)
{
    auto *box = qobject_cast<QListWidget *>(list);
    auto *combo = qobject_cast<QComboBox *>(list);
    if (box)
        box->clear();
    if (combo)
        combo->clear();
    QStringList found;
    // Only `std::exception` is caught. The clear above has already happened, so a failed read
    // leaves the widget empty.
    try {
        found = names();
    } catch (const std::exception &) {
        return false;
    }
    if (found.isEmpty())
        return false;
    if (box) {
        box->addItems(found);
        box->setCurrentRow(0);
    }
    if (combo) {
        combo->addItems(found);
        combo->setCurrentIndex(0);
    }
    return true;
}

template <typename Item>
QStringList namesOf(const QList<Item> &items)
{
    QStringList names;
    for (const Item &item : items)
        names << item.name();
    return names;
}

QStringList userTables(const db::Database &database)
{
    QStringList names;
    for (const db::TableDef &table : database.tableDefs().items()) {
        if (isUserTable(table.attributes()))
            names << table.name();
    }
    return names;
}

} // namespace

bool hasUserTable(const db::Database &database)
{
    // `userTables` can throw while it reads the catalogue, and that counts here as having no user
    // table.
    try {
        return !userTables(database).isEmpty();
    } catch (const std::exception &) {
        return false;
    }
}

bool fillTableList(const db::Database &database, QWidget *list)
{
    return fill(list, [&] { return userTables(database); });
}

bool fillFieldList(const db::Database &database, const QString &table, QWidget *list)
{
    return fill(list, [&] { return namesOf(database.tableDefs().item(table).fields().items()); });
}

bool fillIndexList(const db::Database &database, const QString &table, QWidget *list)
{
    return fill(list, [&] { return namesOf(database.tableDefs().item(table).indexes().items()); });
}

bool fillQueryList(const db::Database &database, QWidget *list)
{
    return fill(list, [&] { return namesOf(database.queryDefs().items()); });
}

} // namespace dbutil
