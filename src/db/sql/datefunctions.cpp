// DateAdd, DateDiff, DatePart and Format as the SQLite functions the translated dialect calls.
#include "dateparts.h"
#include "engineerror.h"
#include "formatvalue.h"
#include "functionargs.h"
#include "valuecodec.h"

#include <sqlite3.h>

namespace db::sql {

namespace {

// The argument as a date: stored and typed date texts, or a number of days. False when the result is
// already given (Null for Null, a mismatch for anything else).
bool dateArgument(sqlite3_context *ctx, sqlite3_value *v, QDateTime *out)
{
    // Callers pass a default-constructed, invalid QDateTime; a value that is neither text nor
    // accepted by number() leaves it that way, so the check below reports a mismatch.
    double days = 0;
    if (isNull(v)) {
        sqlite3_result_null(ctx);
        return false;
    }
    // Text is read only as a date, never as a number of days; a text parseStoredDate cannot read
    // comes back invalid and is also a mismatch.
    if (sqlite3_value_type(v) == SQLITE_TEXT)
        *out = parseStoredDate(text(v));
    else if (number(v, &days))
        *out = dateOfSerial(days);
    if (!out->isValid()) {
        mismatch(ctx);
        return false;
    }
    return true;
}

// Unlike a Null date, which yields a Null result, a Null interval is an error; an unknown word
// makes intervalOf raise error 5.
bool intervalArgument(sqlite3_context *ctx, sqlite3_value *v, Interval *out)
{
    if (isNull(v)) {
        fail(ctx, Err::InvalidUseOfNull);
        return false;
    }
    *out = intervalOf(text(v).trimmed());
    return true;
}

// The optional first day of the week and first week of the year at argv[first] and after.
bool weekArguments(sqlite3_context *ctx, int argc, sqlite3_value **argv, int first, int *firstDay, int *firstWeek)
{
    // Both default to 1 (Sunday, and the week of January 1) when the arguments are absent;
    // firstDayOfWeek and firstWeekOfYear raise for fractions or values out of range.
    double day = 1, week = 1;
    if (argc > first && !requiredNumber(ctx, argv[first], &day))
        return false;
    if (argc > first + 1 && !requiredNumber(ctx, argv[first + 1], &week))
        return false;
    *firstDay = firstDayOfWeek(day);
    *firstWeek = firstWeekOfYear(week);
    return true;
}

void dateAddition(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    Interval interval;
    double n = 0;
    QDateTime date;
    // The && chain stops at the first failure, and that failure has already set the result, so an
    // invalid interval is reported even when the date is Null.
    if (intervalArgument(ctx, argv[0], &interval) && requiredNumber(ctx, argv[1], &n) && dateArgument(ctx, argv[2], &date))
        resultText(ctx, formatStoredDate(dateAdd(interval, n, date)));
}

void dateDifference(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    Interval interval;
    QDateTime a, b;
    int firstDay = 1, firstWeek = 1;
    // The week arguments are checked before the dates, so a bad first day raises an error even for
    // a Null date; firstWeek is only validated, as dateDiff takes just firstDay.
    if (intervalArgument(ctx, argv[0], &interval) && weekArguments(ctx, argc, argv, 3, &firstDay, &firstWeek) &&
        dateArgument(ctx, argv[1], &a) && dateArgument(ctx, argv[2], &b))
        sqlite3_result_int64(ctx, dateDiff(interval, a, b, firstDay));
}

void weekday(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    QDateTime date;
    int firstDay = 1, firstWeek = 1;
    // The first week of the year is validated but not used by weekdayOf.
    if (weekArguments(ctx, argc, argv, 1, &firstDay, &firstWeek) && dateArgument(ctx, argv[0], &date))
        sqlite3_result_int(ctx, weekdayOf(date.date(), firstDay));
}

void datePartOf(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    Interval interval;
    QDateTime date;
    int firstDay = 1, firstWeek = 1;
    if (intervalArgument(ctx, argv[0], &interval) && weekArguments(ctx, argc, argv, 2, &firstDay, &firstWeek) &&
        dateArgument(ctx, argv[1], &date))
        sqlite3_result_int(ctx, datePart(interval, date, firstDay, firstWeek));
}

// ---- Format ---------------------------------------------------------------------------------

void format(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    FormatInput input;
    // Numbers of either storage class become doubles; any other non-Null value is read as text and
    // becomes a Date when it parses as a stored date, with the text kept so plainText can show it
    // as written; Null leaves input as constructed.
    switch (sqlite3_value_type(argv[0])) {
    case SQLITE_NULL:
        break;
    case SQLITE_INTEGER:
    case SQLITE_FLOAT:
        input.kind = FormatInput::Kind::Number;
        input.number = sqlite3_value_double(argv[0]);
        break;
    default:
        input.text = text(argv[0]);
        input.date = parseStoredDate(input.text);
        input.kind = input.date.isValid() ? FormatInput::Kind::Date : FormatInput::Kind::Text;
    }
    // A missing or Null pattern becomes empty, which formatValue shows as plain text.
    const QString pattern = argc > 1 && !isNull(argv[1]) ? text(argv[1]) : QString();
    int firstDay = 1, firstWeek = 1;
    if (weekArguments(ctx, argc, argv, 2, &firstDay, &firstWeek))
        resultText(ctx, formatValue(input, pattern, firstDay, firstWeek));
}

// Only jet_dateadd has a fixed count of 3; the others read argc themselves to find their optional
// week arguments.
const ScalarFunction dateFunctions[] = {
    {"jet_dateadd", 3, dateAddition},
    {"jet_datediff", -1, dateDifference},
    {"jet_datepart", -1, datePartOf},
    {"jet_weekday", -1, weekday},
    {"jet_format", -1, format},
};

} // namespace

void registerDateFunctions(sqlite3 *db)
{
    registerScalars(db, dateFunctions);
}

} // namespace db::sql
