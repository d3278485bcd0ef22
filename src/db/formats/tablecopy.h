#pragma once

#include "format.h"

namespace db {
class Connection;
}

namespace db::formats {

// Inserts every row a reader gives into an existing table of the connection (columns in reader order).
void fillTable(Connection &connection, const QString &qualifiedTable, Reader &reader);

// Makes a new database file of this engine at target in which every table of an external database (a
// folder of dBASE files, a workbook ...) is a linked table: its columns are read now, its rows when a
// statement reads them.
void linkTables(const QString &connectType, const QString &database, const QString &target);

} // namespace db::formats
