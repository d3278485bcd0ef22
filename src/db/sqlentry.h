#pragma once

#include "sql/translator.h"
#include "sqlite.h"

namespace db {

class Catalogue;

using SqlKind = sql::Statement::Kind;

// What the engine needs to run one statement: the text translated to SQLite's dialect, and what the
// statement names. Every SQL text reaches SQLite through planSql.
struct SqlPlan : sql::Translation {
    QString sqlite;  // the whole statement in SQLite's dialect (for SELECT ... INTO: the SELECT alone)
    QString keyList; // keyed SELECT: what a query of the row keys selects, the key first
};

SqlPlan planSql(const QString &sql, const Catalogue &catalogue);

// Whether a record set's source reads as a query rather than the name of a table or saved query.
bool looksLikeQuery(const QString &source);

// Prepares a statement made from a user's SQL text; a fault SQLite finds in it raises 3075.
Statement prepareUserSql(Connection &connection, const QString &sqlite);

} // namespace db
