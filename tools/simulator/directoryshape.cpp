/*
 * Builds fixed shapes and parses a shape from its text form.
 */
#include "directoryshape.h"

#include <QStringList>

namespace simulator
{

DirectoryShape DirectoryShape::fixed(int pages, int lastPageListings)
{
    DirectoryShape shape;
    shape.synthetic = false;
    shape.pages = pages;
    shape.lastPageListings = lastPageListings;
    return shape;
}

std::optional<DirectoryShape> DirectoryShape::parse(const QString &text)
{
    const QString word = text.trimmed().toLower();
    if (word == u"synthetic") return DirectoryShape();
    if (word == u"empty") return empty();

    // "3" gives 3 full pages, "3/4" gives 3 pages with 4 on the last, and "0" equals empty().
    // "3/0", "3/11", "-1", "1/2/3" and "" give nothing.
    const QStringList parts = word.split(u'/');
    if (parts.size() > 2) return std::nullopt;
    bool pagesOk = false;
    bool lastOk = true;
    const int pages = parts[0].toInt(&pagesOk);
    const int last = parts.size() == 2 ? parts[1].toInt(&lastOk) : listingsPerPage;
    if (!pagesOk || !lastOk || pages < 0 || last < 1 || last > listingsPerPage) return std::nullopt;
    return fixed(pages, last);
}

} // namespace simulator
