/*
 * Reads SQLite argument values the way the dialect's functions expect, turns results back into
 * SQLite values and reports failures as engine errors by number. registerScalars hands each table
 * entry to SQLite as the function's user data. The shared wrapper callScalar looks that entry up
 * on every call and turns a thrown EngineError or std::bad_alloc into an SQLite error, because
 * exceptions cannot pass through SQLite's C code.
 */
#include "functionargs.h"

#include "engineerror.h"
#include "sqliteerror.h"
#include "valuecodec.h"

#include <sqlite3.h>

#include <cmath>
#include <new>

namespace db::sql {

bool isNull(sqlite3_value *v)
{
    return sqlite3_value_type(v) == SQLITE_NULL;
}

QString text(sqlite3_value *v)
{
    // A real holding a whole number below 1e15 in size prints as an integer, so 3.0 reads as "3";
    // other reals print with 15 significant digits, so 0.1 stays "0.1".
    if (sqlite3_value_type(v) == SQLITE_FLOAT) {
        const double d = sqlite3_value_double(v);
        if (d == std::floor(d) && std::fabs(d) < 1e15)
            return QString::number(qint64(d));
        return QString::number(d, 'g', 15);
    }
    return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_value_text(v)), sqlite3_value_bytes(v));
}

void resultText(sqlite3_context *ctx, const QString &value)
{
    const QByteArray utf8 = value.toUtf8();
    // SQLITE_TRANSIENT makes SQLite copy the bytes, which is needed because utf8 is destroyed when
    // this returns.
    sqlite3_result_text64(ctx, utf8.constData(), utf8.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
}

void resultNumber(sqlite3_context *ctx, double value)
{
    // Below 9e15 a double is under 2^53, so a whole value converts to qint64 exactly; 4.0 gives
    // the integer 4, while 4.5 stays a real.
    if (value == std::floor(value) && std::fabs(value) < 9e15)
        sqlite3_result_int64(ctx, qint64(value));
    else
        sqlite3_result_double(ctx, value);
}

bool number(sqlite3_value *v, double *out)
{
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER:
    case SQLITE_FLOAT:
        *out = sqlite3_value_double(v);
        return true;
    // Text counts when it reads as a number after trimming, so " 12 " gives 12; Null and any other
    // type are not numbers.
    case SQLITE_TEXT: {
        bool ok = false;
        *out = text(v).trimmed().toDouble(&ok);
        return ok;
    }
    default:
        return false;
    }
}

bool dateValue(sqlite3_value *v, QDateTime *out)
{
    if (sqlite3_value_type(v) != SQLITE_TEXT)
        return false;
    *out = parseStoredDate(text(v));
    return out->isValid();
}

double bankersRound(double value, int places)
{
    // Scales, rounds and scales back: 0.125 with places 2 becomes 12.5, rounds to 12 and gives
    // 0.12; 2.5 with places 0 gives 2.
    const double scale = std::pow(10.0, places);
    return std::nearbyint(value * scale) / scale; // the default rounding mode rounds half to even
}

void mismatch(sqlite3_context *ctx)
{
    sqlite3_result_error(ctx, "Data type mismatch in criteria expression.", -1);
}

void fail(sqlite3_context *ctx, int number)
{
    const QByteArray message = triggerMessage(number).toUtf8();
    sqlite3_result_error(ctx, message.constData(), int(message.size()));
}

bool requiredNumber(sqlite3_context *ctx, sqlite3_value *v, double *out)
{
    if (isNull(v)) {
        fail(ctx, Err::InvalidUseOfNull);
        return false;
    }
    if (!number(v, out)) {
        mismatch(ctx);
        return false;
    }
    return true;
}

namespace {

void callScalar(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    try {
        static_cast<const ScalarFunction *>(sqlite3_user_data(ctx))->call(ctx, argc, argv);
    } catch (const EngineError &e) {
        fail(ctx, e.number());
    } catch (const std::bad_alloc &) {
        sqlite3_result_error_nomem(ctx);
    }
}

} // namespace

void registerScalars(sqlite3 *db, std::span<const ScalarFunction> functions)
{
    // Each entry's address is the user data that callScalar reads, so the table must outlive the
    // connection; a name listed with two argument counts is registered once for each.
    for (const ScalarFunction &f : functions)
        sqlite3_create_function_v2(db, f.name, f.args, SQLITE_UTF8 | SQLITE_DETERMINISTIC,
                                   const_cast<ScalarFunction *>(&f), callScalar, nullptr, nullptr, nullptr);
}

} // namespace db::sql
