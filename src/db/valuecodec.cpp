/*
 * Converts values between QVariant and the SQLite column forms used for each field type.
 * convertForField checks a caller's value and coerces it to the field's type, raising
 * ConversionError when it cannot; bindStored and resultStored then write it as an integer, real,
 * text or blob through the shared storedForm. readStored and readStoredInto read a column back and
 * fall back to the column's own SQLite type when a file holds something other than the expected
 * form. Dates are stored as "yyyy-MM-dd hh:mm:ss" text and kept as UTC clock values so no time
 * zone shifts them, while parseUserDate accepts other written forms.
 */
#include "valuecodec.h"

#include "engineerror.h"

#include <QRegularExpression>
#include <QUuid>
#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace db {

namespace {

// Marked noreturn so a value-returning function may end with this call.
[[noreturn]] void conversionFailed()
{
    raise(Err::ConversionError);
}

qint64 toWhole(const QVariant &value, qint64 low, qint64 high)
{
    bool ok = false;
    double number = 0;
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool() ? StoredTrue : 0;
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UChar: {
        const qint64 whole = value.toLongLong();
        if (whole < low || whole > high)
            raise(Err::ConversionError);
        return whole;
    }
    case QMetaType::QString:
        // Trimmed so text such as " 12 " parses.
        number = value.toString().trimmed().toDouble(&ok);
        break;
    default:
        number = value.toDouble(&ok);
    }
    // Unparsable input, NaN and infinity all raise.
    if (!ok || !std::isfinite(number))
        conversionFailed();
    // The classic engine rounds half to even when it stores a fraction in a whole-number field.
    const double rounded = std::nearbyint(number);
    if (rounded < double(low) || rounded > double(high))
        conversionFailed();
    return qint64(rounded);
}

// True reads as -1.0 and false as 0.0; text is trimmed before parsing, and NaN, infinity or
// unparsable text raise ConversionError.
double toReal(const QVariant &value)
{
    if (value.typeId() == QMetaType::Bool)
        return value.toBool() ? -1.0 : 0.0;
    bool ok = false;
    const double number = value.typeId() == QMetaType::QString ? value.toString().trimmed().toDouble(&ok)
                                                              : value.toDouble(&ok);
    if (!ok || !std::isfinite(number))
        conversionFailed();
    return number;
}

// The words true, yes, on and false, no, off count in any case; other text must parse as a number
// where nonzero is true, so "0" is false, "2" is true and "maybe" raises.
bool toBoolean(const QVariant &value)
{
    if (value.typeId() == QMetaType::Bool)
        return value.toBool();
    if (value.typeId() == QMetaType::QString) {
        const QString text = value.toString().trimmed().toLower();
        static const QStringList yes = {QStringLiteral("true"), QStringLiteral("yes"), QStringLiteral("on")};
        static const QStringList no = {QStringLiteral("false"), QStringLiteral("no"), QStringLiteral("off")};
        if (yes.contains(text))
            return true;
        if (no.contains(text))
            return false;
    }
    return toReal(value) != 0.0;
}

// Two overloads so the date reader below works on both QChar and char text.
int digitValue(QChar c)
{
    return c.unicode() >= '0' && c.unicode() <= '9' ? c.unicode() - '0' : -1;
}

int digitValue(char c)
{
    return c >= '0' && c <= '9' ? c - '0' : -1;
}

template <typename Char>
int twoDigits(const Char *p)
{
    const int high = digitValue(p[0]), low = digitValue(p[1]);
    return high < 0 || low < 0 ? -1 : high * 10 + low;
}

// The stored form "yyyy-MM-dd hh:mm:ss", read without building a string; invalid for any other shape.
template <typename Char>
QDateTime storedFormDate(const Char *p, qsizetype size)
{
    // Separators must sit at fixed positions; the year is then read as two pairs, e.g. "2024" as
    // 20 and 24.
    if (size != 19 || p[4] != '-' || p[7] != '-' || p[10] != ' ' || p[13] != ':' || p[16] != ':')
        return {};
    const int hi = twoDigits(p), lo = twoDigits(p + 2);
    const int month = twoDigits(p + 5), day = twoDigits(p + 8);
    const int hour = twoDigits(p + 11), minute = twoDigits(p + 14), second = twoDigits(p + 17);
    if (hi < 0 || lo < 0 || month < 0 || day < 0 || hour < 0 || minute < 0 || second < 0)
        return {};
    const QDate date(hi * 100 + lo, month, day);
    const QTime time(hour, minute, second);
    // QDate and QTime reject out-of-range parts such as a thirtieth of February or hour 24.
    if (!date.isValid() || !time.isValid())
        return {};
    return wallClock(date, time);
}

