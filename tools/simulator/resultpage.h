#pragma once

#include "directorydata.h"
#include "misbehaviour.h"

#include <QByteArray>
#include <QList>

namespace simulator
{

struct ResultPageRequest {
    QString areaCode;
    QString prefix5;
    int page = 1;      // 1 or more
    int pageCount = 0; // of this suffix
};

// A result page in white-pages style: a header, one listing per line (the listing link, the name, then
// after a comma the address, so a reader that ends items at commas and line ends sees the link as its
// own item), and a footer with a "next page" link when there is a next page. The page's listings are
// `listings`; `fault` adds look-alike links or filler, or replaces the page by binary bytes. Look-alike
// links are put only on pages that have listings, so a page past the last stays clean.
QByteArray renderResultPage(const ResultPageRequest &request, const QList<Listing> &listings,
                            PageFault fault);

// The listing the look-alike links are made from.
Listing decoyListing(const QString &areaCode, const QString &prefix5);

// The filler a huge page carries in all (over 10 MB, no listing link in it).
qsizetype hugePageFillerSize();

} // namespace simulator
