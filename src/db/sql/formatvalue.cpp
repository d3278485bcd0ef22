/*
 * Formats one value by a user pattern or a named format, following the Format function of the
 * classic engine. formatValue chooses the route: Null goes to nullText, an empty pattern to
 * plainText, a format name to applyNamed, and a pattern with @, & or only case flags to
 * formatText. Any other pattern goes to formatNumber or formatDate. Patterns are read through
 * eachActive, which skips quoted text and escaped characters, and sections splits them at unquoted
 * semicolons into the positive, negative, zero and Null parts. Day names, month names and AM/PM
 * come from a United States English locale whatever the system's locale is.
 */
#include "formatvalue.h"

#include "dateparts.h"
#include "engineerror.h"
#include "valuecodec.h"

#include <QLocale>

#include <cmath>

namespace db::sql {

namespace {

const QLocale &unitedStates()
{
    // Built once, so day and month names stay English whatever the system locale is.
    static const QLocale locale(QLocale::English, QLocale::UnitedStates);
    return locale;
}

bool isPlaceholder(QChar c)
{
    return c == '0' || c == '#';
}

// Calls visit(index, character) for every character of a pattern that is not quoted or escaped.
template <typename Visit>
void eachActive(const QString &pattern, Visit visit)
{
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        // An unclosed quote swallows the rest of the pattern; a backslash hides the character
        // after it.
        if (pattern[i] == '"') {
            const qsizetype close = pattern.indexOf('"', i + 1);
            i = close < 0 ? pattern.size() : close;
        } else if (pattern[i] == '\\') {
            // Together with the loop's own increment, this skips the escaped character.
            ++i;
        } else {
            visit(i, pattern[i]);
        }
    }
}

QStringList sections(const QString &pattern)
{
    QStringList out;
    qsizetype start = 0;
    // "0;(0)" gives ["0", "(0)"]; a pattern with no unquoted semicolon, including an empty one,
    // gives a single section.
    eachActive(pattern, [&](qsizetype i, QChar c) {
        if (c == ';') {
            out << pattern.mid(start, i - start);
            start = i + 1;
        }
    });
    out << pattern.mid(start);
    return out;
}

bool hasDigitPlaceholders(const QString &pattern)
{
    bool found = false;
    // Quoted or escaped digits do not count.
    eachActive(pattern, [&](qsizetype, QChar c) { found = found || isPlaceholder(c); });
    return found;
}

bool hasDateTokens(const QString &pattern)
{
    // Single letters, plus the longer markers whose first letter is not in the list; any one of
    // them anywhere makes the pattern a date pattern.
    static const QString letters = QStringLiteral("dmyhnswqc");
    bool found = false;
    eachActive(pattern, [&](qsizetype i, QChar c) {
        found = found || letters.contains(c.toLower()) ||
                pattern.mid(i, 5).compare(QLatin1String("ttttt"), Qt::CaseInsensitive) == 0 ||
                pattern.mid(i, 3).compare(QLatin1String("a/p"), Qt::CaseInsensitive) == 0 ||
                pattern.mid(i, 4).compare(QLatin1String("ampm"), Qt::CaseInsensitive) == 0;
    });
    return found;
}

bool isTextPattern(const QString &pattern)
{
    bool placeholders = false, onlyFlags = true;
    eachActive(pattern, [&](qsizetype, QChar c) {
        placeholders = placeholders || c == '@' || c == '&';
        onlyFlags = onlyFlags && (c == '<' || c == '>' || c == '!');
    });
    // onlyFlags starts true and is only cleared by an active character, so a pattern made only of
    // quoted text, such as "\"none\"", also counts as a text pattern.
    return placeholders || (onlyFlags && !pattern.isEmpty());
}

// ---- dates ----------------------------------------------------------------------------------

const char *const shortDate = "m/d/yyyy";
const char *const longDate = "dddd, mmmm d, yyyy";
const char *const longTime = "h:nn:ss AMPM";

QString formatDate(const QDateTime &value, const QString &pattern, int firstDay, int firstWeek);

// A date alone, a time alone (on the day zero) or both.
QString generalDate(const QDateTime &value)
{
    // A date on day zero means a time alone and midnight means a date alone; serial 0.5 shows
    // "12:00:00 PM", while serial 0, having neither, falls back to the short date "12/30/1899".
    const bool hasDate = value.date() != QDate(1899, 12, 30);
    const bool hasTime = value.time() != QTime(0, 0);
    QString pattern = hasDate || !hasTime ? QLatin1String(shortDate) : QString();
    if (hasTime)
        pattern += (hasDate ? QStringLiteral(" ") : QString()) + QLatin1String(longTime);
    return formatDate(value, pattern, 1, 1);
}

QString twoDigits(int n)
{
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

// The AM/PM markers in the case the pattern writes them; 0 when none starts at i.
qsizetype dayHalfMarker(const QString &pattern, qsizetype i, bool afternoon, QString *out)
{
    // "am/pm" keeps the letters as the pattern writes them ("am/pm" gives "pm", "AM/PM" gives
    // "PM"), "ampm" always gives upper case, and "a/p" gives one letter in its written case; the
    // return value is how many characters were consumed.
    const QString at = pattern.mid(i, 5);
    if (at.compare(QLatin1String("am/pm"), Qt::CaseInsensitive) == 0) {
        *out += afternoon ? at.mid(3, 2) : at.left(2);
        return 5;
    }
    if (at.left(4).compare(QLatin1String("ampm"), Qt::CaseInsensitive) == 0) {
        *out += afternoon ? QStringLiteral("PM") : QStringLiteral("AM");
        return 4;
    }
    if (at.left(3).compare(QLatin1String("a/p"), Qt::CaseInsensitive) == 0) {
        *out += afternoon ? at[2] : at[0];
        return 3;
    }
    return 0;
}

QString formatDate(const QDateTime &value, const QString &pattern, int firstDay, int firstWeek)
{
    const QDate d = value.date();
    const QTime t = value.time();
    const QLocale &us = unitedStates();
    bool twelveHours = false;
    // Any marker anywhere in the pattern puts every h on the 12-hour clock, even an hour written
    // before the marker.
    eachActive(pattern, [&](qsizetype i, QChar) {
        QString ignored;
        twelveHours = twelveHours || dayHalfMarker(pattern, i, false, &ignored) > 0;
    });
    QString out;
    bool afterHour = false; // m and mm just after an hour are minutes
    for (qsizetype i = 0; i < pattern.size();) {
        const QChar c = pattern[i];
        if (c == '"') {
            const qsizetype close = pattern.indexOf('"', i + 1);
            const qsizetype end = close < 0 ? pattern.size() : close;
            // The quoted text goes out as is, and i moves past the closing quote; an unclosed
            // quote takes the rest of the pattern.
            out += pattern.mid(i + 1, end - i - 1);
            i = end + 1;
            continue;
        }
        if (c == '\\') {
            // A trailing backslash adds nothing and moves i past the end, which ends the loop.
            out += pattern.mid(i + 1, 1);
            i += 2;
            continue;
        }
        // Markers are tried before letters so that the a of "ampm" is not taken as a literal;
        // dayHalfMarker has already appended the text.
        if (const qsizetype marker = dayHalfMarker(pattern, i, t.hour() >= 12, &out)) {
            i += marker;
            continue;
        }
        const char letter = char(c.toLower().unicode());
        qsizetype run = 1;
        // Counts the run of the same letter in either case: "mmmm" gives 4.
        while (i + run < pattern.size() && pattern[i + run].toLower() == c.toLower())
            ++run;
        qsizetype used = 1;
        bool hour = false;
        // used is how much of the run a token takes; the rest of a longer run is read on the next
        // pass, so seven d's give a long date and then the day.
        switch (letter) {
        case 'c':
            // c takes one character, so "cc" writes the general date twice.
            out += generalDate(value);
            break;
        case 'd': {
            used = std::min<qsizetype>(run, 6);
            if (used <= 2)
                out += used == 1 ? QString::number(d.day()) : twoDigits(d.day());
            else if (used <= 4)
                out += us.dayName(d.dayOfWeek(), used == 3 ? QLocale::ShortFormat : QLocale::LongFormat);
            else
                out += formatDate(value, QLatin1String(used == 5 ? shortDate : longDate), firstDay, firstWeek);
            break;
        }
        case 'w':
            used = std::min<qsizetype>(run, 2);
            // w is the weekday number and ww the week of the year, both under the caller's first
            // day and first week.
            out += QString::number(used == 1 ? weekdayOf(d, firstDay) : weekOfYear(d, firstDay, firstWeek));
            break;
        case 'm':
            used = std::min<qsizetype>(run, 4);
            // Separators skip the afterHour update below, so in "hh:mm" the m's follow the hour
            // and show minutes, while "mm/dd" shows the month.
            if (used <= 2 && afterHour)
                out += used == 1 ? QString::number(t.minute()) : twoDigits(t.minute());
            else if (used <= 2)
                out += used == 1 ? QString::number(d.month()) : twoDigits(d.month());
            else
                out += us.monthName(d.month(), used == 3 ? QLocale::ShortFormat : QLocale::LongFormat);
            break;
        case 'q':
            out += QString::number((d.month() - 1) / 3 + 1);
            break;
        case 'y':
            // Three y's take two for the year and leave one for the day of the year, so "yyy" on 1
            // February 2024 gives "2432".
            used = run >= 4 ? 4 : run >= 2 ? 2 : 1;
            out += used == 4 ? QStringLiteral("%1").arg(d.year(), 4, 10, QLatin1Char('0'))
                   : used == 2 ? twoDigits(d.year() % 100)
                               : QString::number(d.dayOfYear());
            break;
        case 'h': {
            used = std::min<qsizetype>(run, 2);
            // 0 and 12 both show as 12 on the 12-hour clock, and 13 shows as 1.
            const int h = twelveHours ? (t.hour() % 12 == 0 ? 12 : t.hour() % 12) : t.hour();
            out += used == 1 ? QString::number(h) : twoDigits(h);
            hour = true;
            break;
        }
        case 'n':
        case 's': {
            used = std::min<qsizetype>(run, 2);
            const int n = letter == 'n' ? t.minute() : t.second();
            out += used == 1 ? QString::number(n) : twoDigits(n);
            break;
        }
        case 't':
            // Five t's are the long time; fewer are written out as literal t's one at a time.
            if (run >= 5) {
                used = 5;
                out += formatDate(value, QLatin1String(longTime), firstDay, firstWeek);
                break;
            }
            out += c;
            i += 1;
            continue;
        default:
            out += c; // separators and other characters stand for themselves
            i += 1;
            continue;
        }
        // Only a letter token reaches here, so afterHour reflects the last letter token seen,
        // whatever literals came between.
        afterHour = hour;
        i += used;
    }
    return out;
}

// ---- numbers --------------------------------------------------------------------------------

struct Digits {
    QString whole; // without leading zeros; empty for a value below 1
    QString fraction;
};

// |x| rounded half away from zero at `decimals` places, read from its 15 significant digits as the classic
// functions read a double. With wholePlaces >= 0 the point stands after that many digits and *exponent
// receives the power of ten taken out.
Digits decimalDigits(double x, int decimals, int wholePlaces = -1, int *exponent = nullptr)
{
    // Fourteen places after the point give 15 significant digits: 1234.5 becomes
    // "1.23450000000000e+03", so digits is "123450000000000" and point is 4, the count of digits
    // before the decimal point.
    const QString e = QString::number(std::fabs(x), 'e', 14);
    const qsizetype at = e.indexOf('e');
    QString digits = e.left(1) + e.mid(2, at - 2);
    int point = e.mid(at + 1).toInt() + 1;
    // With wholePlaces 1, 1234.5 keeps point 1 and takes out an exponent of 3; zero is given
    // exponent 0, as its point would otherwise shift the exponent.
    if (wholePlaces >= 0) {
        *exponent = x == 0 ? 0 : point - wholePlaces;
        point = wholePlaces;
    }
    // 0.05 has point -1, so two zeros go in front and the point sits after the first of them:
    // "00500…" with point 1.
    if (point < 1) {
        digits.prepend(QString(1 - point, '0'));
        point = 1;
    }
    const int keep = point + decimals;
    // Padding makes sure digits[keep], the digit that decides the rounding, exists.
    if (digits.size() <= keep)
        digits += QString(keep + 1 - digits.size(), '0');
    QString kept = digits.left(keep);
    // Rounding works on the digit string: a 5 or more after the last kept digit adds one, and
    // carries turn trailing 9s into 0s.
    if (digits[keep] >= '5') {
        int i = keep - 1;
        for (; i >= 0 && kept[i] == '9'; --i)
            kept[i] = '0';
        if (i >= 0) {
            kept[i] = QChar(kept[i].unicode() + 1);
        } else if (wholePlaces > 0) { // 9.99 became 10.0: one more power of ten
            kept.prepend('1');
            kept.chop(1);
            ++*exponent;
        } else {
            // Outside exponent mode the number gains a digit: 9.99 at one decimal gives "100" with
            // point 2, so whole "10" and fraction "0".
            kept.prepend('1');
            ++point;
        }
    }
    Digits out{kept.left(point), kept.mid(point)};
    // Leading zeros go, so a value below 1 has an empty whole part and the pattern decides whether
    // a 0 shows.
    while (out.whole.startsWith('0'))
        out.whole.remove(0, 1);
    return out;
}

QString grouped(const QString &digits)
{
    QString out = digits;
    // Commas go in every three digits from the right: "1234567" becomes "1,234,567".
    for (qsizetype at = out.size() - 3; at > 0; at -= 3)
        out.insert(at, ',');
    return out;
}

// One section of a number format: 0 and # digits, a point, commas that group (between digits) or divide
// by a thousand (after the last whole digit), %, E+/E- exponents and literal text.
QString formatNumberSection(double x, const QString &section, bool withSign)
{
    // The section is read into parts first, the number is then rounded to the counts found, and
    // the parts are filled in order.
    enum class Kind { Literal, Whole, Point, Fraction, Exponent };
    struct Part {
        Kind kind;
        QString text;
    };
    QList<Part> parts;
    bool grouping = false, percent = false, inFraction = false, inExponent = false, exponentSign = false;
    int scale = 0, wholeCount = 0, firstWholeZero = -1, fractionCount = 0, fractionMin = 0, exponentMin = 0;
    for (qsizetype i = 0; i < section.size(); ++i) {
        const QChar c = section[i];
        if (c == '"') {
            const qsizetype close = section.indexOf('"', i + 1);
            const qsizetype end = close < 0 ? section.size() : close;
            parts << Part{Kind::Literal, section.mid(i + 1, end - i - 1)};
            i = end;
        } else if (c == '\\') {
            parts << Part{Kind::Literal, section.mid(i + 1, 1)};
            ++i;
        } else if (isPlaceholder(c) && inExponent) {
            // Only 0s in the exponent set its minimum width; #s there add nothing.
            exponentMin += c == '0';
        } else if (isPlaceholder(c) && inFraction) {
            parts << Part{Kind::Fraction, QString(c)};
            ++fractionCount;
            if (c == '0')
                fractionMin = fractionCount;
        } else if (isPlaceholder(c)) {
            parts << Part{Kind::Whole, QString(c)};
            // Every place from the first 0 to the right must show a digit: "#,##0" has four places
            // with the first 0 at index 3, so wholeMin is 1.
            if (c == '0' && firstWholeZero < 0)
                firstWholeZero = wholeCount;
            ++wholeCount;
        } else if (c == '.' && !inFraction && !inExponent) {
            parts << Part{Kind::Point, QString()};
            inFraction = true;
        } else if (c == ',' && !inFraction && !inExponent) {
            // After a whole digit, commas followed by a digit turn grouping on; commas not
            // followed by one divide by 1000 each, so "0,," shows millions; commas before any
            // digit are dropped.
            qsizetype run = 1;
            while (i + run < section.size() && section[i + run] == ',')
                ++run;
            const bool digitFollows = i + run < section.size() && isPlaceholder(section[i + run]);
            if (wholeCount > 0 && digitFollows)
                grouping = true;
            else if (wholeCount > 0)
                scale += int(run);
            i += run - 1;
        } else if ((c == 'E' || c == 'e') && !inExponent && i + 1 < section.size() &&
                   (section[i + 1] == '+' || section[i + 1] == '-')) {
            parts << Part{Kind::Exponent, QString(c)};
            exponentSign = section[i + 1] == '+';
            inExponent = true;
            ++i;
        } else {
            // A percent sign multiplies the value by 100 and still shows as itself.
            percent = percent || c == '%';
            parts << Part{Kind::Literal, QString(c)};
        }
    }

    // The sign is removed here and restored at the end only for the first section.
    double v = std::fabs(x) * (percent ? 100.0 : 1.0) / std::pow(1000.0, scale);
    int exponent = 0;
    const Digits digits = inExponent ? decimalDigits(v, fractionCount, wholeCount, &exponent)
                                     : decimalDigits(v, fractionCount);
    QString whole = digits.whole;
    const int wholeMin = firstWholeZero < 0 ? 0 : wholeCount - firstWholeZero;
    while (whole.size() < wholeMin)
        whole.prepend('0');
    QString fraction = digits.fraction;
    // Trailing zeros go down to fractionMin: 1.50 under "0.0#" becomes "1.5", and the # place then
    // writes nothing.
    while (fraction.size() > fractionMin && fraction.endsWith('0'))
        fraction.chop(1);

    // Whole digits fill their places from the right; the leftmost place takes what is left over.
    QStringList wholeParts(wholeCount);
    if (grouping && wholeCount > 0) {
        // When grouping, the first place shows every digit with commas and the others stay empty.
        wholeParts[0] = grouped(whole);
    } else {
        qsizetype rest = whole.size();
        // For "#0" and digits "123" the last place takes "3" and the first takes "12"; for "00-00"
        // and 1234 the literal lands between, giving "12-34".
        for (int k = wholeCount - 1; k > 0 && rest > 0; --k)
            wholeParts[k] = whole.mid(--rest, 1);
        if (wholeCount > 0)
            wholeParts[0] = whole.left(rest);
    }
    QString out;
    int wholeSeen = 0, fractionSeen = 0;
    for (const Part &p : std::as_const(parts)) {
        switch (p.kind) {
        case Kind::Literal:
            out += p.text;
            break;
        case Kind::Whole:
            out += wholeParts[wholeSeen++];
            break;
        case Kind::Point:
            out += '.';
            break;
        case Kind::Fraction:
            out += fraction.mid(fractionSeen++, 1);
            break;
        case Kind::Exponent:
            // "0.00E+00" with 1234.5 gives exponent 3 and digits 1 and 23, so "1.23E+03"; the
            // exponent is zero-padded to exponentMin digits.
            out += p.text + (exponent < 0 ? QStringLiteral("-") : exponentSign ? QStringLiteral("+") : QString()) +
                   QStringLiteral("%1").arg(std::abs(exponent), exponentMin, 10, QLatin1Char('0'));
            break;
        }
    }
    // Sections other than the first carry their own sign text, such as the parentheses of
    // Currency: -5 gives "($5.00)".
    return withSign && x < 0 ? '-' + out : out;
}

QString formatNumber(double x, const QString &pattern)
{
    // NaN and infinities have no digits to format and raise an overflow error.
    if (!std::isfinite(x))
        raise(Err::Overflow);
    const QStringList parts = sections(pattern);
    // A negative value uses a non-empty second section; a zero uses a non-empty third; otherwise
    // the first section formats the value with its sign.
    if (x < 0 && parts.size() > 1 && !parts[1].isEmpty())
        return formatNumberSection(x, parts[1], false);
    if (x == 0 && parts.size() > 2 && !parts[2].isEmpty())
        return formatNumberSection(x, parts[2], false);
    return formatNumberSection(x, parts[0], true);
}

// A number as it shows without a format: whole numbers plainly, others with up to 15 digits.
QString generalNumber(double n)
{
    // Whole numbers below 1e15 show with no point; others use 15 significant digits with an
    // upper-case exponent, so 1e20 shows "1E+20".
    if (n == std::floor(n) && std::fabs(n) < 1e15)
        return QString::number(qint64(n));
    return QString::number(n, 'g', 15).toUpper();
}

// ---- text -----------------------------------------------------------------------------------

// @ shows a character or a blank, & a character or nothing; they fill from the right unless ! asks for
// the left, and characters beyond the places go on the open side.
QString formatText(const QString &value, const QString &section)
{
    bool upper = false, lower = false, fromLeft = false;
    int places = 0;
    eachActive(section, [&](qsizetype, QChar c) {
        // The flags apply wherever they stand in the section.
        upper = upper || c == '>';
        lower = lower || c == '<';
        fromLeft = fromLeft || c == '!';
        places += c == '@' || c == '&';
    });
    const QString text = upper ? value.toUpper() : lower ? value.toLower() : value;
    // Without placeholders a non-empty text shows whole; an empty text goes on, so only the
    // literals show: "" under "\"none\"" gives "none".
    if (places == 0 && !text.isEmpty())
        return text;
    // Filling from the right, "abc" under "@@@@@" gives shift -2, so two blanks come first;
    // "abcdef" under "@@" gives shift 4.
    const qsizetype shift = fromLeft ? 0 : text.size() - places; // the character the first place shows
    qsizetype place = 0;
    QString out;
    for (qsizetype i = 0; i < section.size(); ++i) {
        const QChar c = section[i];
        if (c == '"') {
            const qsizetype close = section.indexOf('"', i + 1);
            const qsizetype end = close < 0 ? section.size() : close;
            out += section.mid(i + 1, end - i - 1);
            i = end;
        } else if (c == '\\') {
            out += section.mid(i + 1, 1);
            ++i;
        } else if (c == '@' || c == '&') {
            // With a positive shift the characters that have no place go out before the first
            // place: "abcdef" under "@@" gives "abcd" then "ef".
            if (place == 0 && shift > 0)
                out += text.left(shift);
            const qsizetype at = shift + place++;
            if (at >= 0 && at < text.size())
                out += text[at];
            else if (c == '@')
                out += ' ';
        } else if (c != '<' && c != '>' && c != '!') {
            out += c;
        }
    }
    // Filling from the left, characters beyond the places follow the section: "abc" under "!@@"
    // gives "ab" then "c".
    return fromLeft ? out + text.mid(places) : out;
}

// ---- named formats --------------------------------------------------------------------------

enum class Target { Date, Number };

struct Named {
    const char *name;
    Target target;
    const char *pattern; // in the user format language; empty for the forms computed below
};

// Yes/No and its kind map any non-zero value, negative ones included, through their first two
// sections and zero through the third.
const Named namedFormats[] = {
    {"General Date", Target::Date, ""},
    {"Long Date", Target::Date, longDate},
    {"Medium Date", Target::Date, "dd-mmm-yy"},
    {"Short Date", Target::Date, shortDate},
    {"Long Time", Target::Date, longTime},
    {"Medium Time", Target::Date, "hh:nn AMPM"},
    {"Short Time", Target::Date, "hh:nn"},
    {"General Number", Target::Number, ""},
    {"Currency", Target::Number, "$#,##0.00;($#,##0.00)"},
    {"Fixed", Target::Number, "0.00"},
    {"Standard", Target::Number, "#,##0.00"},
    {"Percent", Target::Number, "0.00%"},
    {"Scientific", Target::Number, "0.00E+00"},
    {"Yes/No", Target::Number, "\"Yes\";\"Yes\";\"No\""},
    {"True/False", Target::Number, "\"True\";\"True\";\"False\""},
    {"On/Off", Target::Number, "\"On\";\"On\";\"Off\""},
};

const Named *namedFormat(const QString &pattern)
{
    for (const Named &n : namedFormats) {
        if (pattern.compare(QLatin1String(n.name), Qt::CaseInsensitive) == 0)
            return &n;
    }
    return nullptr;
}

bool numericText(const QString &text, double *out)
{
    bool ok = false;
    *out = text.trimmed().toDouble(&ok);
    return ok;
}

QString applyNamed(const Named &named, const FormatInput &value, int firstDay, int firstWeek)
{
    double n = 0;
    // A date format shows a number as a serial date; a text that reads as a number is formatted
    // again as that number, and any other text comes back unchanged.
    if (named.target == Target::Date) {
        QDateTime date = value.date;
        if (value.kind == FormatInput::Kind::Number)
            date = dateOfSerial(value.number);
        else if (value.kind == FormatInput::Kind::Text)
            return numericText(value.text, &n) ? applyNamed(named, {FormatInput::Kind::Number, n, {}, {}}, firstDay, firstWeek)
                                                : value.text;
        // General Date has an empty pattern and is computed by generalDate.
        return *named.pattern ? formatDate(date, QLatin1String(named.pattern), firstDay, firstWeek) : generalDate(date);
    }
    // A number format shows a date as its serial number of days.
    if (value.kind == FormatInput::Kind::Date)
        n = serialOf(value.date);
    else if (value.kind == FormatInput::Kind::Number)
        n = value.number;
    else if (!numericText(value.text, &n))
        return value.text;
    return *named.pattern ? formatNumber(n, QLatin1String(named.pattern)) : generalNumber(n);
}

QString nullText(const QString &pattern)
{
    const QStringList parts = sections(pattern);
    // A format name shows Null as empty text; a text pattern uses its second section with empty
    // text, and a number pattern its fourth section with zero and no sign.
    if (namedFormat(pattern))
        return QString();
    if (isTextPattern(pattern))
        return parts.size() > 1 ? formatText(QString(), parts[1]) : QString();
    return parts.size() > 3 ? formatNumberSection(0, parts[3], false) : QString();
}

// The value as text: numbers plainly, a date given as text as it was written unless that is the stored form.
QString plainText(const FormatInput &value)
{
    switch (value.kind) {
    case FormatInput::Kind::Number:
        return generalNumber(value.number);
    case FormatInput::Kind::Date:
        // A date given as text comes back as written unless it is already in the stored form,
        // which is shown as a general date.
        return value.text.isEmpty() || value.text == formatStoredDate(value.date) ? generalDate(value.date)
                                                                                 : value.text;
    default:
        return value.text;
    }
}

} // namespace

QString formatValue(const FormatInput &value, const QString &pattern, int firstDay, int firstWeek)
{
    using Kind = FormatInput::Kind;
    if (value.kind == Kind::Null)
        return nullText(pattern);
    if (pattern.isEmpty())
        return plainText(value);
    if (const Named *named = namedFormat(pattern))
        return applyNamed(*named, value, firstDay, firstWeek);
    if (isTextPattern(pattern)) {
        const QString text = plainText(value);
        const QStringList parts = sections(pattern);
        // An empty text uses the second section when there is one.
        return formatText(text, text.isEmpty() && parts.size() > 1 ? parts[1] : parts[0]);
    }
    // Digit placeholders, or no date letters at all, mean a number pattern; a pattern made only of
    // "$" thus formats as a number.
    const bool numberPattern = hasDigitPlaceholders(pattern) || !hasDateTokens(pattern);
    double n = value.number;
    switch (value.kind) {
    case Kind::Date:
        // A date under a pattern with digit placeholders shows as its serial: 1 January 1900 at
        // noon under "0.00" gives "2.50".
        return hasDigitPlaceholders(pattern) ? formatNumber(serialOf(value.date), pattern)
                                             : formatDate(value.date, pattern, firstDay, firstWeek);
    case Kind::Text:
        // Text that reads as a date is already a Date here, and other text that does not read as a
        // number comes back unchanged.
        if (!numericText(value.text, &n))
            return value.text;
        [[fallthrough]];
    case Kind::Number:
        // A number under a date pattern is read as a serial date: 2.5 under "h" gives 12.
        return numberPattern ? formatNumber(n, pattern) : formatDate(dateOfSerial(n), pattern, firstDay, firstWeek);
    case Kind::Null:
        break;
    }
    return QString();
}

} // namespace db::sql
