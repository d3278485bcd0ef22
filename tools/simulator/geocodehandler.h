#pragma once

#include "handler.h"

namespace simulator
{

// The geocoding service: the address search and the census pages of a tract.
//   GET /geocode/GeocodeSearchmapping.htm?street_address=..&zip_code=..
//   GET /geocode/GetAddInfo.htm?msa=..&state=..&county=..&tract_bna=..&as_cmd=More on Income Data
//       (or "More on Housing Data", "More on Population Data")
//   GET /geocode/GetCensusInfo.htm?msa=..&state=..&county=..&tract_bna=..
// Values are percent-decoded as UTF-8 (bytes that are not UTF-8 as Latin-1) and trimmed. Reserved ZIP
// and tract codes (geocodefaults.h) break the page's content. Pages are UTF-8.
class GeocodeHandler : public Handler
{
public:
    static constexpr char route[] = "/geocode/";
    static constexpr char searchPath[] = "/geocode/GeocodeSearchmapping.htm";
    static constexpr char addInfoPath[] = "/geocode/GetAddInfo.htm";
    static constexpr char censusInfoPath[] = "/geocode/GetCensusInfo.htm";

    HttpResponse answer(const HttpRequest &request, PageFault fault) override;

private:
    HttpResponse search(const HttpRequest &request, PageFault fault) const;
    HttpResponse census(const HttpRequest &request, PageFault fault, bool summary) const;
};

} // namespace simulator
