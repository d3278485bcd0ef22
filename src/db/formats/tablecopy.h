#pragma once

#include "format.h"

namespace db {
class Connection;
}

namespace db::formats {

// Inserts every row a reader gives into an existing table of the connection (columns in reader order).
void fillTable(Connection &connection, const QString &qualifiedTable, Reader &reader);

// Makes a new database file of this engine at target holding every table of an external database
// (a folder of text files ...), with the columns' types and all rows.
void copyTables(const Format &format, const QString &database, const QString &target);

} // namespace db::formats
