#pragma once

#include <QString>

namespace simulator
{

// Where a ZIP code lies, as the geocoding service names it.
struct GeocodePlace {
    QString city;
    QString stateAbbreviation;
    QString stateCode;  // two-digit numeric state code
    QString countyCode; // three digits, one county per ZIP code
    QString msaCode;    // four digits; the area's metropolitan area
};

// The place of a five-digit ZIP code: the directory's area whose three-digit ZIP prefix it shares, or
// for other prefixes one of those areas, always the same one. The county and MSA follow from the ZIP
// code and the area.
GeocodePlace placeForZip(const QString &zip5);

// The two-digit numeric code of a state abbreviation; empty when unknown.
QString stateCodeFor(const QString &abbreviation);

} // namespace simulator
