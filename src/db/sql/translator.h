#pragma once

#include "ast.h"
#include "schema.h"

#include <QSet>

namespace db {
class Catalogue;
}

namespace db::sql {

// What the translator knows of a value's type, enough to give `+`, comparisons and grouping their
// classic meaning: Text joins and compares without case, numbers add.
enum class ValueType { Unknown, Text, Number, Date, Boolean };

struct OutputColumn {
    QString name;
    ValueType type = ValueType::Unknown;
    std::optional<FieldSchema> field; // the base field when the column is a plain reference to one
    QString baseTable;                // that field's table
};

// Another database file that a statement reads or writes, attached under a schema name for its run.
struct Attachment {
    QString schema;
    QString path;
    QString connect; // the connect text's format part ("" for the engine's own files)
    QString table;   // for another format: the table to copy into a temporary table named schema
    QString password; // the connect text's pwd, checked when an engine file is attached
};

// A source of a keyed SELECT and the base table whose row key it carries.
struct KeyedSource {
    QString alias;
    QString table;
    QString key; // the key's SQL in keyedFrom and keyedRowFrom
};

// alias.field = alias.field in a join's ON clause, fields named as in their base tables.
struct JoinLink {
    QString leftAlias, leftField, rightAlias, rightField;
};

struct Translation {
    Statement::Kind kind = Statement::Kind::Select;
    QString sql; // the statement in SQLite's dialect (for SELECT ... INTO: the SELECT alone)
    QList<OutputColumn> columns;
    std::optional<Target> into; // SELECT ... INTO and INSERT INTO targets
    QList<Attachment> attachments;

    // A SELECT over one base table with no grouping, joins or aggregates: a dynaset can key it by row.
    bool keyed = false;
    QString baseTable;
    QString keyedColumns; // the select list
    QString keyedFrom;    // the source with its alias
    QString keyedTail;    // WHERE and ORDER BY
    bool keyedUsesAlias = false; // the tail names a select-list alias
    // Keyed SELECTs: each source's row key (a base table's own, or the one a plain single-table saved
    // query carries beside its columns), more than one for a join; keyedFrom reads the keys, keyedRowFrom
    // reads one row by them without the saved queries' own conditions; the ON equalities of the joins.
    QList<KeyedSource> keyedSources;
    QString keyedRowFrom;
    QList<JoinLink> keyedLinks;

    // DDL
    TableSchema table;
    IndexSchema index;
    QString objectName; // DROP TABLE / DROP INDEX / ALTER DROP target name; ALTER COLUMN's column
    QList<RelationSchema> relations; // made by REFERENCES clauses, after the table or field
};

// Gives a parsed statement its classic meaning in SQLite's dialect: resolves names against the catalogue
// (3078 for a table or query that does not exist, 3061 for a name that is no field), inlines saved queries
// used as tables (refusing cycles), and turns the dialect's operators and functions into SQLite's or into
// the functions the engine registers on every connection.
Translation translate(const Statement &statement, const Catalogue &catalogue);
Translation translate(const QString &sql, const Catalogue &catalogue);

} // namespace db::sql
