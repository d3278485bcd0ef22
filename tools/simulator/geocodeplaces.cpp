/*
 * Turns a five-digit ZIP code into the place the geocoding pages report. The ZIP table row gives
 * the city, the state and the county, a fixed table turns the state abbreviation into its
 * two-digit numeric code, and a random draw keyed by the state and the county's name picks the
 * metropolitan area code.
 */
#include "geocodeplaces.h"

#include "seededrandom.h"
#include "zipplaces.h"

namespace simulator
{

namespace
{

struct StateCode {
    const char *abbreviation;
    const char *code;
};

// The numbers skip some values, such as 03, 07 and 14, so a code is looked up here and never
// computed from its position in the table.
const StateCode stateCodes[] = {
    {"AL", "01"}, {"AK", "02"}, {"AZ", "04"}, {"AR", "05"}, {"CA", "06"}, {"CO", "08"}, {"CT", "09"},
    {"DE", "10"}, {"DC", "11"}, {"FL", "12"}, {"GA", "13"}, {"HI", "15"}, {"ID", "16"}, {"IL", "17"},
    {"IN", "18"}, {"IA", "19"}, {"KS", "20"}, {"KY", "21"}, {"LA", "22"}, {"ME", "23"}, {"MD", "24"},
    {"MA", "25"}, {"MI", "26"}, {"MN", "27"}, {"MS", "28"}, {"MO", "29"}, {"MT", "30"}, {"NE", "31"},
    {"NV", "32"}, {"NH", "33"}, {"NJ", "34"}, {"NM", "35"}, {"NY", "36"}, {"NC", "37"}, {"ND", "38"},
    {"OH", "39"}, {"OK", "40"}, {"OR", "41"}, {"PA", "42"}, {"RI", "44"}, {"SC", "45"}, {"SD", "46"},
    {"TN", "47"}, {"TX", "48"}, {"UT", "49"}, {"VT", "50"}, {"VA", "51"}, {"WA", "53"}, {"WV", "54"},
    {"WI", "55"}, {"WY", "56"}, {"AS", "60"}, {"GU", "66"}, {"MH", "68"}, {"MP", "69"}, {"PR", "72"}, {"VI", "78"},
};

} // namespace

QString stateCodeFor(const QString &abbreviation)
{
    // This is a linear scan with an exact, case-sensitive match, so "al" finds nothing and gives
    // an empty string.
    for (const StateCode &state : stateCodes)
        if (abbreviation == QLatin1String(state.abbreviation)) return QString::fromLatin1(state.code);
    return {};
}

GeocodePlace placeForZip(const QString &zip5)
{
    const ZipPlaces &places = ZipPlaces::instance();
    const ZipPlace &row = places.place(zip5);
    GeocodePlace place;
    place.city = row.city;
    place.stateAbbreviation = row.state;
    place.stateCode = stateCodeFor(place.stateAbbreviation);
    place.countyCode = places.countyCode(row);
    // Metropolitan area codes are multiples of 40 from 0040 to 9360; 9999 is never one. A county lies in
    // one area.
    SeededRandom msa({"msa", place.stateAbbreviation.toLatin1(), row.county.toUtf8()});
    // The draw is shifted by one and multiplied by 40, then padded to four digits. For example, a
    // draw of 5 gives 40 * 6 = 240, written as "0240".
    place.msaCode = QStringLiteral("%1").arg(40 * (1 + msa.below(234)), 4, 10, QChar(u'0'));
    return place;
}

} // namespace simulator
