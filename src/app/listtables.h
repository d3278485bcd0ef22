#pragma once

#include <QString>
#include <QStringList>

namespace db {
class Database;
}

namespace app {

// Names of the plain local tables (attributes 0), in catalogue order: what the table pickers offer.
QStringList userTableNames(const db::Database &database);

// The two texts the column check opens: every column a list table and a prefix list table must have.
QString listColumnsSql(const QString &listTable);
QString prefixColumnsSql(const QString &prefixTable);

// The column check that gates retrieval: true when either table lacks a column the runs use (or the
// file cannot be opened), that is when the retrieval commands must be disabled. Never throws.
bool checkFields(const QString &masterPath, const QString &listTable, const QString &prefixTable);

// Makes a new list table with the columns and types of phonebook (default sizes), an auto-increment
// "index" and text that may be empty; no indexes. Throws db::EngineError; nothing is made on failure.
void createListTable(const QString &masterPath, const QString &name);

} // namespace app