QString columnString(sqlite3_stmt *stmt, int col)
{
    // Built from the byte count rather than a terminating zero.
    return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, col)),
                             sqlite3_column_bytes(stmt, col));
}

} // namespace

namespace {

// "yyyy-MM-dd hh:mm:ss" into a 19-byte buffer; runs for every date a record set writes.
void writeStoredDate(const QDateTime &value, char *out)
{
    const QDate d = value.date();
    const QTime t = value.time();
    const auto put = [](char *at, int number, int digits) {
        for (int i = digits - 1; i >= 0; --i) {
            at[i] = char('0' + number % 10);
            number /= 10;
        }
    };
    // Years outside 0 to 9999 are clamped so four digits always hold them.
    put(out, std::clamp(d.year(), 0, 9999), 4);
    out[4] = '-';
    put(out + 5, d.month(), 2);
    out[7] = '-';
    put(out + 8, d.day(), 2);
    out[10] = ' ';
    put(out + 11, t.hour(), 2);
    out[13] = ':';
    put(out + 14, t.minute(), 2);
    out[16] = ':';
    put(out + 17, t.second(), 2);
}

} // namespace

QString formatStoredDate(const QDateTime &value)
{
    char text[19];
    writeStoredDate(value, text);
    // Exactly 19 bytes, with no terminator written or needed.
    return QString::fromLatin1(text, 19);
}

QDateTime wallClock(QDate date, QTime time)
{
    // UTC stands in as a zone with no offset and no daylight-saving changes, so the clock read is
    // the clock stored.
    return QDateTime(date, time, Qt::UTC);
}

QDateTime parseStoredDate(const QString &text)
{
    // The exact stored shape is tried first, without regular expressions or format parsing;
    // anything else goes through the user forms.
    const QDateTime stored = storedFormDate(text.constData(), text.size());
    return stored.isValid() ? stored : parseUserDate(text);
}

// Tries the short-year form, then a fixed list of forms in order, then ISO date, then a time
// alone; empty or unmatched text gives an invalid QDateTime.
QDateTime parseUserDate(const QString &input)
{
    const QString text = input.trimmed();
    if (text.isEmpty())
        return {};
    // Two-digit years as the classic engine reads them (its own saved queries hold #1/1/95#): 30 to 99 are
    // 1930 to 1999, 00 to 29 are 2000 to 2029.
    static const QRegularExpression shortYear(QStringLiteral("^(\\d{1,2})/(\\d{1,2})/(\\d{2})$"));
    if (const QRegularExpressionMatch m = shortYear.match(text); m.hasMatch()) {
        const int year = m.captured(3).toInt();
        // Month comes first: "1/2/95" gives January 2, 1995 and "3/4/05" gives March 4, 2005.
        const QDate date(year < 30 ? 2000 + year : 1900 + year, m.captured(1).toInt(), m.captured(2).toInt());
        return date.isValid() ? wallClock(date, QTime(0, 0)) : QDateTime();
    }
    // Date and time are read apart: a whole-text parse would take the clock as local time, and a clock
    // that a daylight-saving change skips there would read as another time or none.
    struct Form {
        const char *date;
        char separator; // between date and time; none for a date alone
        const char *time;
    };
    static const Form forms[] = {
        {"yyyy-MM-dd", ' ', "HH:mm:ss"},   {"yyyy-MM-dd", 'T', "HH:mm:ss"},     {"yyyy-MM-dd", ' ', "HH:mm"},
        {"yyyy-MM-dd", 'T', "HH:mm:ss.zzz"}, {"yyyy-MM-dd", ' ', "HH:mm:ss.zzz"}, {"M/d/yyyy", ' ', "h:mm:ss AP"},
        {"M/d/yyyy", ' ', "h:mm AP"},      {"M/d/yyyy", ' ', "H:mm:ss"},        {"M/d/yyyy", ' ', "H:mm"},
        {"M/d/yyyy", 0, nullptr},
    };
    for (const Form &form : forms) {
        if (!form.separator) {
            const QDate date = QDate::fromString(text, QLatin1String(form.date));
            if (date.isValid())
                return wallClock(date, QTime(0, 0));
            continue;
        }
        // Splits at the first separator, so in "1/2/2024 3:05 PM" the date is "1/2/2024" and the
        // time "3:05 PM", whose own space lies past the split.
        const qsizetype split = text.indexOf(QLatin1Char(form.separator));
        if (split < 0)
            continue;
        const QDate date = QDate::fromString(text.left(split), QLatin1String(form.date));
        const QTime time = QTime::fromString(text.mid(split + 1), QLatin1String(form.time));
        // Both halves must parse for a form to match; otherwise the next form is tried.
        if (date.isValid() && time.isValid())
            return wallClock(date, time);
    }
    const QDate dateOnly = QDate::fromString(text, Qt::ISODate);
    if (dateOnly.isValid())
        return wallClock(dateOnly, QTime(0, 0));
    const QTime timeOnly = QTime::fromString(text, QStringLiteral("H:mm:ss"));
    if (timeOnly.isValid())
        return wallClock(QDate(1899, 12, 30), timeOnly); // the classic engine's day zero
    return {};
}

