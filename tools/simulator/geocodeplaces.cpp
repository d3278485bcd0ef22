#include "geocodeplaces.h"

#include "namepools.h"
#include "seededrandom.h"

namespace simulator
{

namespace
{

struct StateCode {
    const char *abbreviation;
    const char *code;
};

const StateCode stateCodes[] = {
    {"AL", "01"}, {"AK", "02"}, {"AZ", "04"}, {"AR", "05"}, {"CA", "06"}, {"CO", "08"}, {"CT", "09"},
    {"DE", "10"}, {"DC", "11"}, {"FL", "12"}, {"GA", "13"}, {"HI", "15"}, {"ID", "16"}, {"IL", "17"},
    {"IN", "18"}, {"IA", "19"}, {"KS", "20"}, {"KY", "21"}, {"LA", "22"}, {"ME", "23"}, {"MD", "24"},
    {"MA", "25"}, {"MI", "26"}, {"MN", "27"}, {"MS", "28"}, {"MO", "29"}, {"MT", "30"}, {"NE", "31"},
    {"NV", "32"}, {"NH", "33"}, {"NJ", "34"}, {"NM", "35"}, {"NY", "36"}, {"NC", "37"}, {"ND", "38"},
    {"OH", "39"}, {"OK", "40"}, {"OR", "41"}, {"PA", "42"}, {"RI", "44"}, {"SC", "45"}, {"SD", "46"},
    {"TN", "47"}, {"TX", "48"}, {"UT", "49"}, {"VT", "50"}, {"VA", "51"}, {"WA", "53"}, {"WV", "54"},
    {"WI", "55"}, {"WY", "56"},
};

const Area &areaForZip3(QByteArrayView zip3)
{
    for (const Area &area : knownAreas())
        if (zip3 == QByteArrayView(area.zip3)) return area;
    SeededRandom random({"zip area", zip3});
    return random.pick(knownAreas());
}

} // namespace

QString stateCodeFor(const QString &abbreviation)
{
    for (const StateCode &state : stateCodes)
        if (abbreviation == QLatin1String(state.abbreviation)) return QString::fromLatin1(state.code);
    return {};
}

GeocodePlace placeForZip(const QString &zip5)
{
    const QByteArray zip = zip5.toLatin1();
    const Area &area = areaForZip3(zip.left(3));
    GeocodePlace place;
    place.city = QString::fromLatin1(area.city);
    place.stateAbbreviation = QString::fromLatin1(area.state);
    place.stateCode = stateCodeFor(place.stateAbbreviation);

    // County codes are mostly odd; a ZIP code lies in one county.
    SeededRandom county({"county", zip});
    place.countyCode = QStringLiteral("%1").arg(1 + 2 * county.below(100), 3, 10, QChar(u'0'));
    // Metropolitan area codes are multiples of 40 from 0040 to 9360; 9999 is never one.
    SeededRandom msa({"msa", QByteArrayView(area.city), QByteArrayView(area.state)});
    place.msaCode = QStringLiteral("%1").arg(40 * (1 + msa.below(234)), 4, 10, QChar(u'0'));
    return place;
}

} // namespace simulator
