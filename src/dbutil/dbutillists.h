#pragma once

#include <QString>

class QWidget;

namespace db {
class Database;
}

namespace dbutil {

// True when a table's attributes carry none of the system-object bits.
constexpr bool isUserTable(qint64 attributes)
{
    return (attributes & 0x80000002LL) == 0;
}

// True when the database holds a user table; false too when its catalogue cannot be read.
bool hasUserTable(const db::Database &database);

// Each fills a list box or combo box (emptied first) with names in catalogue order and highlights the
// first; true when the list holds a name, false when it stays empty or the engine failed.
bool fillTableList(const db::Database &database, QWidget *list);                        // user tables
bool fillFieldList(const db::Database &database, const QString &table, QWidget *list); // in field order
bool fillIndexList(const db::Database &database, const QString &table, QWidget *list);
bool fillQueryList(const db::Database &database, QWidget *list); // saved queries

} // namespace dbutil
