#pragma once

#include <pagefetcher.h>

#include <QString>

#include <optional>

namespace geocode {

class GeocodeHost;

// How a geocoding run ended.
enum class GeocodeEnd {
    Refused,      // a run was already under way (busy mark shown): "Still completing last step."
    NoRecords,    // no row with an address, or the list table could not be read
    TransferBusy, // the transfer control was still busy with an earlier request
    Cancelled,    // stopped among the addresses, or after a census page: "Geocode cancelled by user!"
    Stopped,      // stopped between tracts: "Geocode stopped by user", then "Geocode cancelled by user!"
    CensusFailed, // the census tables could not be opened: the engine's message
    Finished,     // "Finished Geocoding!"
};

// The geocoding run: looks up every address of the picked list table whose `MSA Code` says it was not
// looked up yet, stores the geography the service matched (or "9999" when it matched none), then fetches
// the census figures of every tract of that table not fetched before (censusrun.h). While another program
// holds the database a row's values wait to be stored, and are, unless the user stops the run.
class GeocodeRun
{
public:
    explicit GeocodeRun(GeocodeHost &host);

    // The Geocode command. Returns when the run has ended; pages are awaited in the page fetcher, so the
    // user interface stays live (a nested start is refused while the busy mark shows).
    GeocodeEnd start();

    // Addresses the service recognised in the latest run.
    int geocoded() const { return m_geocoded; }

private:
    GeocodeHost &m_host;
    int m_geocoded = 0;
};

// Fetches one page of the service into the host's text buffer and returns it as the runs read it (the
// spool's items joined). Nothing when the transfer control was busy; `stopped` tells an abandoned page.
struct ServicePage {
    QString text;
    bool stopped = false;
};
std::optional<ServicePage> fetchServicePage(GeocodeHost &host, const retrieval::PageFetcher::Request &request);

} // namespace geocode
