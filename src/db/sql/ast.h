#pragma once

#include <QList>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace db::sql {

struct Select;
struct Expr;
using ExprPtr = std::unique_ptr<Expr>;

// One node of an expression of the program's SQL dialect.
struct Expr {
    enum class Kind {
        Null,
        Boolean,   // flag holds the value
        Number,    // text holds the digits as written
        Text,      // text holds the constant
        Date,      // text holds "yyyy-MM-dd hh:mm:ss"
        Column,    // qualifier.text; qualifier may be empty
        Star,      // qualifier.* or *
        Parameter, // a name the query does not know: asked for when the query runs
        Unary,     // op applied to args[0]: "-", "+", "NOT"
        Binary,    // args[0] op args[1]: arithmetic, "&", comparisons, "AND", "OR", "XOR", "EQV", "IMP", "MOD", "\\", "^"
        Call,      // text(args...); flag: Count(*); distinct: Count(DISTINCT x)
        In,        // args[0] IN (args[1..]) or IN (subquery); negated for NOT IN
        Between,   // args[0] BETWEEN args[1] AND args[2]
        Like,      // args[0] LIKE args[1]
        IsNull,    // args[0] IS [NOT] NULL
        Exists,    // EXISTS (subquery)
        Subquery,  // (subquery) as a value
    };

    Kind kind = Kind::Null;
    QString text;
    QString qualifier;
    QString op;
    bool flag = false;
    bool negated = false;
    bool distinct = false;
    std::vector<ExprPtr> args;
    std::unique_ptr<Select> subquery;
    qsizetype position = 0; // where the node starts in the SQL text, for messages
};

enum class JoinKind { Inner, Left, Right };

// A source in FROM: a table or saved query (possibly in another database), a subquery, or a join.
struct TableRef {
    enum class Kind { Table, Subquery, Join };
    Kind kind = Kind::Table;
    QString name;     // table or query
    QString alias;
    QString external; // "[;database=path]" or "[Text;DATABASE=folder]" part before the dot, or IN 'path'
    std::unique_ptr<Select> subquery;
    JoinKind join = JoinKind::Inner;
    std::unique_ptr<TableRef> left;
    std::unique_ptr<TableRef> right;
    ExprPtr on;
};

struct SelectItem {
    ExprPtr expr;
    QString alias;
};

struct OrderItem {
    ExprPtr expr;
    bool descending = false;
};

// Where SELECT ... INTO or INSERT INTO writes: a table, possibly in another database or format.
struct Target {
    QString name;
    QString external;
};

struct Select {
    bool distinct = false;
    bool distinctRow = false;
    std::optional<qint64> top;
    bool topPercent = false;
    std::vector<SelectItem> items;
    std::optional<Target> into;
    std::vector<std::unique_ptr<TableRef>> from; // comma-separated sources
    ExprPtr where;
    std::vector<ExprPtr> groupBy;
    ExprPtr having;
    std::vector<OrderItem> orderBy;
    std::unique_ptr<Select> unionNext;
    bool unionAll = false;
    // TRANSFORM value SELECT ... PIVOT pivot [IN (pivotIn)]: a crosstab of the value by row and pivot value.
    ExprPtr transform;
    ExprPtr pivot;
    std::vector<ExprPtr> pivotIn;
};

// REFERENCES table [(columns)]: the columns of a row here name a row of that table.
struct ForeignKey {
    QString name; // CONSTRAINT name; empty for a generated one
    QStringList columns;
    QString table;
    QStringList referenced; // empty: the referenced table's primary key
    bool updateCascade = false;
    bool deleteCascade = false;
};

struct ColumnDef {
    QString name;
    QString typeWord; // as written, upper-cased: TEXT, LONG, COUNTER, DATE/TIME ...
    int size = -1;
    bool notNull = false;
    bool primaryKey = false;
    bool unique = false;
    QString constraintName;
    ExprPtr defaultValue;
    std::optional<ForeignKey> references;
};

struct TableConstraint {
    QString name;
    bool primaryKey = false; // else UNIQUE, or FOREIGN KEY when references is set
    QStringList columns;
    std::optional<ForeignKey> references;
};

// PARAMETERS name type, ...: a value the query asks for when it runs.
struct ParameterDecl {
    QString name;
    QString typeWord; // as written, upper-cased
    int size = -1;
};

struct IndexColumn {
    QString name;
    bool descending = false;
};

struct Statement {
    enum class Kind { Select, Insert, Update, Delete, CreateTable, DropTable, AlterAdd, AlterDrop, CreateIndex, DropIndex,
                      AlterColumn };
    Kind kind = Kind::Select;
    std::vector<ParameterDecl> parameters;

    std::unique_ptr<Select> select; // SELECT, and INSERT ... SELECT

    Target target;                          // INSERT, UPDATE's table, DELETE's table, DDL's table
    QStringList columns;                    // INSERT's column list
    std::vector<std::vector<ExprPtr>> rows; // INSERT ... VALUES
    std::vector<std::pair<ExprPtr, ExprPtr>> assignments; // UPDATE: column = value
    std::vector<std::unique_ptr<TableRef>> from;          // UPDATE's and DELETE's sources (joins)
    QString deleteQualifier;                              // DELETE t.* FROM ...
    ExprPtr where;

    std::vector<ColumnDef> columnDefs;       // CREATE TABLE, ALTER TABLE ADD and ALTER COLUMN
    std::vector<TableConstraint> constraints;
    QString indexName;                       // CREATE INDEX, DROP INDEX, ALTER ... DROP COLUMN's column
    bool uniqueIndex = false;
    std::vector<IndexColumn> indexColumns;
    QString indexOption;                     // PRIMARY, DISALLOW NULL, IGNORE NULL
};

} // namespace db::sql
