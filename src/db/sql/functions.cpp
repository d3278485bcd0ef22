#include "functions.h"

#include "valuecodec.h"

#include <QDateTime>
#include <QLocale>
#include <QString>
#include <sqlite3.h>

#include <cmath>

namespace db::sql {

namespace {

// ---- argument helpers -----------------------------------------------------------------------

bool isNull(sqlite3_value *v)
{
    return sqlite3_value_type(v) == SQLITE_NULL;
}

QString text(sqlite3_value *v)
{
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
    sqlite3_result_text64(ctx, utf8.constData(), utf8.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
}

void resultNumber(sqlite3_context *ctx, double value)
{
    if (value == std::floor(value) && std::fabs(value) < 9e15)
        sqlite3_result_int64(ctx, qint64(value));
    else
        sqlite3_result_double(ctx, value);
}

// The value as a number: integers and reals as they are, text when it reads as a number.
bool number(sqlite3_value *v, double *out)
{
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER:
    case SQLITE_FLOAT:
        *out = sqlite3_value_double(v);
        return true;
    case SQLITE_TEXT: {
        bool ok = false;
        *out = text(v).trimmed().toDouble(&ok);
        return ok;
    }
    default:
        return false;
    }
}

// Dates are stored as text; a date that reads as one counts in days from the classic engine's day zero.
const QDateTime dayZero = wallClock(QDate(1899, 12, 30), QTime(0, 0));

bool dateValue(sqlite3_value *v, QDateTime *out)
{
    if (sqlite3_value_type(v) != SQLITE_TEXT)
        return false;
    *out = parseStoredDate(text(v));
    return out->isValid();
}

double daysOf(const QDateTime &d)
{
    return dayZero.msecsTo(d) / 86400000.0;
}

QDateTime dateOfDays(double days)
{
    return dayZero.addMSecs(qint64(std::llround(days * 86400.0)) * 1000);
}

double bankersRound(double value, int places = 0)
{
    const double scale = std::pow(10.0, places);
    return std::nearbyint(value * scale) / scale; // the default rounding mode rounds half to even
}

void mismatch(sqlite3_context *ctx)
{
    sqlite3_result_error(ctx, "Data type mismatch in criteria expression.", -1);
}

// ---- operators ------------------------------------------------------------------------------

// + : text joins (Null propagates), numbers add, a date moves by days.
void plus(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (isNull(argv[0]) || isNull(argv[1]))
        return sqlite3_result_null(ctx);
    QDateTime date;
    double a = 0, b = 0;
    if (dateValue(argv[0], &date) && number(argv[1], &b) && sqlite3_value_type(argv[1]) != SQLITE_TEXT)
        return resultText(ctx, formatStoredDate(dateOfDays(daysOf(date) + b)));
    if (dateValue(argv[1], &date) && number(argv[0], &a) && sqlite3_value_type(argv[0]) != SQLITE_TEXT)
        return resultText(ctx, formatStoredDate(dateOfDays(daysOf(date) + a)));
    const bool bothText = sqlite3_value_type(argv[0]) == SQLITE_TEXT && sqlite3_value_type(argv[1]) == SQLITE_TEXT;
    if (!bothText && number(argv[0], &a) && number(argv[1], &b))
        return resultNumber(ctx, a + b);
    if (!bothText && (sqlite3_value_type(argv[0]) == SQLITE_TEXT) != (sqlite3_value_type(argv[1]) == SQLITE_TEXT))
        return mismatch(ctx);
    resultText(ctx, text(argv[0]) + text(argv[1]));
}

void minus(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (isNull(argv[0]) || isNull(argv[1]))
        return sqlite3_result_null(ctx);
    QDateTime a, b;
    double n = 0;
    const bool aDate = dateValue(argv[0], &a);
    const bool bDate = dateValue(argv[1], &b);
    if (aDate && bDate)
        return sqlite3_result_double(ctx, daysOf(a) - daysOf(b));
    if (aDate && number(argv[1], &n))
        return resultText(ctx, formatStoredDate(dateOfDays(daysOf(a) - n)));
    double x = 0, y = 0;
    if (number(argv[0], &x) && number(argv[1], &y))
        return resultNumber(ctx, x - y);
    mismatch(ctx);
}

// & : joins as text; Null counts as empty unless both are Null.
void concat(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (isNull(argv[0]) && isNull(argv[1]))
        return sqlite3_result_null(ctx);
    resultText(ctx, (isNull(argv[0]) ? QString() : text(argv[0])) + (isNull(argv[1]) ? QString() : text(argv[1])));
}

// \ and Mod round both operands to whole numbers first; false when the result is already given.
bool wholeOperands(sqlite3_context *ctx, sqlite3_value **argv, qint64 *x, qint64 *y)
{
    double a = 0, b = 0;
    if (isNull(argv[0]) || isNull(argv[1])) {
        sqlite3_result_null(ctx);
        return false;
    }
    if (!number(argv[0], &a) || !number(argv[1], &b)) {
        mismatch(ctx);
        return false;
    }
    *x = qint64(bankersRound(a));
    *y = qint64(bankersRound(b));
    if (*y == 0) {
        sqlite3_result_error(ctx, "Division by zero", -1);
        return false;
    }
    return true;
}

void integerDivision(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    qint64 x = 0, y = 0;
    if (wholeOperands(ctx, argv, &x, &y))
        sqlite3_result_int64(ctx, x / y);
}

void modulo(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    qint64 x = 0, y = 0;
    if (wholeOperands(ctx, argv, &x, &y))
        sqlite3_result_int64(ctx, x % y);
}

// ---- Like with the classic wildcards --------------------------------------------------------

// * any run, ? one character, # one digit, [abc] [a-z] [!a-z] one character of (not of) a set.
bool matches(const QString &s, qsizetype si, const QString &p, qsizetype pi)
{
    while (pi < p.size()) {
        const QChar c = p[pi];
        if (c == '*') {
            while (pi < p.size() && p[pi] == '*')
                ++pi;
            if (pi == p.size())
                return true;
            for (qsizetype k = si; k <= s.size(); ++k) {
                if (matches(s, k, p, pi))
                    return true;
            }
            return false;
        }
        if (si >= s.size())
            return false;
        if (c == '?') {
        } else if (c == '#') {
            if (!s[si].isDigit())
                return false;
        } else if (c == '[') {
            const qsizetype close = p.indexOf(']', pi + 1);
            if (close < 0)
                return false;
            QStringView set = QStringView(p).mid(pi + 1, close - pi - 1);
            bool negate = false;
            if (set.startsWith('!') && set.size() > 1) {
                negate = true;
                set = set.mid(1);
            }
            bool in = false;
            for (qsizetype k = 0; k < set.size(); ++k) {
                if (k + 2 < set.size() && set[k + 1] == '-') {
                    if (s[si] >= set[k] && s[si] <= set[k + 2])
                        in = true;
                    k += 2;
                } else if (s[si] == set[k]) {
                    in = true;
                }
            }
            if (in == negate)
                return false;
            pi = close;
        } else if (s[si] != c) {
            return false;
        }
        ++si;
        ++pi;
    }
    return si == s.size();
}

void like(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (isNull(argv[0]) || isNull(argv[1]))
        return sqlite3_result_null(ctx);
    sqlite3_result_int(ctx, matches(text(argv[0]).toCaseFolded(), 0, text(argv[1]).toCaseFolded(), 0));
}

// ---- text functions -------------------------------------------------------------------------

void right(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (isNull(argv[0]))
        return sqlite3_result_null(ctx);
    const qint64 n = sqlite3_value_int64(argv[1]);
    const QString s = text(argv[0]);
    resultText(ctx, n <= 0 ? QString() : s.right(n));
}

void mid(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (isNull(argv[0]))
        return sqlite3_result_null(ctx);
    const qint64 start = sqlite3_value_int64(argv[1]);
    if (start < 1)
        return sqlite3_result_error(ctx, "Invalid procedure call", -1);
    const QString s = text(argv[0]);
    resultText(ctx, argc > 2 ? s.mid(start - 1, std::max<qint64>(0, sqlite3_value_int64(argv[2]))) : s.mid(start - 1));
}

void ucase(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    isNull(argv[0]) ? sqlite3_result_null(ctx) : resultText(ctx, text(argv[0]).toUpper());
}

void lcase(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    isNull(argv[0]) ? sqlite3_result_null(ctx) : resultText(ctx, text(argv[0]).toLower());
}

void instr(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    const int first = argc == 3 ? 1 : 0;
    qint64 start = argc == 3 ? sqlite3_value_int64(argv[0]) : 1;
    if (isNull(argv[first]) || isNull(argv[first + 1]))
        return sqlite3_result_null(ctx);
    if (start < 1)
        start = 1;
    const qsizetype at = text(argv[first]).indexOf(text(argv[first + 1]), start - 1, Qt::CaseInsensitive);
    sqlite3_result_int64(ctx, at + 1);
}

void str(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    double n = 0;
    if (isNull(argv[0]))
        return sqlite3_result_null(ctx);
    if (!number(argv[0], &n))
        return mismatch(ctx);
    const QString digits = n == std::floor(n) && std::fabs(n) < 1e15 ? QString::number(qint64(n)) : QString::number(n, 'g', 15);
    resultText(ctx, n < 0 ? digits : ' ' + digits);
}

// Val reads the number a text starts with, ignoring blanks, and gives 0 when there is none.
void val(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (isNull(argv[0]))
        return sqlite3_result_null(ctx);
    QString s = text(argv[0]);
    s.remove(' ').remove('\t').remove('\n').remove('\r');
    qsizetype end = 0;
    if (end < s.size() && (s[end] == '-' || s[end] == '+'))
        ++end;
    bool dot = false, digits = false;
    while (end < s.size() && (s[end].isDigit() || (s[end] == '.' && !dot))) {
        dot = dot || s[end] == '.';
        digits = digits || s[end].isDigit();
        ++end;
    }
    if (digits && end + 1 < s.size() && (s[end] == 'e' || s[end] == 'E')) {
        qsizetype k = end + 1;
        if (k < s.size() && (s[k] == '-' || s[k] == '+'))
            ++k;
        if (k < s.size() && s[k].isDigit()) {
            while (k < s.size() && s[k].isDigit())
                ++k;
            end = k;
        }
    }
    resultNumber(ctx, digits ? s.left(end).toDouble() : 0.0);
}

void cstr(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    isNull(argv[0]) ? sqlite3_result_error(ctx, "Invalid use of Null", -1) : resultText(ctx, text(argv[0]));
}

void cint(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    double n = 0;
    if (isNull(argv[0]))
        return sqlite3_result_error(ctx, "Invalid use of Null", -1);
    if (!number(argv[0], &n))
        return mismatch(ctx);
    const double rounded = bankersRound(n);
    const double limit = sqlite3_value_int(argv[1]) == 16 ? 32768.0 : 2147483648.0;
    if (rounded < -limit || rounded > limit - 1)
        return sqlite3_result_error(ctx, "Overflow", -1);
    sqlite3_result_int64(ctx, qint64(rounded));
}

void cdbl(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    double n = 0;
    if (isNull(argv[0]))
        return sqlite3_result_error(ctx, "Invalid use of Null", -1);
    if (!number(argv[0], &n))
        return mismatch(ctx);
    sqlite3_result_double(ctx, n);
}

void cdate(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (isNull(argv[0]))
        return sqlite3_result_error(ctx, "Invalid use of Null", -1);
    double days = 0;
    QDateTime date;
    if (sqlite3_value_type(argv[0]) == SQLITE_TEXT)
        date = parseUserDate(text(argv[0]));
    else if (number(argv[0], &days))
        date = dateOfDays(days);
    if (!date.isValid())
        return mismatch(ctx);
    resultText(ctx, formatStoredDate(date));
}

void nz(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (!isNull(argv[0]))
        return sqlite3_result_value(ctx, argv[0]);
    if (argc > 1)
        return sqlite3_result_value(ctx, argv[1]);
    resultText(ctx, QString());
}

void roundTo(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    double n = 0;
    if (isNull(argv[0]))
        return sqlite3_result_null(ctx);
    if (!number(argv[0], &n))
        return mismatch(ctx);
    const int places = argc > 1 ? sqlite3_value_int(argv[1]) : 0;
    const double r = bankersRound(n, places);
    places == 0 ? resultNumber(ctx, r) : sqlite3_result_double(ctx, r);
}

void repeat(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (isNull(argv[0]) || isNull(argv[1]))
        return sqlite3_result_null(ctx);
    const qint64 n = std::clamp<qint64>(sqlite3_value_int64(argv[0]), 0, 65535);
    const QString c = sqlite3_value_type(argv[1]) == SQLITE_TEXT ? text(argv[1]).left(1) : QString(QChar(sqlite3_value_int(argv[1])));
    resultText(ctx, c.repeated(n));
}

// ---- Format: the named formats and the common patterns --------------------------------------

QString formatDate(const QDateTime &d, QString pattern)
{
    // The dialect writes minutes as "nn" and months as "m"/"mm"; Qt wants "mm" and "M"/"MM".
    static const QList<QPair<QString, QString>> named = {
        {"general date", "M/d/yyyy h:mm:ss AP"}, {"long date", "dddd, MMMM d, yyyy"}, {"medium date", "dd-MMM-yy"},
        {"short date", "M/d/yyyy"}, {"long time", "h:mm:ss AP"}, {"medium time", "h:mm AP"}, {"short time", "HH:mm"},
    };
    for (const auto &n : named) {
        if (pattern.compare(n.first, Qt::CaseInsensitive) == 0)
            return QLocale::c().toString(d, n.second);
    }
    QString qt;
    for (qsizetype i = 0; i < pattern.size();) {
        const QChar c = pattern[i].toLower();
        qsizetype run = 1;
        while (i + run < pattern.size() && pattern[i + run].toLower() == c)
            ++run;
        const QString repeatChar(run, c);
        if (c == 'm')
            qt += QString(run, 'M');
        else if (c == 'n')
            qt += QString(run, 'm');
        else if (c == 'h')
            qt += QString(run, 'H');
        else if (c == 'y' || c == 'd' || c == 's')
            qt += repeatChar;
        else if (pattern.mid(i, 5).compare(QLatin1String("AM/PM"), Qt::CaseInsensitive) == 0) {
            qt.replace('H', 'h');
            qt += QStringLiteral("AP");
            i += 5;
            continue;
        } else
            qt += '\'' + pattern.mid(i, run) + '\'';
        i += run;
    }
    return QLocale::c().toString(d, qt);
}

QString formatNumber(double n, const QString &pattern)
{
    const QString lower = pattern.toLower();
    const QLocale c(QLocale::English, QLocale::UnitedStates); // digits grouped by commas, as the locale text says
    if (lower == QLatin1String("general number"))
        return QString::number(n, 'g', 15);
    if (lower == QLatin1String("currency"))
        return (n < 0 ? QStringLiteral("($%1)") : QStringLiteral("$%1")).arg(c.toString(std::fabs(n), 'f', 2));
    if (lower == QLatin1String("fixed"))
        return QString::number(n, 'f', 2);
    if (lower == QLatin1String("standard"))
        return c.toString(n, 'f', 2);
    if (lower == QLatin1String("percent"))
        return QString::number(n * 100, 'f', 2) + '%';
    if (lower == QLatin1String("yes/no"))
        return n != 0 ? QStringLiteral("Yes") : QStringLiteral("No");
    if (lower == QLatin1String("true/false"))
        return n != 0 ? QStringLiteral("True") : QStringLiteral("False");
    if (lower == QLatin1String("on/off"))
        return n != 0 ? QStringLiteral("On") : QStringLiteral("Off");
    // Digit patterns: 0 and # before and after the point, an optional thousands comma, a trailing %.
    QString body = pattern;
    const bool percent = body.endsWith('%');
    if (percent) {
        body.chop(1);
        n *= 100;
    }
    const qsizetype point = body.indexOf('.');
    const int decimals = point < 0 ? 0 : int(body.size() - point - 1);
    const int minimum = int((point < 0 ? body : body.left(point)).count('0'));
    QString out = body.contains(',') ? c.toString(std::fabs(n), 'f', decimals) : QString::number(std::fabs(n), 'f', decimals);
    const qsizetype dot = out.indexOf('.');
    qsizetype wholeDigits = dot < 0 ? out.size() : dot;
    if (wholeDigits == 1 && out.startsWith('0') && minimum == 0)
        out.remove(0, 1);
    for (; wholeDigits < minimum; ++wholeDigits)
        out.prepend('0');
    if (n < 0)
        out.prepend('-');
    return out + (percent ? QStringLiteral("%") : QString());
}

void format(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (isNull(argv[0]))
        return sqlite3_result_null(ctx);
    const QString pattern = isNull(argv[1]) ? QString() : text(argv[1]);
    QDateTime date;
    double n = 0;
    if (pattern.isEmpty())
        return resultText(ctx, text(argv[0]));
    if (pattern == QLatin1String(">"))
        return resultText(ctx, text(argv[0]).toUpper());
    if (pattern == QLatin1String("<"))
        return resultText(ctx, text(argv[0]).toLower());
    if (dateValue(argv[0], &date))
        return resultText(ctx, formatDate(date, pattern));
    if (sqlite3_value_type(argv[0]) != SQLITE_TEXT && number(argv[0], &n))
        return resultText(ctx, formatNumber(n, pattern));
    if (pattern.contains('@')) { // fill the @ places from the right with the text's characters
        const QString s = text(argv[0]);
        QString out = pattern;
        qsizetype k = s.size() - 1;
        for (qsizetype i = out.size() - 1; i >= 0; --i) {
            if (out[i] == '@')
                out[i] = k >= 0 ? s[k--] : QChar(' ');
        }
        return resultText(ctx, (k >= 0 ? s.left(k + 1) : QString()) + out);
    }
    resultText(ctx, text(argv[0]));
}

// ---- First and Last -------------------------------------------------------------------------

struct Kept {
    sqlite3_value *value;
};

void firstStep(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    auto *kept = static_cast<Kept *>(sqlite3_aggregate_context(ctx, sizeof(Kept)));
    if (kept && !kept->value)
        kept->value = sqlite3_value_dup(argv[0]);
}

void lastStep(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    auto *kept = static_cast<Kept *>(sqlite3_aggregate_context(ctx, sizeof(Kept)));
    if (!kept)
        return;
    sqlite3_value_free(kept->value);
    kept->value = sqlite3_value_dup(argv[0]);
}

void keptFinal(sqlite3_context *ctx)
{
    auto *kept = static_cast<Kept *>(sqlite3_aggregate_context(ctx, 0));
    if (!kept || !kept->value)
        return sqlite3_result_null(ctx);
    sqlite3_result_value(ctx, kept->value);
    sqlite3_value_free(kept->value);
}

struct Scalar {
    const char *name;
    int args;
    void (*fn)(sqlite3_context *, int, sqlite3_value **);
};

const Scalar scalars[] = {
    {"jet_plus", 2, plus},       {"jet_minus", 2, minus},   {"jet_concat", 2, concat},
    {"jet_intdiv", 2, integerDivision}, {"jet_mod", 2, modulo}, {"jet_like", 2, like},
    {"jet_right", 2, right},     {"jet_mid", 2, mid},       {"jet_mid", 3, mid},
    {"jet_ucase", 1, ucase},     {"jet_lcase", 1, lcase},   {"jet_instr", 2, instr},
    {"jet_instr", 3, instr},     {"jet_str", 1, str},       {"jet_val", 1, val},
    {"jet_cstr", 1, cstr},       {"jet_cint", 2, cint},     {"jet_cdbl", 1, cdbl},
    {"jet_cdate", 1, cdate},     {"jet_nz", 1, nz},         {"jet_nz", 2, nz},
    {"jet_round", 1, roundTo},   {"jet_round", 2, roundTo}, {"jet_string", 2, repeat},
    {"jet_format", 2, format},
};

} // namespace

void registerDialectFunctions(sqlite3 *db)
{
    for (const Scalar &s : scalars)
        sqlite3_create_function_v2(db, s.name, s.args, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, s.fn, nullptr,
                                   nullptr, nullptr);
    sqlite3_create_function_v2(db, "jet_first", 1, SQLITE_UTF8, nullptr, nullptr, firstStep, keptFinal, nullptr);
    sqlite3_create_function_v2(db, "jet_last", 1, SQLITE_UTF8, nullptr, nullptr, lastStep, keptFinal, nullptr);
}

} // namespace db::sql
