/*
 * Holds the reserved ZIP and tract tables, each built once on first use, and looks a code up in
 * them by exact match.
 */
#include "geocodefaults.h"

namespace simulator
{

const QList<ReservedZip> &reservedZips()
{
    static const QList<ReservedZip> table = {
        {"00001", GeocodeFault::NoColourTexts, "the marker and the street address, then no colour texts"},
        {"00002", GeocodeFault::NoLastFontEnd, "the tract value without its </FONT>, none after it"},
        {"00003", GeocodeFault::EmptyPage, "an empty page (status 200, no body)"},
        {"00004", GeocodeFault::HugePage, "10 MB of filler around the result table"},
        {"00005", GeocodeFault::NotFound, "the address is not found"},
    };
    return table;
}

const QList<ReservedTract> &reservedTracts()
{
    static const QList<ReservedTract> table = {
        {"9999.01", CensusFault::FewerCells, "only the first two figure cells"},
        {"9999.02", CensusFault::NoCells, "no figure cell"},
        {"9999.03", CensusFault::UnclosedCell, "the last figure cell without its </td>, none after it"},
    };
    return table;
}

GeocodeFault geocodeFaultFor(const QString &zip)
{
    // There is no trimming here: GeocodeData passes zip5's digits and a trimmed tract. Any
    // unlisted code, including an empty one, gives None.
    for (const ReservedZip &reserved : reservedZips())
        if (reserved.zip == zip) return reserved.fault;
    return GeocodeFault::None;
}

CensusFault censusFaultFor(const QString &tract)
{
    for (const ReservedTract &reserved : reservedTracts())
        if (reserved.tract == tract) return reserved.fault;
    return CensusFault::None;
}

} // namespace simulator
