#pragma once

#include "listing.h"

#include <QString>

#include <optional>

namespace retrieval {

// The text that starts a listing link on a result page; matched with case.
inline const QString ListingMarker = QStringLiteral("<A HREF=\"find_person_info.pl?ln=");

// What one item of a result page holds.
struct ParsedItem {
    enum class Kind {
        None,      // no listing link
        Listing,   // a listing link, cut and decoded
        Malformed, // a listing link that cannot be cut: no row, but it still counts as found
    };
    Kind kind = Kind::None;
    Listing listing; // filled for Kind::Listing

    // The found flag of the page: set by every listing link, whole or not.
    bool found() const { return kind != Kind::None; }
};

// Cuts the first listing link of one item into a listing. Values are taken by position: the first runs
// from the marker to the next '&', each further one from the next '=' to the next '&', the last from
// the next '=' to the character before the next '>'. A link with fewer than sixteen values, without
// that '>', or with a '%' lacking two characters after it is Malformed. Reads nothing outside the item.
ParsedItem parseListingItem(const QString &item);

// Replaces every '%' and the two characters after it by one blank, left to right ('+' stays).
// Nothing when a '%' has fewer than two characters after it.
std::optional<QString> decodeListingValue(QString value);

} // namespace retrieval
