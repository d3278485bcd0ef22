#pragma once

#include "schema.h"

// How the engine writes metadata into its catalogue tables, and reads it back.
namespace db::catalogueformat {

QString dateText(const QDateTime &t); // empty for an invalid date
QString relationFieldsText(const QList<RelationField> &fields);
QList<RelationField> parseRelationFields(const QString &text);
QString indexFieldsText(const QList<IndexField> &fields);
QList<IndexField> parseStoredIndexFields(const QString &text);

} // namespace db::catalogueformat