QVariant convertForField(const QVariant &value, FieldType type)
{
    // Null or invalid input gives null for every type. Each case returns the form storedForm
    // expects for that type or raises ConversionError.
    if (!value.isValid() || value.isNull())
        return QVariant();
    switch (type) {
    case FieldType::Boolean:
        return QVariant(toBoolean(value));
    case FieldType::Byte:
        return QVariant(int(toWhole(value, 0, 255)));
    case FieldType::Integer:
        return QVariant(int(toWhole(value, -32768, 32767)));
    case FieldType::Long:
        // Wider than the classic 32 bits so that files from other tools keep their large keys.
        return QVariant(toWhole(value, std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max()));
    case FieldType::Currency:
        // Rounded to four decimals, e.g. 1.23456 gives 1.2346.
        return QVariant(std::round(toReal(value) * 10000.0) / 10000.0);
    case FieldType::Single:
        // Passed through float so only single precision remains, e.g. 0.1 reads back as
        // 0.100000001490116...
        return QVariant(double(float(toReal(value))));
    case FieldType::Double:
        return QVariant(toReal(value));
    case FieldType::Date: {
        if (value.typeId() == QMetaType::QDateTime)
            return value;
        if (value.typeId() == QMetaType::QDate)
            return QVariant(wallClock(value.toDate(), QTime(0, 0)));
        if (value.typeId() == QMetaType::QString) {
            const QDateTime parsed = parseUserDate(value.toString());
            if (!parsed.isValid())
                conversionFailed();
            return QVariant(parsed);
        }
        // A number is a day count from the classic engine's day zero.
        const double days = toReal(value);
        const QDateTime zero(QDate(1899, 12, 30), QTime(0, 0));
        // Rounded to whole seconds: 1.5 gives 1899-12-31 12:00:00 and -1 gives 1899-12-29.
        return QVariant(zero.addMSecs(qint64(std::llround(days * 86400.0) * 1000)));
    }
    case FieldType::Text:
    case FieldType::Memo:
        if (value.typeId() == QMetaType::QString)
            return value;
        if (value.typeId() == QMetaType::Bool)
            return QVariant(value.toBool() ? QStringLiteral("True") : QStringLiteral("False"));
        if (value.typeId() == QMetaType::QDateTime)
            return QVariant(formatStoredDate(value.toDateTime()));
        return QVariant(value.toString());
    case FieldType::LongBinary:
        return QVariant(value.toByteArray());
    case FieldType::Guid: {
        const QUuid uuid(value.toString());
        // Blank text is accepted without error; other text that QUuid cannot read raises. Readable
        // text is stored upper case with braces.
        if (uuid.isNull() && !value.toString().trimmed().isEmpty())
            conversionFailed();
        return QVariant(uuid.toString(QUuid::WithBraces).toUpper());
    }
    }
    conversionFailed();
}

