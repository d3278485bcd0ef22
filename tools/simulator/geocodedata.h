#pragma once

#include "censusfigures.h"
#include "geocodefaults.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace simulator
{

// What the geocoding service answers for an address it finds: the eight values of its result page.
struct GeocodeMatch {
    QString streetAddress; // the matched address: upper case, blanks collapsed
    QString msaCode;       // four digits, or "N/A" for a tract outside any metropolitan area
    QString cityName;
    QString stateCode; // two digits
    QString stateAbbreviation;
    QString countyCode; // three digits
    QString zipCode;    // five digits
    QString tract;      // "NNNN.NN"

    // The values in page order (street address, MSA, city, state code, state abbreviation, county,
    // ZIP code, tract).
    QStringList values() const;

    bool operator==(const GeocodeMatch &) const = default;
};

// The geocoding service's synthetic answers, pure functions of the request values, so a test can
// compute what a geocoding run must store. About one address in eight is not found; about one tract
// in ten lies outside any metropolitan area ("N/A"). Houses on the same street of a ZIP code share a
// tract.
class GeocodeData
{
public:
    // The address as the service writes it back: upper case, runs of blanks as one, no leading or
    // trailing blank, without the characters that cannot stand in the page's value ( < > " , and
    // control characters).
    static QString matchedAddress(const QString &address);

    // The five digits of a ZIP code ("12345" or "12345-6789", blanks around allowed); empty otherwise.
    static QString zip5(const QString &zip);

    // The values for an address and ZIP code; nothing when the service does not find it (an empty
    // address, a ZIP code that is not five digits, the reserved "00005", or by the draw). Other
    // reserved ZIP codes give their values here; their pages are broken (fault()).
    static std::optional<GeocodeMatch> lookup(const QString &address, const QString &zip);

    // The content fault a reserved ZIP code asks for.
    static GeocodeFault fault(const QString &zip) { return geocodeFaultFor(zip5(zip)); }

    // The figures of a census page of a tract, in cell order (ignoring the tract's fault).
    static QList<CensusFigure> census(CensusPage page, const QString &stateCode, const QString &countyCode,
                                      const QString &tract);
    static CensusFault censusFault(const QString &tract) { return censusFaultFor(tract.trimmed()); }
};

} // namespace simulator
