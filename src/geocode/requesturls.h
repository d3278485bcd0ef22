#pragma once

#include "censuspage.h"

#include <QString>

namespace geocode
{

// A tract row of the list: the values the census requests are built from.
struct TractKey {
    QString msaCode;
    QString stateCode;
    QString countyCode;
    QString tractBnaCode;
};

// Every value below is percent-encoded (blanks as %20), so a '&', '#' or '?' in stored data stays part of
// its value and cannot change the request. base: the service's address, no trailing slash.

// The address lookup for one list row.
QString geocodeUrl(const QString &base, const QString &address, const QString &zip);

// One census page of a tract.
QString censusUrl(const QString &base, CensusPage page, const TractKey &tract);

} // namespace geocode
