#pragma once

#include "geocoderun.h"

#include <QString>

namespace geocode {

class GeocodeHost;

// The second half of a geocoding run: for every tract of the list table that was geocoded without an
// `Income Data` row, fetches its income, housing, population and summary pages and adds one row a page to
// the census tables. Takes the status window from the address half and ends the run (busy mark hidden).
GeocodeEnd runCensusRetrieval(GeocodeHost &host, const QString &table);

} // namespace geocode
