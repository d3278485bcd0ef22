#pragma once

#include "schema.h"

#include <QStringList>

namespace db {

// SQLite statements that give a table its columns, constraints and indexes. The constraints make SQLite
// itself refuse what the field cannot take, whoever writes to the file.

QString columnDefinition(const FieldSchema &field);
QString createTableStatement(const QString &storedName, const TableSchema &table);

// CREATE INDEX plus the triggers that refuse Nulls in a primary or required index.
QStringList createIndexStatements(const QString &table, const IndexSchema &index);
QStringList dropIndexStatements(const IndexSchema &index);

// The classic DefaultValue text ("abc", 0, Now(), =Date(), #1/2/2003#, Yes) as an SQLite expression;
// empty when there is no default. nonConstant tells whether SQLite can add the column in place.
QString defaultExpression(const QString &defaultValue, FieldType type, bool *nonConstant = nullptr);

// The triggers that make SQLite keep a relation: a foreign row needs its primary row (3201), and a primary
// row with foreign rows is not deleted or rekeyed (3200) unless the relation cascades. None when the
// relation is not enforced.
QStringList relationTriggerStatements(const RelationSchema &relation);
QStringList dropRelationTriggerStatements(const RelationSchema &relation);
// Whether foreign rows already lack their primary row.
QString orphanedRowsQuery(const RelationSchema &relation);

// A required field added to a table that already has rows leaves Null in those rows; instead of NOT NULL
// these triggers refuse Null in every row written from then on (3314), an update of an old row included.
QStringList requiredFieldTriggerStatements(const QString &table, const FieldSchema &field);
QStringList dropRequiredFieldTriggerStatements(const FieldSchema &field);

// CHECK constraint names carry the field's stable id: "size_<id>", "zls_<id>".
int fieldIdFromConstraint(const QString &constraint);

} // namespace db
