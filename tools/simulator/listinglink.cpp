/*
 * Builds the query part of listing links. percentEncode escapes every Latin-1 byte outside a small
 * kept set, linkValues joins a listing's values with their keys, and listingLink wraps them
 * between the marker and the closing '">'.
 */
#include "listinglink.h"

namespace simulator
{

namespace
{

bool keptAsIs(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '_' || c == '.';
}

} // namespace

QByteArray percentEncode(const QString &value)
{
    static const char hex[] = "0123456789ABCDEF";
    QByteArray encoded;
    for (char c : value.toLatin1()) {
        if (keptAsIs(c)) {
            // For example, "O'BRIEN" becomes "O%27BRIEN" and a blank becomes "%20".
            encoded += c;
        } else {
            const auto byte = static_cast<unsigned char>(c);
            encoded += '%';
            encoded += hex[byte >> 4];
            encoded += hex[byte & 0xF];
        }
    }
    return encoded;
}

QByteArray linkValues(const Listing &listing, int count)
{
    const QStringList values = listing.values();
    // The first value has no key because the marker already ends with "ln=". The loop stops at
    // `count` or at the end of the list, so a count of 5 gives that value plus four key=value
    // pairs.
    QByteArray text = percentEncode(values[0]);
    for (int i = 1; i < count && i < values.size(); ++i)
        text += '&' + QByteArray(Listing::keys()[size_t(i)]) + '=' + percentEncode(values[i]);
    return text;
}

QByteArray listingLink(const Listing &listing)
{
    return listingMarker + linkValues(listing) + "\">";
}

} // namespace simulator
