#pragma once

#include <QDateTime>
#include <QString>

#include <span>

struct sqlite3;
struct sqlite3_context;
struct sqlite3_value;

// What the dialect's SQLite functions share: reading their arguments the classic way, giving results
// and errors, and registering a table of them.
namespace db::sql {

bool isNull(sqlite3_value *v);
// The value as text; a real that holds a whole number reads without a fraction.
QString text(sqlite3_value *v);
// The value as a number: integers and reals as they are, text when it reads as a number.
bool number(sqlite3_value *v, double *out);
// Dates are stored as text; true when the value is a text that reads as one.
bool dateValue(sqlite3_value *v, QDateTime *out);
double bankersRound(double value, int places = 0);

void resultText(sqlite3_context *ctx, const QString &value);
// Whole numbers as integers, others as reals.
void resultNumber(sqlite3_context *ctx, double value);
// Ends the call with 3464, the mismatch the dialect's expressions raise.
void mismatch(sqlite3_context *ctx);
// Ends the call with the engine error of that number (Division by zero, Invalid use of Null, ...).
void fail(sqlite3_context *ctx, int number);

// A numeric argument that Null cannot stand for (94); false when the result is already given.
bool requiredNumber(sqlite3_context *ctx, sqlite3_value *v, double *out);

using ScalarCall = void (*)(sqlite3_context *, int, sqlite3_value **);

struct ScalarFunction {
    const char *name;
    int args; // -1: any number
    ScalarCall call;
};

// Registers each function so that an engine error thrown inside ends the call as that error.
void registerScalars(sqlite3 *db, std::span<const ScalarFunction> functions);

// The groups of functions kept in files of their own.
void registerDateFunctions(sqlite3 *db);
void registerChoiceFunctions(sqlite3 *db);
void registerAggregates(sqlite3 *db);

} // namespace db::sql
