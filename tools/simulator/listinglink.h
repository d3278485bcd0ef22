#pragma once

#include "directorydata.h"

#include <QByteArray>
#include <QString>

namespace simulator
{

// The text every listing link starts with.
inline constexpr char listingMarker[] = "<A HREF=\"find_person_info.pl?ln=";

// Every byte other than A-Z, a-z, 0-9, '-', '_' and '.' as %XX (upper-case hex), so no comma, quote,
// blank or line end is left in the value.
QByteArray percentEncode(const QString &value);

// <A HREF="find_person_info.pl?ln=...&fn=...&...&ac=..."> with every value percent-encoded.
QByteArray listingLink(const Listing &listing);

// The values of a listing link joined as they appear between the marker and the closing '">', from the
// first `count` values (1 to 16); used for complete links and for broken ones alike.
QByteArray linkValues(const Listing &listing, int count = 16);

} // namespace simulator
