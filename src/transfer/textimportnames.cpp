/*
 * Checks the table and field names a text import creates and, when asked, repairs them. cleanName
 * keeps only ASCII letters and digits, and validName accepts just names already in that form and
 * short enough. checkImportNames walks the field names in order and keeps the lower-cased names
 * taken so far, so duplicates are found without regard to case. The table name is checked last and
 * never against the fields.
 */
#include "textimportnames.h"

#include <QSet>

namespace transfer {

namespace {

bool asciiLetterOrDigit(QChar c)
{
    const char16_t u = c.unicode();
    // Plain ASCII ranges, so accented and other non-ASCII letters are dropped rather than kept.
    return (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9');
}

QString fixedName(const QString &name, const QString &fallback)
{
    // The name is cut after cleaning: a 70-character name with dashes loses its dashes first, then
    // anything past 64.
    const QString clean = cleanName(name).left(MaxNameLength);
    return clean.isEmpty() ? fallback : clean;
}

// The name, or the name with the smallest number from 2 that no taken name has; cut to make room.
QString freeName(const QString &name, const QSet<QString> &taken)
{
    // taken holds lower-case forms, so the lookup is lower-cased as well.
    if (!taken.contains(name.toLower()))
        return name;
    for (int n = 2;; ++n) {
        const QString number = QString::number(n);
        // Example: a 64-character name already taken with n = 2 becomes its first 63 characters +
        // "2"; from n = 10 on, 62 characters are kept.
        const QString candidate = name.left(MaxNameLength - number.size()) + number;
        if (!taken.contains(candidate.toLower()))
            return candidate;
    }
}

} // namespace

QString cleanName(const QString &name)
{
    QString clean;
    for (const QChar c : name) {
        if (asciiLetterOrDigit(c))
            clean += c;
    }
    // Example: "1st Name" cleans to "1stName", which starts with a digit, so the result is empty
    // and fixedName falls back.
    if (!clean.isEmpty() && clean.front().isDigit())
        return QString();
    return clean;
}

bool validName(const QString &name)
{
    // Equal to its clean form means only ASCII letters and digits, not starting with a digit.
    return !name.isEmpty() && name.size() <= MaxNameLength && cleanName(name) == name;
}

NameCheck checkImportNames(const QStringList &fields, const QString &table, bool fix)
{
    NameCheck check;
    QSet<QString> taken;
    for (qsizetype i = 0; i < fields.size(); ++i) {
        QString name = fields[i];
        // With fixing on, nothing is refused: every field comes out with a valid, unused name.
        if (fix) {
            if (!validName(name))
                name = fixedName(name, QStringLiteral("Field%1").arg(i + 1));
            name = freeName(name, taken);
        } else if (taken.contains(name.toLower())) {
            check.refusal = QStringLiteral("Duplicate field name '") + name + QLatin1Char('\'');
            check.refusalIsField = true;
            return check;
        } else if (!validName(name)) {
            check.refusal = QStringLiteral("Invalid field name '") + name + QLatin1Char('\'');
            check.refusalIsField = true;
            return check;
        }
        taken.insert(name.toLower());
        check.fields << name;
    }
    check.table = table;
    // The table name is never made unique against the field names.
    if (!validName(table)) {
        if (!fix) {
            check.refusal = QStringLiteral("Invalid Table Name '") + table + QLatin1Char('\'');
            return check;
        }
        check.table = fixedName(table, QStringLiteral("Table1"));
    }
    return check;
}

} // namespace transfer
