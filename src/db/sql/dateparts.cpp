/*
 * Turns dates into counts of days from 30 December 1899 and back, and does the DateAdd, DateDiff
 * and DatePart arithmetic on interval words and week settings. Every value that is out of range
 * goes through invalidCall, which raises error 5 and never returns, so callers get no sentinel
 * result. The serial conversions measure from the shared dayZero. weekdayOf is the basis for
 * startOfWeek, startOfFirstWeek and weekOfYear, which dateDiff and datePart both use.
 */
#include "dateparts.h"

#include "engineerror.h"
#include "valuecodec.h"

#include <cmath>

namespace db::sql {

namespace {

// Built once on first use and shared by every serial conversion and by the hour, minute and second
// counts of dateDiff.
const QDateTime &dayZero()
{
    static const QDateTime zero = wallClock(QDate(1899, 12, 30), QTime(0, 0));
    return zero;
}

// Being noreturn lets intervalOf and the range checks end on this call with no return value after
// it.
[[noreturn]] void invalidCall()
{
    raise(Err::InvalidProcedureCall);
}

// Floor division, so that times before the day zero fall into the right hour, minute or second.
qint64 floorDiv(qint64 a, qint64 b)
{
    // C++ division truncates toward zero, so one remainder step is taken off when signs differ:
    // floorDiv(-1, 3600) is 0 - 1 = -1, putting 23:59:59 on 29 December 1899 in hour -1 rather
    // than hour 0.
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0);
}

QDate startOfWeek(QDate date, int firstDay)
{
    // weekdayOf is 1 on the first day itself, so stepping back weekday - 1 days lands on it: a
    // Wednesday with Sunday first (weekday 4) goes back 3 days.
    return date.addDays(-(weekdayOf(date, firstDay) - 1));
}

QDate startOfFirstWeek(int year, int firstDay, int firstWeek)
{
    const QDate january1(year, 1, 1);
    const QDate start = startOfWeek(january1, firstDay);
    // With Sunday first and January 1 on a Thursday, start is the Sunday 4 days before, so 3 days
    // of that week lie in the new year; rule 2 needs 4 and rule 3 needs 7, so both move to the
    // next Sunday.
    const qint64 daysInYear = 7 - start.daysTo(january1); // of the week that holds January 1
    const bool countsAsFirst = firstWeek == 1 || (firstWeek == 2 && daysInYear >= 4) || (firstWeek == 3 && daysInYear == 7);
    return countsAsFirst ? start : start.addDays(7);
}

} // namespace

double serialOf(const QDateTime &date)
{
    // Milliseconds divided by a day's 86,400,000, so 1 January 1900 at noon is 2.5.
    return dayZero().msecsTo(date) / 86400000.0;
}

QDateTime dateOfSerial(double days)
{
    // The days are rounded to whole seconds before milliseconds are added, so fractions below half
    // a second vanish.
    return dayZero().addMSecs(qint64(std::llround(days * 86400.0)) * 1000);
}

Interval intervalOf(const QString &word)
{
    static const struct {
        const char *word;
        Interval interval;
    } words[] = {
        {"yyyy", Interval::Year}, {"q", Interval::Quarter},   {"m", Interval::Month},   {"y", Interval::DayOfYear},
        {"d", Interval::Day},     {"w", Interval::Weekday},   {"ww", Interval::Week},   {"h", Interval::Hour},
        {"n", Interval::Minute},  {"s", Interval::Second},
    };
    // Whole-word comparison ignoring case, so "w" and "ww" cannot match each other.
    for (const auto &w : words) {
        if (word.compare(QLatin1String(w.word), Qt::CaseInsensitive) == 0)
            return w.interval;
    }
    invalidCall();
}

int firstDayOfWeek(double value)
{
    // 0 stands for the system's setting and becomes 1, Sunday; fractions, negatives and values
    // above 7 raise error 5.
    if (value < 0 || value > 7 || value != std::floor(value))
        invalidCall();
    return value == 0 ? 1 : int(value);
}

int firstWeekOfYear(double value)
{
    if (value < 0 || value > 3 || value != std::floor(value))
        invalidCall();
    // Same rule for the first week, with 3 as the largest accepted value and 0 mapped to 1.
    return value == 0 ? 1 : int(value);
}

int weekdayOf(QDate date, int firstDay)
{
    // Monday 1 .. Sunday 7 becomes Sunday 1 .. Saturday 7, then shifts: a Wednesday (4) with
    // Monday first (2) gives (4 - 2 + 7) % 7 + 1 = 3.
    const int sundayFirst = date.dayOfWeek() % 7 + 1; // Qt counts from Monday = 1
    return (sundayFirst - firstDay + 7) % 7 + 1;
}

