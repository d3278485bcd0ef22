#pragma once

#include "directoryshape.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <array>

namespace simulator
{

// One residential listing with the sixteen values of its listing link, raw (not encoded).
struct Listing {
    QString ln, fn, mi, gs, sn, stnum, stdir, stnam, ud, un, c, s, z, z4, p, ac;

    // The parameter names of the listing link, in link order.
    static const std::array<const char *, 16> &keys();
    // The values in link order.
    QStringList values() const;

    bool operator==(const Listing &) const = default;
};

// The directory's synthetic listings. A listing is a pure function of (area code, prefix and suffix,
// page, index), so a test can compute what a retrieval must have stored. Pages are numbered from 1;
// page 0 is page 1; a page past the last has no listing.
class DirectoryData
{
public:
    explicit DirectoryData(DirectoryShape shape = {});

    const DirectoryShape &shape() const { return m_shape; }

    // Result pages of an area code and five digits (prefix followed by suffix).
    int pageCount(const QString &areaCode, const QString &prefix5) const;
    int listingCount(const QString &areaCode, const QString &prefix5, int page) const;
    QList<Listing> listings(const QString &areaCode, const QString &prefix5, int page) const;
    Listing listing(const QString &areaCode, const QString &prefix5, int page, int index) const;

private:
    DirectoryShape m_shape;
};

} // namespace simulator
