/*
 * Implements the dialect's operators and built-in functions as SQLite scalar functions. Most
 * functions test for Null first, read their arguments through the shared helpers (number, text,
 * dateValue), and end with a result or an engine error given through mismatch or fail. Dates
 * travel as stored text, so date arithmetic converts them to day serials with serialOf, computes,
 * and formats the result back with formatStoredDate. The table scalars maps each jet_ name and
 * argument count to one of these functions, and registerDialectFunctions registers it together
 * with the date, choice and aggregate groups.
 */
#include "functions.h"

#include "dateparts.h"
#include "engineerror.h"
#include "functionargs.h"
#include "valuecodec.h"

#include <QDateTime>
#include <QString>
#include <sqlite3.h>

#include <cmath>

namespace db::sql {

namespace {

// ---- operators ------------------------------------------------------------------------------

// + : text joins (Null propagates), numbers add, a date moves by days.
void plus(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (isNull(argv[0]) || isNull(argv[1]))
        return sqlite3_result_null(ctx);
    QDateTime date;
    double a = 0, b = 0;
    // A date plus a number that is not text moves the date by that many days, in either order; a
    // date plus a numeric text is not date arithmetic and falls through to the joining below.
    if (dateValue(argv[0], &date) && number(argv[1], &b) && sqlite3_value_type(argv[1]) != SQLITE_TEXT)
        return resultText(ctx, formatStoredDate(dateOfSerial(serialOf(date) + b)));
    if (dateValue(argv[1], &date) && number(argv[0], &a) && sqlite3_value_type(argv[0]) != SQLITE_TEXT)
        return resultText(ctx, formatStoredDate(dateOfSerial(serialOf(date) + a)));
    // Two texts join, so "1" + "2" gives "12"; with one text and one number the text must read as
    // a number, so "1" + 2 gives 3 and "a" + 2 raises the mismatch.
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
    // Two dates give their distance in days, always as a real.
    if (aDate && bDate)
        return sqlite3_result_double(ctx, serialOf(a) - serialOf(b));
    // Unlike plus, a date minus a text that reads as a number still moves the date back.
    if (aDate && number(argv[1], &n))
        return resultText(ctx, formatStoredDate(dateOfSerial(serialOf(a) - n)));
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
        fail(ctx, Err::DivisionByZero);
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
    // The remainder takes the dividend's sign, so -7 Mod 2 gives -1.
    if (wholeOperands(ctx, argv, &x, &y))
        sqlite3_result_int64(ctx, x % y);
}

// ---- Like with the classic wildcards --------------------------------------------------------

// * any run, ? one character, # one digit, [abc] [a-z] [!a-z] one character of (not of) a set.
bool matches(const QString &s, qsizetype si, const QString &p, qsizetype pi)
{
    // pi walks the pattern and si the text; the match succeeds only when both run out together.
    while (pi < p.size()) {
        const QChar c = p[pi];
        if (c == '*') {
            // A run of stars acts as one. A trailing star matches any rest; otherwise each split
            // point from si to the end, the empty rest included, is tried recursively, so "a*c"
            // against "abbc" succeeds at the split before "c".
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
            // "!" negates only when more follows it, so "[!]" matches a literal "!".
            if (set.startsWith('!') && set.size() > 1) {
                negate = true;
                set = set.mid(1);
            }
            bool in = false;
            for (qsizetype k = 0; k < set.size(); ++k) {
                // A hyphen between two characters makes an inclusive range by code unit; a hyphen
                // first or last in the set is a literal.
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
            // pi moves onto the "]", so the shared increments below step past the whole set and
            // the one matched character.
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
    // Both sides are case folded, so Like ignores case; the result is 1 or 0.
    sqlite3_result_int(ctx, matches(text(argv[0]).toCaseFolded(), 0, text(argv[1]).toCaseFolded(), 0));
}

// ---- text functions -------------------------------------------------------------------------

void right(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (isNull(argv[0]))
        return sqlite3_result_null(ctx);
    const qint64 n = sqlite3_value_int64(argv[1]);
    const QString s = text(argv[0]);
    // A count past the length gives the whole text.
    resultText(ctx, n <= 0 ? QString() : s.right(n));
}

void mid(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (isNull(argv[0]))
        return sqlite3_result_null(ctx);
    const qint64 start = sqlite3_value_int64(argv[1]);
    // Start counts from 1. A start past the end gives empty text and a negative length counts as
    // 0, so Mid("abcdef", 2, 3) gives "bcd".
    if (start < 1)
        return fail(ctx, Err::InvalidProcedureCall);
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
    // With three arguments the start comes first, as InStr(start, text, find); with two it is 1.
    const int first = argc == 3 ? 1 : 0;
    qint64 start = argc == 3 ? sqlite3_value_int64(argv[0]) : 1;
    if (isNull(argv[first]) || isNull(argv[first + 1]))
        return sqlite3_result_null(ctx);
    if (start < 1)
        start = 1;
    // The search ignores case, and indexOf's -1 for no match becomes 0; InStr(3, "abcabc", "A")
    // searches from index 2 and gives 4.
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
    // A number that is not negative gets a leading blank in place of the sign, so 5 gives " 5" and
    // -5 gives "-5".
    resultText(ctx, n < 0 ? digits : ' ' + digits);
}

// "&H" and "&O" numbers read as the classic literals: up to 16 bits as an Integer and up to 32 as a Long,
// so "&HFFFF" is -1; more than 32 bits overflow.
void radixNumber(sqlite3_context *ctx, const QString &s)
{
    const int radix = s[1].toUpper() == 'H' ? 16 : 8;
    quint64 value = 0;
    for (qsizetype i = 2; i < s.size(); ++i) {
        bool ok = false;
        const int digit = QStringView(s).mid(i, 1).toInt(&ok, radix);
        // Reading stops at the first character that is not a digit of the radix, so "&H1G" gives
        // 1.
        if (!ok)
            break;
        value = value * radix + quint64(digit);
        // Testing after every digit keeps value within 32 bits before the next multiply, so the
        // 64-bit value cannot wrap.
        if (value > 0xFFFFFFFFull)
            return fail(ctx, Err::Overflow);
    }
    // Up to 0xFFFF the bits read as a signed 16-bit value and above that as a signed 32-bit one,
    // so "&H10000" gives 65536 and "&O17" gives 15.
    sqlite3_result_int64(ctx, value <= 0xFFFF ? qint64(qint16(value)) : qint64(qint32(value)));
}

// Val reads the number a text starts with, ignoring blanks, and gives 0 when there is none.
void val(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (isNull(argv[0]))
        return sqlite3_result_null(ctx);
    QString s = text(argv[0]);
    // Blanks are removed everywhere, not only in front, so "  -1 2.5e2x" reads as "-12.5e2x".
    s.remove(' ').remove('\t').remove('\n').remove('\r');
    if (s.size() > 1 && s[0] == '&' && (s[1].toUpper() == 'H' || s[1].toUpper() == 'O'))
        return radixNumber(ctx, s);
    qsizetype end = 0;
    if (end < s.size() && (s[end] == '-' || s[end] == '+'))
        ++end;
    bool dot = false, digits = false;
    // Only one dot is taken, so "1.2.3" stops before the second dot and gives 1.2.
    while (end < s.size() && (s[end].isDigit() || (s[end] == '.' && !dot))) {
        dot = dot || s[end] == '.';
        digits = digits || s[end].isDigit();
        ++end;
    }
    // The exponent counts only when a digit follows it, so "-12.5e2x" ends after "e2" and gives
    // -1250, while "3e" gives 3.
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
    // Text with no digit, such as "abc" or "-", gives 0.
    resultNumber(ctx, digits ? s.left(end).toDouble() : 0.0);
}

void cstr(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    isNull(argv[0]) ? fail(ctx, Err::InvalidUseOfNull) : resultText(ctx, text(argv[0]));
}

void cint(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    double n = 0;
    if (isNull(argv[0]))
        return fail(ctx, Err::InvalidUseOfNull);
    if (!number(argv[0], &n))
        return mismatch(ctx);
    const double rounded = bankersRound(n);
    // A second argument of 16 selects the range -32768..32767 and anything else the 32-bit range;
    // rounding comes first, so 32767.5 becomes 32768 and overflows.
    const double limit = sqlite3_value_int(argv[1]) == 16 ? 32768.0 : 2147483648.0;
    if (rounded < -limit || rounded > limit - 1)
        return fail(ctx, Err::Overflow);
    sqlite3_result_int64(ctx, qint64(rounded));
}

void cdbl(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    double n = 0;
    if (isNull(argv[0]))
        return fail(ctx, Err::InvalidUseOfNull);
    if (!number(argv[0], &n))
        return mismatch(ctx);
    sqlite3_result_double(ctx, n);
}

void cdate(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (isNull(argv[0]))
        return fail(ctx, Err::InvalidUseOfNull);
    double days = 0;
    QDateTime date;
    // Text goes through the user date parser and numbers are taken as day serials; any other type
    // leaves date invalid and ends in the mismatch.
    if (sqlite3_value_type(argv[0]) == SQLITE_TEXT)
        date = parseUserDate(text(argv[0]));
    else if (number(argv[0], &days))
        date = dateOfSerial(days);
    if (!date.isValid())
        return mismatch(ctx);
    resultText(ctx, formatStoredDate(date));
}

void nz(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    // The value passes through unchanged, type included; Null with no replacement gives empty
    // text.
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
    // Round(2.5) gives 2 and Round(0.125, 2) gives 0.12; only when no places are given can the
    // result come back as an integer.
    places == 0 ? resultNumber(ctx, r) : sqlite3_result_double(ctx, r);
}

void repeat(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (isNull(argv[0]) || isNull(argv[1]))
        return sqlite3_result_null(ctx);
    // The count is held to 0..65535, and a number as the second argument is a character code, so
    // String(3, 65) gives "AAA" while String(3, "xyz") gives "xxx".
    const qint64 n = std::clamp<qint64>(sqlite3_value_int64(argv[0]), 0, 65535);
    const QString c = sqlite3_value_type(argv[1]) == SQLITE_TEXT ? text(argv[1]).left(1) : QString(QChar(sqlite3_value_int(argv[1])));
    resultText(ctx, c.repeated(n));
}

// ---- Replace --------------------------------------------------------------------------------

// Replace(text, find, with [, start [, count [, compare]]]): the text from start on with count
// replacements (all when -1); compare 1 ignores case.
void replace(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (isNull(argv[0]))
        return sqlite3_result_null(ctx);
    if (isNull(argv[1]) || isNull(argv[2]))
        return fail(ctx, Err::InvalidUseOfNull);
    double start = 1, count = -1, compare = 0;
    // Each optional argument must be a number and not Null; when one fails, requiredNumber has
    // already set the error.
    if ((argc > 3 && !requiredNumber(ctx, argv[3], &start)) || (argc > 4 && !requiredNumber(ctx, argv[4], &count)) ||
        (argc > 5 && !requiredNumber(ctx, argv[5], &compare)))
        return;
    start = bankersRound(start);
    count = bankersRound(count);
    if (start < 1 || count < -1 || (compare != 0 && compare != 1))
        return fail(ctx, Err::InvalidProcedureCall);
    const QString whole = text(argv[0]);
    // The result begins at start, dropping the text before it, so Replace("abcabc", "a", "x", 2)
    // gives "bcxbc"; a start past the end gives empty text.
    if (start > whole.size())
        return resultText(ctx, QString());
    const QString subject = whole.mid(qsizetype(start) - 1);
    const QString find = text(argv[1]);
    const QString with = text(argv[2]);
    const Qt::CaseSensitivity cs = compare == 1 ? Qt::CaseInsensitive : Qt::CaseSensitive;
    // An empty find leaves the subject as it is, which also keeps the loop below from matching at
    // the same position without end.
    if (find.isEmpty())
        return resultText(ctx, subject);
    QString out;
    qsizetype from = 0;
    // Matches are found left to right without overlap as from moves past each one; a count of 0
    // makes no replacement.
    for (qint64 done = 0; count < 0 || done < count; ++done) {
        const qsizetype at = subject.indexOf(find, from, cs);
        if (at < 0)
            break;
        out += QStringView(subject).mid(from, at - from);
        out += with;
        from = at + find.size();
    }
    out += QStringView(subject).mid(from);
    resultText(ctx, out);
}

// ---- division -------------------------------------------------------------------------------

// / : Null propagates; a zero divisor raises Division by zero, or Overflow when the dividend is 0 too.
void divide(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    double a = 0, b = 0;
    if (isNull(argv[0]) || isNull(argv[1]))
        return sqlite3_result_null(ctx);
    if (!number(argv[0], &a) || !number(argv[1], &b))
        return mismatch(ctx);
    if (b == 0)
        return fail(ctx, a == 0 ? Err::Overflow : Err::DivisionByZero);
    // A finite quotient too large for a double, such as 1e308 / 1e-10, raises Overflow as well;
    // any other quotient is returned as a real.
    if (!std::isfinite(a / b))
        return fail(ctx, Err::Overflow);
    sqlite3_result_double(ctx, a / b);
}

// jet_mid, jet_instr, jet_nz and jet_round appear once per argument count and their functions read
// argc to tell the forms apart; -1 lets SQLite pass any count.
const ScalarFunction scalars[] = {
    {"jet_plus", 2, plus},       {"jet_minus", 2, minus},   {"jet_concat", 2, concat},
    {"jet_intdiv", 2, integerDivision}, {"jet_mod", 2, modulo}, {"jet_like", 2, like},
    {"jet_right", 2, right},     {"jet_mid", 2, mid},       {"jet_mid", 3, mid},
    {"jet_ucase", 1, ucase},     {"jet_lcase", 1, lcase},   {"jet_instr", 2, instr},
    {"jet_instr", 3, instr},     {"jet_str", 1, str},       {"jet_val", 1, val},
    {"jet_cstr", 1, cstr},       {"jet_cint", 2, cint},     {"jet_cdbl", 1, cdbl},
    {"jet_cdate", 1, cdate},     {"jet_nz", 1, nz},         {"jet_nz", 2, nz},
    {"jet_round", 1, roundTo},   {"jet_round", 2, roundTo}, {"jet_string", 2, repeat},
    {"jet_div", 2, divide},      {"jet_replace", -1, replace},
};

} // namespace

void registerDialectFunctions(sqlite3 *db)
{
    registerScalars(db, scalars);
    registerDateFunctions(db);
    registerChoiceFunctions(db);
    registerAggregates(db);
}

} // namespace db::sql
