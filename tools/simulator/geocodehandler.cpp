/*
 * Routes geocoding requests by path to the address search or the census pages, reading values
 * through queryText and answering 400 when a required one is absent. The search passes the lookup
 * result and the ZIP's fault to renderGeocodePage. The census branch picks the page kind from
 * as_cmd, or Summary, computes the figures and hands them to renderCensusPage with the tract's
 * fault. The server-level PageFault goes to both renderers unchanged.
 */
#include "geocodehandler.h"

#include "censuspage.h"
#include "geocodedata.h"
#include "geocodepage.h"

#include <QStringDecoder>

namespace simulator
{

namespace
{

const QByteArray pageType = "text/html; charset=UTF-8";

// The query holds each decoded byte as one Latin-1 character; the program encodes UTF-8.
std::optional<QString> queryText(const HttpRequest &request, const char *name)
{
    // An absent parameter gives nullopt, unlike a present but empty one, which gives "".
    const auto found = request.query.constFind(QString::fromLatin1(name));
    if (found == request.query.constEnd()) return std::nullopt;
    const QByteArray bytes = found->toLatin1();
    // If the bytes are not valid UTF-8, the Latin-1 characters are kept as received. So a lone
    // byte E9 stays "é" as Latin-1, while C3 A9 decodes as UTF-8 to "é".
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8(bytes);
    return (utf8.hasError() ? *found : text).trimmed();
}

HttpResponse page(QByteArray body)
{
    HttpResponse response;
    response.contentType = pageType;
    response.body = std::move(body);
    return response;
}

HttpResponse missing(const char *names)
{
    return HttpResponse::error(400,
                               QStringLiteral("The request must name ") + QString::fromLatin1(names) + u'.');
}

std::optional<CensusPage> pageForCommand(const QString &command)
{
    // The decoded as_cmd must equal a page's censusCommand exactly; any other wording gives
    // nullopt and then a 400.
    for (CensusPage page : {CensusPage::Income, CensusPage::Housing, CensusPage::Population})
        if (censusCommand(page) == command) return page;
    return std::nullopt;
}

} // namespace

HttpResponse GeocodeHandler::answer(const HttpRequest &request, PageFault fault)
{
    // Paths match exactly; any other path under the route gets a 404.
    if (request.path == QLatin1String(searchPath)) return search(request, fault);
    if (request.path == QLatin1String(addInfoPath)) return census(request, fault, false);
    if (request.path == QLatin1String(censusInfoPath)) return census(request, fault, true);
    return HttpResponse::error(404, QStringLiteral("No such page: ") + request.path);
}

HttpResponse GeocodeHandler::search(const HttpRequest &request, PageFault fault) const
{
    const std::optional<QString> address = queryText(request, "street_address");
    const std::optional<QString> zip = queryText(request, "zip_code");
    if (!address || !zip) return missing("street_address and zip_code");
    return page(
        renderGeocodePage(*address, GeocodeData::lookup(*address, *zip), GeocodeData::fault(*zip), fault));
}

HttpResponse GeocodeHandler::census(const HttpRequest &request, PageFault fault, bool summary) const
{
    const std::optional<QString> msa = queryText(request, "msa");
    const std::optional<QString> state = queryText(request, "state");
    const std::optional<QString> county = queryText(request, "county");
    const std::optional<QString> tract = queryText(request, "tract_bna");
    // All four must be present, though any of them may be empty.
    if (!msa || !state || !county || !tract) return missing("msa, state, county and tract_bna");

    CensusPage kind = CensusPage::Summary;
    if (!summary) {
        const std::optional<QString> command = queryText(request, "as_cmd");
        // A missing as_cmd and an unknown one lead to the same 400.
        const std::optional<CensusPage> asked = command ? pageForCommand(*command) : std::nullopt;
        if (!asked)
            return HttpResponse::error(400,
                                       QStringLiteral("as_cmd must be \"More on Income Data\", \"More on "
                                                      "Housing Data\" or \"More on Population Data\"."));
        kind = *asked;
    }
    // An empty tract names no tract: the page has no figures.
    const QList<CensusFigure> figures =
        tract->isEmpty() ? QList<CensusFigure>() : GeocodeData::census(kind, *state, *county, *tract);
    return page(renderCensusPage(kind, {*msa, *state, *county, *tract}, figures,
                                 GeocodeData::censusFault(*tract), fault));
}

} // namespace simulator
