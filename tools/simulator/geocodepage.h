#pragma once

#include "geocodedata.h"
#include "misbehaviour.h"

#include <QByteArray>

#include <optional>

namespace simulator
{

// The start of a found address's value row, up to the colour text of the street address. The street
// address starts 10 characters after it (its colour text, '"#1000AF">', is 10 characters long).
inline constexpr char streetAddressMarker[] = "Street Address </B><td align=left><FONT COLOR=";

// The address result page. A found address gives a table of the eight values, each in a FONT of
// colour "#FF0000" or "#1000AF" padded with blanks so that it starts where a reader counting from the
// colour text expects it, and ending at "</FONT>"; an address not found gives a page without
// "Street Address". `fault` breaks the content (a reserved ZIP code); of the server's page faults,
// HugePage and Garbage apply.
QByteArray renderGeocodePage(const QString &address, const std::optional<GeocodeMatch> &match,
                             GeocodeFault fault, PageFault serverFault);

} // namespace simulator
