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

// The place of a five-digit ZIP code: its row of the ZIP table the directory's listings are drawn from
// (for a code the table lacks, the nearest code below it). The county code and MSA follow from the
// row's county, so the ZIP codes of one county share them.
GeocodePlace placeForZip(const QString &zip5);

// The two-digit numeric code of a state abbreviation; empty when unknown.
QString stateCodeFor(const QString &abbreviation);

} // namespace simulator
