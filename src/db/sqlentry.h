#pragma once

#include "schema.h"
#include "sqlite.h"

#include <QList>
#include <QString>

namespace db {

class Catalogue;

struct SqlToken {
    enum Kind { Word, Name, Text, Number, Date, Symbol };
    Kind kind;
    QString text; // for Name and Text without their quotes; for Date the stored date text
    bool is(const char *word) const; // a Word, compared without case
};

// Splits an SQL text of the program's dialect: [bracketed names], 'text' and "text" constants,
// #date# literals, numbers, words and symbols. Throws 3075 for an unterminated name or constant.
QList<SqlToken> tokenizeSql(const QString &sql);

// Writes tokens back as SQLite SQL: names in double quotes, constants in single quotes.
QString emitSqlite(const QList<SqlToken> &tokens, qsizetype from = 0, qsizetype to = -1);

enum class SqlKind { Select, Insert, Update, Delete, CreateTable, DropTable };

// What the engine needs to run one statement. This is the single entry point through which every SQL
// text reaches SQLite.
struct SqlPlan {
    SqlKind kind = SqlKind::Select;
    QString sqlite; // the whole statement in SQLite's dialect

    // A SELECT over one base table with no grouping: a dynaset can key it by row.
    bool keyed = false;
    QString baseTable;
    QString from;    // the FROM clause's text, table and alias
    QString columns; // the select list
    QString tail;    // WHERE and ORDER BY
    QString keyList; // what a query of the row keys selects: the key first, then what the tail needs

    QString target; // the table an INSERT, UPDATE or DELETE writes

    TableSchema createTable; // CREATE TABLE
    QString dropTable;       // DROP TABLE
};

SqlPlan planSql(const QString &sql, const Catalogue &catalogue);

// Prepares a statement made from a user's SQL text; a fault SQLite finds in it raises 3075.
Statement prepareUserSql(Connection &connection, const QString &sqlite);

} // namespace db
