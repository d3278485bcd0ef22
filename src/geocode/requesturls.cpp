/*
 * Builds the request addresses for the geocoding service: an address lookup from a row's street
 * address and ZIP code, and a census page from a tract's four codes joined to the page layout's
 * path.
 */
#include "requesturls.h"

#include <QUrl>

namespace geocode
{

namespace
{

QString encoded(const QString &value)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(value));
}

} // namespace

QString geocodeUrl(const QString &base, const QString &address, const QString &zip)
{
    return base + QStringLiteral("/geocode/GeocodeSearchmapping.htm?street_address=") + encoded(address) +
           QStringLiteral("&zip_code=") + encoded(zip);
}

QString censusUrl(const QString &base, CensusPage page, const TractKey &tract)
{
    const CensusPageLayout &layout = censusPageLayout(page);
    QString url = base + layout.path + QStringLiteral("msa=") + encoded(tract.msaCode) +
                  QStringLiteral("&state=") + encoded(tract.stateCode) + QStringLiteral("&county=") +
                  encoded(tract.countyCode) + QStringLiteral("&tract_bna=") + encoded(tract.tractBnaCode);
    // A layout with an empty command adds no as_cmd parameter, so the address then ends with the
    // tract code.
    if (!layout.command.isEmpty()) url += QStringLiteral("&as_cmd=") + encoded(layout.command);
    return url;
}

} // namespace geocode
