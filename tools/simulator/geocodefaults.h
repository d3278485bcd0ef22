#pragma once

#include <QList>
#include <QString>

namespace simulator
{

// How the content of an address result page goes wrong, asked for by a reserved ZIP code.
enum class GeocodeFault {
    None,
    NoColourTexts, // the marker and the street address, then values without their colour texts
    NoLastFontEnd, // the tract value runs to the end of the page without its "</FONT>"
    EmptyPage,     // status 200 with an empty body
    HugePage,      // 10 MB of filler around the result table
    NotFound,      // the page of an address that is not found
};

// How the content of a census page goes wrong, asked for by a reserved tract code.
enum class CensusFault {
    None,
    FewerCells,   // only the first two figure cells
    NoCells,      // the page without any figure cell
    UnclosedCell, // every cell, the last one without its "</td>" (none follows)
};

// ZIP codes and tract codes no real place has, each asking the geocoding service to misbehave in its
// content, so a scripted test can trigger a fault by its data. The tables are in README.md.
struct ReservedZip {
    QString zip;
    GeocodeFault fault;
    QString what;
};

struct ReservedTract {
    QString tract;
    CensusFault fault;
    QString what;
};

const QList<ReservedZip> &reservedZips();
const QList<ReservedTract> &reservedTracts();

GeocodeFault geocodeFaultFor(const QString &zip);
CensusFault censusFaultFor(const QString &tract);

} // namespace simulator
