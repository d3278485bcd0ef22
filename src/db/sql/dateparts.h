#pragma once

#include <QDateTime>
#include <QString>

namespace db::sql {

// Dates as the classic engine counts them: days from 30 December 1899, the time as the fraction.
double serialOf(const QDateTime &date);
QDateTime dateOfSerial(double days);

// The interval words of DateAdd, DateDiff and DatePart.
enum class Interval { Year, Quarter, Month, DayOfYear, Day, Weekday, Week, Hour, Minute, Second };

// The interval a word names ("yyyy", "q", "m", "y", "d", "w", "ww", "h", "n", "s", any case); raises 5 for
// another word.
Interval intervalOf(const QString &word);

// The first day of the week (1 Sunday .. 7 Saturday; 0 the system's, Sunday) and the first week of the
// year (1 the week of January 1, 2 the first week of four days, 3 the first full week; 0 the system's,
// January 1) as the classic functions take them; raise 5 when out of range.
int firstDayOfWeek(double value);
int firstWeekOfYear(double value);

// 1 .. 7, counted from the given first day of the week.
int weekdayOf(QDate date, int firstDay);
// The week of the year a date falls in; a date before the first week belongs to the last week of the
// year before, and a date in the next year's first week to that week.
int weekOfYear(QDate date, int firstDay, int firstWeek);

// number whole intervals added to date (months and years end on the month's last day when the day does
// not exist there); raises 5 when the result leaves the years 100 to 9999.
QDateTime dateAdd(Interval interval, double number, const QDateTime &date);

// The number of interval boundaries crossed from a to b (negative when b is earlier): "yyyy" counts year
// ends, "ww" the first days of the week passed, "w" whole weeks of seven days.
qint64 dateDiff(Interval interval, const QDateTime &a, const QDateTime &b, int firstDay);

int datePart(Interval interval, const QDateTime &date, int firstDay, int firstWeek);

} // namespace db::sql
