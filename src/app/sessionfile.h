#pragma once

#include <QSize>
#include <QString>

#include <optional>

namespace app {

// What the program remembers between starts beyond prefs.ini, whose format is fixed: the tables the main
// window showed, the retrieval mode, "Auto Geocode" and the help window's size. A value never chosen, or
// one the file does not hold in a readable form, is absent.
struct Session {
    std::optional<QString> listTable;
    std::optional<QString> prefixTable;
    std::optional<bool> manual; // "Manual" rather than "Auto"
    std::optional<bool> autoGeocode;
    std::optional<QSize> helpSize;

    bool operator==(const Session &) const = default;
};

// session.ini in the program folder, an ini file of our own.
class SessionFile
{
public:
    static const QString FileName;

    explicit SessionFile(QString path) : m_path(std::move(path)) {}

    Session read() const;
    // Writes the values present; false when the file could not be written.
    bool write(const Session &session) const;

private:
    QString m_path;
};

} // namespace app