namespace {

// The five column shapes a stored value can take.
enum class Stored { Null, Whole, Real, Text, Blob };

// The form a field of that type keeps the value in; text and blob bytes go to bytes.
Stored storedForm(const QVariant &value, FieldType type, qint64 &whole, double &real, QByteArray &bytes)
{
    if (!value.isValid() || value.isNull())
        return Stored::Null;
    switch (type) {
    case FieldType::Boolean:
        whole = value.toBool() ? StoredTrue : 0;
        return Stored::Whole;
    case FieldType::Byte:
    case FieldType::Integer:
    case FieldType::Long:
        // Uses plain conversions without checks, so the value is expected to have gone through
        // convertForField first.
        whole = value.toLongLong();
        return Stored::Whole;
    case FieldType::Currency:
    case FieldType::Single:
    case FieldType::Double:
        real = value.toDouble();
        return Stored::Real;
    case FieldType::Date:
        // A date is written straight into the 19-byte buffer in its stored text form.
        bytes.resize(19);
        writeStoredDate(value.toDateTime(), bytes.data());
        return Stored::Text;
    case FieldType::LongBinary:
        bytes = value.toByteArray();
        return Stored::Blob;
    case FieldType::Text:
    case FieldType::Memo:
    case FieldType::Guid:
        bytes = value.toString().toUtf8();
        return Stored::Text;
    }
    return Stored::Null;
}

} // namespace

// Binds with SQLITE_STATIC, so SQLite reads keepAlive without copying it; the buffer must stay
// alive and unchanged until the statement is stepped or rebound, and each bound parameter needs
// its own buffer.
void bindStored(sqlite3_stmt *stmt, int index, const QVariant &value, FieldType type, QByteArray &keepAlive)
{
    qint64 whole = 0;
    double real = 0;
    switch (storedForm(value, type, whole, real, keepAlive)) {
    case Stored::Null:
        sqlite3_bind_null(stmt, index);
        return;
    case Stored::Whole:
        sqlite3_bind_int64(stmt, index, whole);
        return;
    case Stored::Real:
        sqlite3_bind_double(stmt, index, real);
        return;
    case Stored::Text:
        sqlite3_bind_text64(stmt, index, keepAlive.constData(), keepAlive.size(), SQLITE_STATIC, SQLITE_UTF8);
        return;
    case Stored::Blob:
        sqlite3_bind_blob64(stmt, index, keepAlive.constData(), keepAlive.size(), SQLITE_STATIC);
        return;
    }
}

