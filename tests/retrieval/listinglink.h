#pragma once

#include "listingparser.h"

#include <QStringList>

// Builds listing links as result pages carry them, for the parser tests.
namespace listinglink {

// A complete listing: John A Jr Smith and Mary at 123 N Main St Apt 4B, New York, (212) 555-1234.
inline QStringList sample()
{
    return {"SMITH", "JOHN", "A",   "JR", "MARY",  "123",   "N",    "MAIN%20ST",
            "APT",   "4B",   "NEW%20YORK", "NY", "10001", "1234", "5551234", "212"};
}

// The sample with some values replaced: {position, raw value}.
inline QStringList sampleWith(std::initializer_list<std::pair<retrieval::ListingValue, QString>> changes)
{
    QStringList values = sample();
    for (const auto &[which, value] : changes)
        values[int(which)] = value;
    return values;
}

// The link for raw values, named as the site names them, closed by a quote and '>'.
inline QString link(const QStringList &values)
{
    static const char *const names[] = {"ln", "fn", "mi", "gs", "sn", "stnum", "stdir", "stnam",
                                        "ud", "un", "c",  "s",  "z",  "z4",    "p",     "ac"};
    QString text = retrieval::ListingMarker + values.value(0);
    for (int i = 1; i < values.size(); ++i)
        text += QLatin1Char('&') + QLatin1String(names[i]) + QLatin1Char('=') + values[i];
    return text + QStringLiteral("\">");
}

} // namespace listinglink
