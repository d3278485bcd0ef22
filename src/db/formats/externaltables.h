#pragma once

#include "format.h"

struct sqlite3;

namespace db {
class Connection;
}

namespace db::formats {

// The tables of another program's files, seen through SQLite as virtual tables: a table's columns are
// named when it is linked (from the file's header, or the reader's first look), and its rows are read
// from the file each time a statement scans it, so opening a folder of large files reads no rows.
void registerExternalTables(sqlite3 *db);

// Makes a virtual table under name (qualified when it goes to temp) over the table of the database a
// format reads. Reads the table's columns; raises what the reader raises for a file it cannot read.
void linkExternalTable(Connection &connection, const QString &name, const QString &connectType,
                       const QString &database, const QString &table);

// Makes a new database file of this engine at target in which every table of an external database (a
// folder of dBASE files, a workbook ...) is linked as above.
void linkTables(const QString &connectType, const QString &database, const QString &target);

} // namespace db::formats
