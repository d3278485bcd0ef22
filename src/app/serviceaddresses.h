#pragma once

#include <QString>

namespace app {

// Where the program finds the directory site and the geocoding service.
struct ServiceAddresses {
    QString directory; // the full results address, ending in "find_person_results.pl?fid=p"
    QString geocoder;  // scheme, host and port, no trailing slash
};

// The value that asks for the sample site bundled with the program.
inline const QString BuiltinService = QStringLiteral("builtin");
inline const QString ServicesFileName = QStringLiteral("services.ini");

// Reads the "directory=" and "geocoder=" lines of the services file (names in any case, blanks around
// the value dropped, other lines ignored); PROSPECTRA_DIRECTORY_URL and PROSPECTRA_GEOCODER_URL override
// them when set. A setting found nowhere is "builtin", the shipped default.
ServiceAddresses readServiceAddresses(const QString &path);

} // namespace app
