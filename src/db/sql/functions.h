#pragma once

struct sqlite3;

namespace db::sql {

// Registers on a connection the functions that the translated dialect calls (jet_plus, jet_like, ...).
void registerDialectFunctions(sqlite3 *db);

} // namespace db::sql