int weekOfYear(QDate date, int firstDay, int firstWeek)
{
    int year = date.year();
    // Only with rules 2 and 3 can late December days already belong to the next year's week 1;
    // with rule 1 they keep counting in their own year.
    if (firstWeek != 1 && date >= startOfFirstWeek(year + 1, firstDay, firstWeek))
        return 1;
    QDate first = startOfFirstWeek(year, firstDay, firstWeek);
    // Early January days before the year's first week are counted from the previous year's first
    // week, giving 52 or 53.
    if (date < first)
        first = startOfFirstWeek(--year, firstDay, firstWeek);
    // Seven days per week from the start of the first week: 10 days after it falls in week 2.
    return int(first.daysTo(date) / 7) + 1;
}

QDateTime dateAdd(Interval interval, double number, const QDateTime &date)
{
    // Whole intervals only; a count past every representable date is refused before it can overflow.
    const double whole = std::trunc(number);
    // The bound keeps n * 3600 and n * 7 within qint64; the year and month counts get tighter
    // bounds of their own below.
    if (!std::isfinite(whole) || std::fabs(whole) > 1e10)
        invalidCall();
    const qint64 n = qint64(whole);
    QDateTime result;
    switch (interval) {
    case Interval::Year:
        // More than 10,000 years cannot stay in range, so an invalid QDateTime is produced and
        // rejected by the range check below; the clock time is carried over unchanged.
        result = std::llabs(n) > 10000 ? QDateTime() : QDateTime(date.date().addYears(int(n)), date.time(), Qt::UTC);
        break;
    case Interval::Quarter:
    case Interval::Month: {
        const qint64 months = interval == Interval::Quarter ? n * 3 : n;
        // 120,000 months is the same 10,000-year bound as for years, and quarters are turned into
        // months first.
        result = std::llabs(months) > 120000 ? QDateTime()
                                             : QDateTime(date.date().addMonths(int(months)), date.time(), Qt::UTC);
        break;
    }
    case Interval::DayOfYear:
    case Interval::Day:
    case Interval::Weekday:
        // Day of year, day and weekday all add plain days.
        result = date.addDays(n);
        break;
    case Interval::Week:
        result = date.addDays(n * 7);
        break;
    case Interval::Hour:
        result = date.addSecs(n * 3600);
        break;
    case Interval::Minute:
        result = date.addSecs(n * 60);
        break;
    case Interval::Second:
        result = date.addSecs(n);
        break;
    }
    // Covers the invalid results above as well as dates that leave years 100 to 9999.
    if (!result.isValid() || result.date().year() < 100 || result.date().year() > 9999)
        invalidCall();
    return result;
}

qint64 dateDiff(Interval interval, const QDateTime &a, const QDateTime &b, int firstDay)
{
    const QDate da = a.date(), db = b.date();
    // Counts how many multiples of the unit lie between day zero and each date: from 10:59:59 to
    // 11:00:00 one hour boundary is crossed although only a second passed.
    const auto boundaries = [&](qint64 seconds) {
        return floorDiv(dayZero().secsTo(b), seconds) - floorDiv(dayZero().secsTo(a), seconds);
    };
    switch (interval) {
    case Interval::Year:
        // Only the year numbers count, so 31 December to 1 January the next day is 1.
        return db.year() - da.year();
    case Interval::Quarter:
        // Each date becomes a running quarter index (year * 4 + quarter - 1), and the indexes are
        // subtracted.
        return (db.year() * 4 + (db.month() - 1) / 3) - (da.year() * 4 + (da.month() - 1) / 3);
    case Interval::Month:
        return (db.year() * 12 + db.month()) - (da.year() * 12 + da.month());
    case Interval::DayOfYear:
    case Interval::Day:
        return da.daysTo(db);
    case Interval::Weekday:
        // Whole seven-day spans, truncated toward zero: 13 days is 1, -13 days is -1.
        return da.daysTo(db) / 7;
    case Interval::Week:
        // Both dates are moved back to the first day of their week, so the count is how many week
        // starts lie between them.
        return startOfWeek(da, firstDay).daysTo(startOfWeek(db, firstDay)) / 7;
    case Interval::Hour:
        return boundaries(3600);
    case Interval::Minute:
        return boundaries(60);
    case Interval::Second:
        return boundaries(1);
    }
    // Reached only for a value outside the listed enumerators.
    return 0;
}

int datePart(Interval interval, const QDateTime &date, int firstDay, int firstWeek)
{
    const QDate d = date.date();
    const QTime t = date.time();
    switch (interval) {
    case Interval::Year:
        return d.year();
    case Interval::Quarter:
        return (d.month() - 1) / 3 + 1;
    case Interval::Month:
        return d.month();
    case Interval::DayOfYear:
        return d.dayOfYear();
    case Interval::Day:
        return d.day();
    case Interval::Weekday:
        return weekdayOf(d, firstDay);
    case Interval::Week:
        // Uses weekOfYear, so late December can report 1 and early January 52 or 53 depending on
        // the rules.
        return weekOfYear(d, firstDay, firstWeek);
    case Interval::Hour:
        return t.hour();
    case Interval::Minute:
        return t.minute();
    case Interval::Second:
        return t.second();
    }
    return 0;
}

} // namespace db::sql
