#pragma once

#include "fieldtype.h"

#include <QDateTime>
#include <QVariant>

struct sqlite3_context;
struct sqlite3_stmt;

namespace db {

// Converts a value given by a caller to what a field of that type holds: bool, int, qint64, double,
// QString, QDateTime or QByteArray; a null QVariant stays Null. Throws 3421 when it cannot.
QVariant convertForField(const QVariant &value, FieldType type);

// Binds a value already converted by convertForField in the form the field is stored. Text is bound
// without a copy from keepAlive, which must outlive the statement's next step.
void bindStored(sqlite3_stmt *stmt, int index, const QVariant &value, FieldType type, QByteArray &keepAlive);
// The same value as the result of a function or a column of a virtual table.
void resultStored(sqlite3_context *context, const QVariant &value, FieldType type);

// Reads a column as a field of that type; typeless columns (expressions) keep SQLite's own type.
QVariant readStored(sqlite3_stmt *stmt, int col, FieldType type);
QVariant readNatural(sqlite3_stmt *stmt, int col);
// The same into a cell read before: a text column reuses the cell's own string where it can, so that
// streaming rows out costs no allocation per text value.
void readStoredInto(sqlite3_stmt *stmt, int col, FieldType type, QVariant &cell);

// Dates are wall-clock values with no time zone: stored as "yyyy-MM-dd hh:mm:ss" text, which sorts and
// compares correctly, and read as QDateTime values of fixed offset 0, so reading one costs no time zone
// lookup and day arithmetic never meets a daylight-saving change. Their date() and time() are the clock.
QDateTime wallClock(QDate date, QTime time);
QString formatStoredDate(const QDateTime &value);
QDateTime parseStoredDate(const QString &text); // invalid when the text is no date
QDateTime parseUserDate(const QString &text);   // also m/d/yyyy forms and ISO with 'T'

} // namespace db
