/*
 * Turns one result-page item into a Listing. parseListingItem finds the marker, cutValues slices
 * the sixteen values by position, decodeListingValue turns each '%' escape into one blank, and
 * Listing::fromValues joins the columns. The kind moves from None to Malformed once the marker is
 * seen and to Listing only when every step succeeds, so each early return after the marker still
 * reports the link as found.
 */
#include "listingparser.h"

namespace retrieval {

namespace {

// Cuts the sixteen raw values that follow the marker; nothing when the link ends too early.
std::optional<std::array<QString, ListingValueCount>> cutValues(const QString &item, qsizetype markerAt)
{
    std::array<QString, ListingValueCount> values;
    qsizetype valueStart = markerAt + ListingMarker.size();
    // The first value ends at the first '&' after the marker; the marker itself holds no '&', so
    // this is the one that closes the ln value.
    qsizetype end = item.indexOf(QLatin1Char('&'), markerAt);
    if (end < 0)
        return std::nullopt;
    values[0] = item.mid(valueStart, end - valueStart);
    for (int i = 1; i < ListingValueCount; ++i) {
        // Each later value starts after the next '=' past the previous end, so the key between '&'
        // and '=' is skipped unread and values are matched by position only.
        const qsizetype equals = item.indexOf(QLatin1Char('='), end);
        if (equals < 0)
            return std::nullopt;
        valueStart = equals + 1;
        const bool last = i == ListingValueCount - 1;
        if (!last) {
            end = item.indexOf(QLatin1Char('&'), equals);
            if (end < 0)
                return std::nullopt;
            values[size_t(i)] = item.mid(valueStart, end - valueStart);
            continue;
        }
        // The last value stops one short of the '>': the closing quote is not part of it.
        const qsizetype close = item.indexOf(QLatin1Char('>'), equals);
        // A '>' right after the '=' gives close - 1 < valueStart: "p=>" has valueStart at '>' and
        // close - 1 at '=', so the link is Malformed.
        if (close < 0 || close - 1 < valueStart)
            return std::nullopt;
        values[size_t(i)] = item.mid(valueStart, close - 1 - valueStart);
    }
    return values;
}

} // namespace

std::optional<QString> decodeListingValue(QString value)
{
    qsizetype at = value.indexOf(QLatin1Char('%'));
    while (at >= 0) {
        // "ab%2" has size 4 and '%' at 2, leaving 2 characters from '%' on, fewer than the 3 an
        // escape needs.
        if (value.size() - at < 3)
            return std::nullopt;
        value.replace(at, 3, QLatin1Char(' '));
        // Searching on from the new blank finds the next '%': "a%20b%2Cc" becomes "a b c".
        at = value.indexOf(QLatin1Char('%'), at);
    }
    return value;
}

ParsedItem parseListingItem(const QString &item)
{
    ParsedItem parsed;
    const qsizetype markerAt = item.indexOf(ListingMarker, 0, Qt::CaseSensitive);
    if (markerAt < 0)
        return parsed;
    // Set before cutting, so every failure below still counts as a found link.
    parsed.kind = ParsedItem::Kind::Malformed;
    std::optional<std::array<QString, ListingValueCount>> values = cutValues(item, markerAt);
    if (!values)
        return parsed;
    for (QString &value : *values) {
        std::optional<QString> decoded = decodeListingValue(value);
        if (!decoded)
            return parsed;
        value = *decoded;
    }
    parsed.kind = ParsedItem::Kind::Listing;
    parsed.listing = Listing::fromValues(*values);
    return parsed;
}

} // namespace retrieval
