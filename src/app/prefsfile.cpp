/*
 * Writes prefs.ini as six lines, each ended by CR LF, through QSaveFile. Reads it back leniently
 * and turns items into numbers only when a control needs one.
 */
#include "prefsfile.h"

#include <itemreader.h>

#include <QLocale>
#include <QSaveFile>

#include <cmath>

namespace app {

QByteArray formatNumber(int value)
{
    const QByteArray digits = QByteArray::number(value);
    // Values that are not negative get a blank in the sign position, so 3 becomes " 3 " and -1
    // becomes "-1 ".
    return (value < 0 ? digits : ' ' + digits) + ' ';
}

QByteArray formatPreferences(const Preferences &prefs)
{
    const QByteArray crlf("\r\n");
    return formatNumber(prefs.paperSize) + crlf + formatNumber(prefs.printQuality) + crlf +
           prefs.horizontalOffset.toUtf8() + crlf + prefs.verticalOffset.toUtf8() + crlf +
           formatNumber(prefs.fontName) + crlf + formatNumber(prefs.fontSize) + crlf;
}

bool writePreferences(const QString &path, const Preferences &prefs)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(formatPreferences(prefs));
    // Only commit replaces the file, so a failed open or write leaves the old prefs.ini in place.
    return file.commit();
}

PreferenceItems readPreferenceItems(const QString &path)
{
    PreferenceItems items;
    ui::ItemReader reader;
    const bool opened = reader.open(path);
    QString holder;
    for (QString &item : items) {
        if (opened) {
            if (std::optional<QString> next = reader.next())
                holder = *next;
        }
        item = holder;
    }
    return items;
}

std::optional<int> numberItem(const QString &item)
{
    const QString text = item.trimmed();
    if (text.isEmpty())
        return 0;
    bool ok = false;
    const double value = QLocale::c().toDouble(text, &ok);
    // The bound keeps the rounding below inside int range, so "1e12" gives nothing.
    if (!ok || std::abs(value) > 2147483647.0)
        return std::nullopt;
    // lrint rounds in the current rounding mode, normally to the nearest even value, so "2.5"
    // gives 2 and "3.5" gives 4.
    return int(std::lrint(value));
}

std::optional<double> offsetValue(const QString &text)
{
    bool ok = false;
    const double value = QLocale::c().toDouble(text.trimmed(), &ok);
    if (!ok)
        return std::nullopt;
    return value;
}

} // namespace app
