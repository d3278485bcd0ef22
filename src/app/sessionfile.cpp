/*
 * Reads and writes the Session values in an ini file at m_path through QSettings, under the fixed
 * keys below. read turns each stored string back into an optional value and leaves it absent when
 * the key is missing, blank or not in the expected shape. write stores only the values present, so
 * keys for absent values keep whatever the file already holds. Both directions share one text
 * form: names as given, the mode and the flag as one of two words, and the help size as
 * WIDTHxHEIGHT.
 */
#include "sessionfile.h"

#include <QSettings>

namespace app {

namespace {

const QString ListTableKey = QStringLiteral("main/listTable");
const QString PrefixTableKey = QStringLiteral("main/prefixTable");
const QString ModeKey = QStringLiteral("main/mode");
const QString AutoGeocodeKey = QStringLiteral("main/autoGeocode");
const QString HelpSizeKey = QStringLiteral("help/size");

const QString Manual = QStringLiteral("manual");
const QString Auto = QStringLiteral("auto");

std::optional<QString> readName(const QSettings &settings, const QString &key)
{
    const QString name = settings.value(key).toString();
    // A missing key reads as an empty string, so it counts as absent, and so does a name made only
    // of blanks. A name with content is returned untrimmed.
    return name.trimmed().isEmpty() ? std::nullopt : std::optional<QString>(name);
}

std::optional<bool> readWord(const QSettings &settings, const QString &key, const QString &yes,
                             const QString &no)
{
    // The word is trimmed and lowered before the comparison, so " Manual " reads as true for the
    // mode. yes and no must therefore be lower case to match at all. Any other word gives absent.
    const QString word = settings.value(key).toString().trimmed().toLower();
    if (word == yes)
        return true;
    if (word == no)
        return false;
    return std::nullopt;
}

// "WIDTHxHEIGHT" in pixels, each at least 1.
std::optional<QSize> readSize(const QSettings &settings, const QString &key)
{
    // "640x480" splits into two parts. "640" or "6x4x8" gives another count and is absent. The
    // split is case-sensitive, so "640X480" is absent too.
    const QStringList parts = settings.value(key).toString().split(QLatin1Char('x'));
    if (parts.size() != 2)
        return std::nullopt;
    bool okWidth = false;
    bool okHeight = false;
    const QSize size(parts[0].trimmed().toInt(&okWidth), parts[1].trimmed().toInt(&okHeight));
    // A part that is not a number or is not positive rejects the whole size; for example "0x480"
    // or "ax480" is absent.
    if (!okWidth || !okHeight || size.width() <= 0 || size.height() <= 0)
        return std::nullopt;
    return size;
}

} // namespace

const QString SessionFile::FileName = QStringLiteral("session.ini");

Session SessionFile::read() const
{
    const QSettings settings(m_path, QSettings::IniFormat);
    Session session;
    session.listTable = readName(settings, ListTableKey);
    session.prefixTable = readName(settings, PrefixTableKey);
    session.manual = readWord(settings, ModeKey, Manual, Auto);
    session.autoGeocode = readWord(settings, AutoGeocodeKey, QStringLiteral("true"), QStringLiteral("false"));
    session.helpSize = readSize(settings, HelpSizeKey);
    return session;
}

bool SessionFile::write(const Session &session) const
{
    // Keys whose value is absent are neither written nor removed, so a value stored earlier
    // survives this write.
    QSettings settings(m_path, QSettings::IniFormat);
    if (session.listTable)
        settings.setValue(ListTableKey, *session.listTable);
    if (session.prefixTable)
        settings.setValue(PrefixTableKey, *session.prefixTable);
    if (session.manual)
        settings.setValue(ModeKey, *session.manual ? Manual : Auto);
    if (session.autoGeocode)
        settings.setValue(AutoGeocodeKey, *session.autoGeocode ? QStringLiteral("true") : QStringLiteral("false"));
    if (session.helpSize)
        settings.setValue(HelpSizeKey,
                          QStringLiteral("%1x%2").arg(session.helpSize->width()).arg(session.helpSize->height()));
    // sync flushes to disk now, so a failed write shows in status() before the function returns.
    settings.sync();
    return settings.status() == QSettings::NoError;
}

} // namespace app
