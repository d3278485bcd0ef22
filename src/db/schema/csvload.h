#pragma once

#include <QString>

namespace schema {

// Appends the rows of a CSV file (UTF-8, a header row naming columns of the table, in any order and
// case) to a table of the database file, in one transaction: on any fault nothing is added. An empty
// field is stored as Null. Raises 3274 naming the file and line for a header or row that does not fit,
// the engine's error (with the file and line put before its text) for a value the column refuses.
// Returns the number of rows added.
qint64 loadCsv(const QString &databasePath, const QString &table, const QString &csvPath);

} // namespace schema
