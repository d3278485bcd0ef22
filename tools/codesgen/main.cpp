// Writes the area code / prefix reference table as CSV from the phone number library's offline
// geocoder: every NANP area code and exchange prefix it places in a "City, ST" of the United States,
// its capital district or its territories. Run at build time only; the program never links this.

#include "formats/csvfield.h"

#include <phonenumbers/geocoding/phonenumber_offline_geocoder.h>
#include <phonenumbers/phonenumber.pb.h>

#include <QFile>
#include <QSaveFile>
#include <QSet>
#include <QString>

#include <cstdio>
#include <optional>

namespace {

struct Place {
    QString city;
    QString state;
};

// The states, the district and the territories whose exchanges the table keeps.
const QSet<QString> &usAbbreviations()
{
    static const QSet<QString> set = {
        "AL", "AK", "AZ", "AR", "CA", "CO", "CT", "DE", "FL", "GA", "HI", "ID", "IL", "IN", "IA", "KS", "KY",
        "LA", "ME", "MD", "MA", "MI", "MN", "MS", "MO", "MT", "NE", "NV", "NH", "NJ", "NM", "NY", "NC", "ND",
        "OH", "OK", "OR", "PA", "RI", "SC", "SD", "TN", "TX", "UT", "VT", "VA", "WA", "WV", "WI", "WY",
        "DC", "PR", "VI", "GU", "AS", "MP",
    };
    return set;
}

// "Plano, TX" -> Plano, TX. A description may name a quarter before the city ("Downtown Brooklyn,
// Brooklyn, NY"): the city is the part just before the state. Descriptions without a state (a state's
// or country's name alone) and places outside the set give nothing.
std::optional<Place> usPlace(const QString &description)
{
    const QStringList parts = description.split(QStringLiteral(", "));
    if (parts.size() < 2)
        return std::nullopt;
    const QString state = parts.last();
    const QString city = parts[parts.size() - 2].trimmed();
    if (city.isEmpty() || !usAbbreviations().contains(state))
        return std::nullopt;
    return Place{city, state};
}

QString threeDigits(int n)
{
    return QString::number(n).rightJustified(3, QLatin1Char('0'));
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: prospectra-codesgen OUT.csv\n");
        return 2;
    }
    using namespace i18n::phonenumbers;
    const PhoneNumberOfflineGeocoder geocoder;
    const icu::Locale english("en");

    QSaveFile out(QFile::decodeName(argv[1]));
    if (!out.open(QIODevice::WriteOnly)) {
        std::fprintf(stderr, "prospectra-codesgen: cannot write %s\n", argv[1]);
        return 1;
    }
    out.write("NPA,NXX,State,RC,Company\r\n");
    int rows = 0;
    for (int npa = 200; npa <= 999; ++npa) {
        for (int nxx = 200; nxx <= 999; ++nxx) {
            // The geocoder keys its places on the area code and prefix; the line number does not matter.
            PhoneNumber number;
            number.set_country_code(1);
            number.set_national_number(quint64(npa) * 10000000 + quint64(nxx) * 10000);
            const QString description =
                QString::fromStdString(geocoder.GetDescriptionForValidNumber(number, english));
            const std::optional<Place> place = usPlace(description);
            if (!place)
                continue;
            const QStringList fields = {threeDigits(npa), threeDigits(nxx), place->state,
                                        db::formats::csvField(place->city), QString()};
            out.write(fields.join(QLatin1Char(',')).toUtf8() + "\r\n");
            ++rows;
        }
    }
    if (!out.commit()) {
        std::fprintf(stderr, "prospectra-codesgen: cannot write %s\n", argv[1]);
        return 1;
    }
    std::printf("prospectra-codesgen: %d area code / prefix rows\n", rows);
    return 0;
}
