#include "geocoderesult.h"

#include <array>

namespace geocode
{

namespace
{

constexpr QLatin1String AddressMarker("Street Address </B><td align=left><FONT COLOR=");
constexpr QLatin1String Red("#FF0000");
constexpr QLatin1String Blue("#1000AF");
constexpr QLatin1String FontEnd("</FONT>");

// One value of the page: where it starts (the marker, searched from the previous value's end, plus an
// offset from the marker's start) and the member it fills. It ends at the next "</FONT>" after the marker.
struct CutStep {
    QLatin1String marker;
    int offset;
    QString GeocodeValues::*member;
    const char *column;
};

constexpr std::array<CutStep, 8> CutSteps = {{
    {AddressMarker, 56, &GeocodeValues::streetAddress, "Street Address"},
    {Red, 12, &GeocodeValues::msaCode, "MSA Code"},
    {Blue, 10, &GeocodeValues::cityName, "City Name"},
    {Red, 12, &GeocodeValues::stateCode, "State Code"},
    {Blue, 9, &GeocodeValues::stateAbbreviation, "State Abbreviation"},
    {Red, 12, &GeocodeValues::countyCode, "County Code"},
    {Blue, 9, &GeocodeValues::zipCode, "Zip Code"},
    {Red, 12, &GeocodeValues::tractBnaCode, "Tract / BNA Code"},
}};

} // namespace

QList<QPair<QString, QString>> GeocodeValues::columnTexts() const
{
    QList<QPair<QString, QString>> columns;
    for (const CutStep &step : CutSteps)
        columns.append({QString::fromLatin1(step.column), this->*step.member});
    return columns;
}

GeocodeCut cutGeocodeResult(const QString &page)
{
    GeocodeValues values;
    qsizetype from = 0;
    bool first = true;
    for (const CutStep &step : CutSteps) {
        const qsizetype marker = page.indexOf(step.marker, from, Qt::CaseSensitive);
        if (marker < 0) return {first ? CutStatus::NotFound : CutStatus::Incomplete, std::nullopt};
        const qsizetype start = marker + step.offset;
        const qsizetype end = page.indexOf(FontEnd, marker, Qt::CaseSensitive);
        // An end before the start also covers a start past the text: never cut outside the page.
        if (end < 0 || end < start) return {CutStatus::Incomplete, std::nullopt};
        values.*step.member = page.mid(start, end - start);
        from = end;
        first = false;
    }
    return {CutStatus::Found, values};
}

QString msaCodeToStore(const QString &cutMsaCode)
{
    return cutMsaCode == QLatin1String("N/A") ? NoResultMsaCode : cutMsaCode;
}

bool needsGeocoding(const QVariant &msaCode)
{
    const QString text = msaCode.isNull() ? QString() : msaCode.toString();
    qsizetype at = 0;
    while (at < text.size() && text[at] == QLatin1Char(' '))
        ++at;
    if (at < text.size() && (text[at] == QLatin1Char('-') || text[at] == QLatin1Char('+'))) ++at;
    // The leading number is 0 unless one of its digits, before or after a decimal point, is not.
    bool point = false;
    for (; at < text.size(); ++at) {
        const QChar c = text[at];
        if (c == QLatin1Char('.') && !point) {
            point = true;
            continue;
        }
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) break;
        if (c != QLatin1Char('0')) return false;
    }
    return true;
}

} // namespace geocode
