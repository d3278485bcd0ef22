/*
 * Generates directory listings from seeded draws. Each SeededRandom is seeded with a label and the
 * request's area code, five digits, page and index, so equal inputs give equal listings. pageCount
 * decides how many pages a suffix has and listingCount how many listings one page holds. listings
 * builds each listing through listing, which draws names from NamePools and a city, state and ZIP
 * from ZipPlaces. The draws inside listing happen in a fixed order, so reordering, adding or
 * removing a draw changes every value drawn after it.
 */
#include "directorydata.h"

#include "namepools.h"
#include "zipplaces.h"
#include "seededrandom.h"

namespace simulator
{

namespace
{

// Builds a string of count decimal digits, one below(10) draw per digit; a count of 0 gives an
// empty string.
QString digits(SeededRandom &random, int count)
{
    QString text;
    for (int i = 0; i < count; ++i)
        text += QChar(u'0' + random.below(10));
    return text;
}

QString word(SeededRandom &random, std::span<const char *const> pool)
{
    return QString::fromLatin1(random.pick(pool));
}

} // namespace

// The order must match values(), since a link pairs keys()[i] with values()[i].
const std::array<const char *, 16> &Listing::keys()
{
    static const std::array<const char *, 16> names = {
        "ln", "fn", "mi", "gs", "sn", "stnum", "stdir", "stnam", "ud", "un", "c", "s", "z", "z4", "p", "ac"};
    return names;
}

QStringList Listing::values() const
{
    return {ln, fn, mi, gs, sn, stnum, stdir, stnam, ud, un, c, s, z, z4, p, ac};
}

DirectoryData::DirectoryData(DirectoryShape shape) : m_shape(shape)
{
    // Read the places now, with the site, not while the first request waits for its page.
    ZipPlaces::instance();
}

int DirectoryData::pageCount(const QString &areaCode, const QString &prefix5) const
{
    if (!m_shape.synthetic) return m_shape.pages;
    SeededRandom random({"pages", areaCode.toLatin1(), prefix5.toLatin1()});
    // The rest split 6:2:1:1: a draw of 0 to 5 gives 1 page, 6 or 7 gives 2, 8 gives 3 and 9 gives
    // 4.
    if (random.below(3) == 0) return 0; // about one suffix in three has nobody
    const int draw = random.below(10);
    return draw < 6 ? 1 : draw < 8 ? 2 : draw < 9 ? 3 : 4;
}

int DirectoryData::listingCount(const QString &areaCode, const QString &prefix5, int page) const
{
    // Page 0 or below counts as page 1. With 3 pages, pages 1 and 2 hold 10 listings each, page 4
    // holds none, and page 3 holds the fixed lastPageListings or a drawn count.
    page = qMax(page, 1);
    const int pages = pageCount(areaCode, prefix5);
    if (page > pages) return 0;
    if (page < pages) return DirectoryShape::listingsPerPage;
    if (!m_shape.synthetic) return m_shape.lastPageListings;
    // The "last" label keeps this draw apart from the page-count draw. 1 + below(10) gives 1 to
    // 10, so the last page is never empty.
    SeededRandom random({"last", areaCode.toLatin1(), prefix5.toLatin1()});
    return 1 + random.below(DirectoryShape::listingsPerPage);
}

QList<Listing> DirectoryData::listings(const QString &areaCode, const QString &prefix5, int page) const
{
    QList<Listing> result;
    const int count = listingCount(areaCode, prefix5, page);
    for (int index = 0; index < count; ++index)
        result.append(listing(areaCode, prefix5, page, index));
    return result;
}

Listing DirectoryData::listing(const QString &areaCode, const QString &prefix5, int page, int index) const
{
    const QByteArray ac = areaCode.toLatin1();
    SeededRandom random(
        {"listing", ac, prefix5.toLatin1(), QByteArray::number(qMax(page, 1)), QByteArray::number(index)});
    Listing l;
    l.ln = word(random, NamePools::surnames());
    l.fn = random.chance(4) ? QString() : word(random, NamePools::firstNames());
    l.mi = random.chance(45) ? QString() : QString(QChar(u'A' + random.below(26)));
    l.gs = random.chance(90) ? QString() : word(random, NamePools::generations());
    l.sn = random.chance(25) ? word(random, NamePools::firstNames()) : QString();
    // Some listings get a street number of a single blank rather than an empty value.
    l.stnum = random.chance(5) ? QStringLiteral(" ") : QString::number(1 + random.below(9999));
    l.stdir = random.chance(70) ? QString() : word(random, NamePools::directions());
    l.stnam = word(random, NamePools::streets());
    if (random.chance(20)) {
        l.ud = word(random, NamePools::unitDesignators());
        l.un = QString::number(1 + random.below(20));
        if (random.chance(50)) l.un += QChar(u'A' + random.below(6));
    }
    // Candidates come from the area code and the first three of the five digits. When there are
    // none, city, state and ZIP stay empty and no draw is made here, so the z4 and p draws that
    // follow shift.
    const QList<const ZipPlace *> &places = ZipPlaces::instance().candidates(ac, prefix5.left(3).toLatin1());
    if (!places.isEmpty()) {
        const ZipPlace &place = *places[random.below(int(places.size()))];
        l.c = place.city;
        l.s = place.state;
        l.z = place.zip;
    }
    l.z4 = random.chance(15) ? QString() : digits(random, 4);
    // The five digits plus two drawn digits give a seven-digit number.
    l.p = random.chance(8) ? QString() : prefix5 + digits(random, 2);
    l.ac = areaCode;
    return l;
}

} // namespace simulator