// Uses SQLITE_TRANSIENT because the bytes live in a local buffer that ends with this call.
void resultStored(sqlite3_context *context, const QVariant &value, FieldType type)
{
    qint64 whole = 0;
    double real = 0;
    QByteArray bytes;
    switch (storedForm(value, type, whole, real, bytes)) {
    case Stored::Null:
        sqlite3_result_null(context);
        return;
    case Stored::Whole:
        sqlite3_result_int64(context, whole);
        return;
    case Stored::Real:
        sqlite3_result_double(context, real);
        return;
    case Stored::Text:
        sqlite3_result_text64(context, bytes.constData(), bytes.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
        return;
    case Stored::Blob:
        sqlite3_result_blob64(context, bytes.constData(), bytes.size(), SQLITE_TRANSIENT);
        return;
    }
}

// Reads the value by the column's own SQLite type, ignoring any field type; SQL NULL gives an
// invalid QVariant.
QVariant readNatural(sqlite3_stmt *stmt, int col)
{
    switch (sqlite3_column_type(stmt, col)) {
    case SQLITE_INTEGER:
        return QVariant(qint64(sqlite3_column_int64(stmt, col)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(stmt, col));
    case SQLITE_TEXT:
        return QVariant(columnString(stmt, col));
    case SQLITE_BLOB:
        return QVariant(QByteArray(static_cast<const char *>(sqlite3_column_blob(stmt, col)),
                                   sqlite3_column_bytes(stmt, col)));
    default:
        return QVariant();
    }
}

QVariant readStored(sqlite3_stmt *stmt, int col, FieldType type)
{
    const int stored = sqlite3_column_type(stmt, col);
    if (stored == SQLITE_NULL)
        return QVariant();
    switch (type) {
    case FieldType::Boolean:
        // Any nonzero whole number is true.
        return QVariant(sqlite3_column_int64(stmt, col) != 0);
    case FieldType::Byte:
    case FieldType::Integer:
        // Read as a whole number and cut to int; no range check is made here.
        return QVariant(int(sqlite3_column_int64(stmt, col)));
    case FieldType::Long: {
        if (stored != SQLITE_INTEGER && stored != SQLITE_FLOAT)
            return readNatural(stmt, col); // a foreign file may hold anything here
        const qint64 whole = sqlite3_column_int64(stmt, col);
        // Values that fit an int come back as int, others as qint64, e.g. 5 as int and 3000000000
        // as qint64.
        if (whole >= std::numeric_limits<int>::min() && whole <= std::numeric_limits<int>::max())
            return QVariant(int(whole));
        return QVariant(whole);
    }
    case FieldType::Currency:
    case FieldType::Single:
    case FieldType::Double:
        if (stored == SQLITE_TEXT || stored == SQLITE_BLOB)
            return readNatural(stmt, col);
        return QVariant(sqlite3_column_double(stmt, col));
    case FieldType::Date: {
        // The exact stored shape is tried first; other text is parsed as a user date, and text
        // that is no date comes back unchanged so nothing is lost.
        if (stored == SQLITE_TEXT) {
            const char *bytes = reinterpret_cast<const char *>(sqlite3_column_text(stmt, col));
            const QDateTime clock = storedFormDate(bytes, sqlite3_column_bytes(stmt, col));
            if (clock.isValid())
                return QVariant(clock);
            const QString text = columnString(stmt, col);
            const QDateTime parsed = parseUserDate(text);
            return parsed.isValid() ? QVariant(parsed) : QVariant(text);
        }
        return readNatural(stmt, col);
    }
    case FieldType::LongBinary:
        if (stored == SQLITE_BLOB)
            return readNatural(stmt, col);
        // A non-blob value in a binary field comes back as the bytes of its natural value.
        return QVariant(readNatural(stmt, col).toByteArray());
    case FieldType::Text:
    case FieldType::Memo:
    case FieldType::Guid:
        if (stored == SQLITE_TEXT)
            return QVariant(columnString(stmt, col));
        // A non-text value in a text field comes back as its natural value turned into a string.
        return QVariant(readNatural(stmt, col).toString());
    }
    return readNatural(stmt, col);
}

namespace {

// ASCII text straight into the cell's unshared string; false for anything else.
bool reuseAsciiText(const char *bytes, int size, QVariant &cell)
{
    if (cell.typeId() != QMetaType::QString)
        return false;
    for (int i = 0; i < size; ++i) {
        if (static_cast<unsigned char>(bytes[i]) >= 0x80)
            return false;
    }
    // Each ASCII byte equals its UTF-16 code unit, so widening byte by byte is exact.
    QString &text = *static_cast<QString *>(cell.data());
    // Resizing the string already in the cell lets a cell read row after row reuse its buffer when
    // it is large enough.
    text.resize(size);
    char16_t *out = reinterpret_cast<char16_t *>(text.data());
    for (int i = 0; i < size; ++i)
        out[i] = char16_t(bytes[i]);
    return true;
}

} // namespace

// A fast path for text columns read into an existing cell; every other case, and non-ASCII text,
// goes through readStored.
void readStoredInto(sqlite3_stmt *stmt, int col, FieldType type, QVariant &cell)
{
    const bool text = type == FieldType::Text || type == FieldType::Memo || type == FieldType::Guid;
    if (text && sqlite3_column_type(stmt, col) == SQLITE_TEXT) {
        const char *bytes = reinterpret_cast<const char *>(sqlite3_column_text(stmt, col));
        const int size = sqlite3_column_bytes(stmt, col);
        if (reuseAsciiText(bytes, size, cell))
            return;
    }
    cell = readStored(stmt, col, type);
}

} // namespace db
