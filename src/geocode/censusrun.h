#pragma once

#include "geocoderun.h"

namespace geocode {

class GeocodeHost;

// The second half of a geocoding run: for every tract of phonebook without an `Income Data` row, fetches
// its income, housing, population and summary pages and adds one row a page to the census tables. Takes
// the status window from the address half and ends the run (busy mark hidden).
GeocodeEnd runCensusRetrieval(GeocodeHost &host);

} // namespace geocode
