#pragma once

#include "cutstatus.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

#include <optional>

namespace geocode
{

// `MSA Code` of a row that was looked up without result.
inline const QString NoResultMsaCode = QStringLiteral("9999");

// The census geography the geocoding service matched for one address, in page order.
struct GeocodeValues {
    QString streetAddress;
    QString msaCode;
    QString cityName;
    QString stateCode;
    QString stateAbbreviation;
    QString countyCode;
    QString zipCode;
    QString tractBnaCode;

    // Each list-table column paired with its value, in page order.
    QList<QPair<QString, QString>> columnTexts() const;
};

struct GeocodeCut {
    CutStatus status = CutStatus::NotFound;
    std::optional<GeocodeValues> values; // only when Found
};

// Cuts the eight values out of a result page (the joined spool text). Markers are matched with case.
// A page whose later colour texts or "</FONT>" are missing, or whose value would start past its end
// text, is Incomplete and nothing is cut.
GeocodeCut cutGeocodeResult(const QString &page);

// The `MSA Code` to store for a cut one: the service's "N/A" becomes NoResultMsaCode.
QString msaCodeToStore(const QString &cutMsaCode);

// True when a row's `MSA Code` says it was not looked up yet: no value, an empty text, or a text that
// reads as the number 0 (its leading number, blanks before it skipped; a text without one reads as 0).
bool needsGeocoding(const QVariant &msaCode);

} // namespace geocode
