/*
 * Computes the geocoding answers from seeded draws. lookup normalises the address and ZIP and
 * honours the reserved NotFound ZIP. Three draws then decide whether the address is found, which
 * tract it lies in, and whether that tract is outside its MSA. City, state and county come from
 * placeForZip, and census hands trimmed codes to CensusFigures.
 */
#include "geocodedata.h"

#include "geocodeplaces.h"
#include "seededrandom.h"

namespace simulator
{

namespace
{

constexpr int notFoundPercent = 12;
constexpr int outsideMsaPercent = 10;

bool isDigits(const QString &text)
{
    for (QChar c : text)
        if (c < u'0' || c > u'9') return false;
    return !text.isEmpty();
}

// The street without the house number, so neighbours share their tract.
QString streetOf(const QString &matched)
{
    // A first word holding any digit is taken as a house number and dropped: "12 MAIN ST" gives
    // "MAIN ST", while "MAIN ST" or a single word stays whole.
    const qsizetype blank = matched.indexOf(u' ');
    if (blank < 0) return matched;
    const QString first = matched.left(blank);
    for (QChar c : first)
        if (c.isDigit()) return matched.mid(blank + 1);
    return matched;
}

} // namespace

QStringList GeocodeMatch::values() const
{
    return {streetAddress, msaCode, cityName, stateCode, stateAbbreviation, countyCode, zipCode, tract};
}

QString GeocodeData::matchedAddress(const QString &address)
{
    QString kept;
    for (QChar c : address) {
        if (c == u'<' || c == u'>' || c == u'"' || c == u',') continue;
        // Blanks and control characters become spaces so simplified() collapses them: "  a,b\tc "
        // becomes "AB C".
        kept += c.isSpace() || c.category() == QChar::Other_Control ? QChar(u' ') : c;
    }
    return kept.simplified().toUpper();
}

QString GeocodeData::zip5(const QString &zip)
{
    const QString text = zip.trimmed();
    if (text.size() == 5 && isDigits(text)) return text;
    // "12345-6789" gives "12345"; "1234" and "12345-678" give an empty string.
    if (text.size() == 10 && text[5] == u'-' && isDigits(text.left(5)) && isDigits(text.mid(6)))
        return text.left(5);
    return {};
}

std::optional<GeocodeMatch> GeocodeData::lookup(const QString &address, const QString &zipText)
{
    const QString street = matchedAddress(address);
    const QString zip = zip5(zipText);
    if (street.isEmpty() || zip.isEmpty() || geocodeFaultFor(zip) == GeocodeFault::NotFound)
        return std::nullopt;
    SeededRandom found({"found", street.toUtf8(), zip.toLatin1()});
    // The seed uses the normalised street and ZIP, so inputs that normalise alike get the same
    // draw.
    if (found.chance(notFoundPercent)) return std::nullopt;

    const GeocodePlace place = placeForZip(zip);
    GeocodeMatch match;
    match.streetAddress = street;
    match.cityName = place.city;
    match.stateCode = place.stateCode;
    match.stateAbbreviation = place.stateAbbreviation;
    match.countyCode = place.countyCode;
    match.zipCode = zip;

    // The seed omits the house number, so one street in one ZIP shares a tract. The whole part is
    // 1 to 1200 and the fraction is 0 or 1 to 9; whole 37 with part 4 gives "0037.04".
    SeededRandom tract({"tract", zip.toLatin1(), streetOf(street).toUtf8()});
    const int whole = 1 + tract.below(1200);
    const int part = tract.chance(60) ? 0 : 1 + tract.below(9);
    match.tract = QStringLiteral("%1.%2").arg(whole, 4, 10, QChar(u'0')).arg(part, 2, 10, QChar(u'0'));

    SeededRandom msa(
        {"outside msa", match.stateCode.toLatin1(), match.countyCode.toLatin1(), match.tract.toLatin1()});
    match.msaCode = msa.chance(outsideMsaPercent) ? QStringLiteral("N/A") : place.msaCode;
    return match;
}

QList<CensusFigure> GeocodeData::census(CensusPage page, const QString &stateCode, const QString &countyCode,
                                        const QString &tract)
{
    return CensusFigures(stateCode.trimmed(), countyCode.trimmed(), tract.trimmed()).page(page);
}

} // namespace simulator
