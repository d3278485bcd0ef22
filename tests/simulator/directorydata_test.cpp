// The synthetic listings and the page shapes, without the network.
#include "directorydata.h"
#include "directoryshape.h"
#include "listinglink.h"
#include "zipplaces.h"
#include "testclient.h"

#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

using simulator::DirectoryData;
using simulator::DirectoryShape;
using simulator::Listing;

namespace
{

// Builds the five-character prefix from a three-digit number and a suffix padded to two digits,
// e.g. prefix5(555, 7) gives "55507" and prefix5(732, 12) gives "73212".
QString prefix5(int prefix, int suffix)
{
    return QStringLiteral("%1%2").arg(prefix).arg(suffix, 2, 10, QChar(u'0'));
}

// The anchored pattern requires exactly `count` digits and nothing else: with count 4, "0123"
// matches while "123", "12345" and "12a4" do not.
bool allDigits(const QString &text, int count)
{
    return QRegularExpression(QStringLiteral("^\\d{%1}$").arg(count)).match(text).hasMatch();
}

} // namespace

// Two separately built DirectoryData objects must agree page for page, so listings depend only on
// the area code, prefix and page, not on anything held by one instance.
TEST(DirectoryData, SameArgumentsGiveSameListingsAcrossInstances)
{
    const DirectoryData first;
    const DirectoryData second;
    const QString p5 = findPrefix(first, QStringLiteral("212"), 2);
    // An empty prefix would make every comparison below trivially equal, so the test stops here.
    ASSERT_FALSE(p5.isEmpty());
    for (int page = 0; page <= 3; ++page)
        EXPECT_EQ(first.listings(QStringLiteral("212"), p5, page),
                  second.listings(QStringLiteral("212"), p5, page));
    // Neighbouring positions must differ both by index on one page (0 against 1) and by page at
    // one index (page 1 against page 2).
    EXPECT_NE(first.listing(QStringLiteral("212"), p5, 1, 0), first.listing(QStringLiteral("212"), p5, 1, 1));
    EXPECT_NE(first.listing(QStringLiteral("212"), p5, 1, 0), first.listing(QStringLiteral("212"), p5, 2, 0));
}

TEST(DirectoryData, PageZeroIsPageOneAndPagesPastTheLastAreEmpty)
{
    const DirectoryData data;
    int seen = 0;
    // Walks the hundred prefixes "55500" to "55599" under area code 312.
    for (int suffix = 0; suffix < 100; ++suffix) {
        const QString p5 = prefix5(555, suffix);
        const int pages = data.pageCount(QStringLiteral("312"), p5);
        // Page 0 must give the same listings as page 1. For a prefix with zero pages, page pages +
        // 1 is page 1, so that prefix must be empty on pages 0 and 1 alike.
        EXPECT_EQ(data.listings(QStringLiteral("312"), p5, 0), data.listings(QStringLiteral("312"), p5, 1));
        EXPECT_TRUE(data.listings(QStringLiteral("312"), p5, pages + 1).isEmpty());
        // Every page before the last is full; with three pages, pages 1 and 2 must each hold
        // listingsPerPage listings.
        for (int page = 1; page < pages; ++page)
            EXPECT_EQ(data.listings(QStringLiteral("312"), p5, page).size(), DirectoryShape::listingsPerPage);
        // The last page holds from one listing up to a full page. `seen` counts prefixes with any
        // listing, so the loop cannot pass while checking nothing.
        if (pages > 0) {
            const qsizetype last = data.listings(QStringLiteral("312"), p5, pages).size();
            EXPECT_GE(last, 1);
            EXPECT_LE(last, DirectoryShape::listingsPerPage);
            ++seen;
        }
    }
    EXPECT_GT(seen, 0);
}

// Over ten thousand suffixes the shape is the one a white-pages site shows: a third empty, most with
// one page, a few with up to four; last pages mostly partly filled.
TEST(DirectoryData, SyntheticShapeHasEmptySingleAndMultiPageSuffixes)
{
    const DirectoryData data;
    // Indexed by page count. The asserts below keep the count within 0..4 before it is used as an
    // index.
    QList<int> byPages(6, 0);
    int partlyFilledLastPages = 0;
    const int total = 100 * 100;
    for (int prefix = 200; prefix < 300; ++prefix) {
        for (int suffix = 0; suffix < 100; ++suffix) {
            const int pages = data.pageCount(QStringLiteral("415"), prefix5(prefix, suffix));
            ASSERT_GE(pages, 0);
            ASSERT_LE(pages, 4);
            ++byPages[pages];
            // A last page with fewer than ten listings counts as partly filled.
            if (pages > 0 && data.listingCount(QStringLiteral("415"), prefix5(prefix, suffix), pages) < 10)
                ++partlyFilledLastPages;
        }
    }
    // Empty prefixes must be more than 2500 and fewer than 4000 of the 10000.
    EXPECT_GT(byPages[0], total / 4);
    EXPECT_LT(byPages[0], total * 2 / 5);
    // Single-page prefixes must outnumber all multi-page prefixes taken together.
    EXPECT_GT(byPages[1], byPages[2] + byPages[3] + byPages[4]);
    for (int pages = 2; pages <= 4; ++pages)
        EXPECT_GT(byPages[pages], total / 50) << pages << " pages";
    // Counted among non-empty prefixes only: with 3000 empty, more than 5250 of the other 7000
    // must end on a partly filled page.
    EXPECT_GT(partlyFilledLastPages, (total - byPages[0]) * 3 / 4);
}

TEST(DirectoryData, ListingsAreConsistentWithTheRequestAndVaried)
{
    const DirectoryData data;
    QSet<QString> seen;
    // Records a label whenever its condition holds for some listing. The check after the loops
    // then requires the generator to have produced every variant at least once.
    const auto note = [&](bool condition, const char *what) {
        if (condition) seen.insert(QString::fromLatin1(what));
    };
    const simulator::ZipPlaces &places = simulator::ZipPlaces::instance();
    for (const QString &ac : {QStringLiteral("212"), QStringLiteral("617"), QStringLiteral("555")}) {
        // The ZIP places allowed for this area code and exchange 732; each listing's ZIP must come
        // from this list.
        const QList<const simulator::ZipPlace *> &candidates = places.candidates(ac.toLatin1(), "732");
        ASSERT_FALSE(candidates.isEmpty()) << qPrintable(ac);
        for (int suffix = 0; suffix < 100; ++suffix) {
            const QString p5 = prefix5(732, suffix);
            for (int page = 1; page <= data.pageCount(ac, p5); ++page) {
                for (const Listing &l : data.listings(ac, p5, page)) {
                    ASSERT_EQ(l.ac, ac);
                    // A phone number is either absent or seven digits beginning with the prefix,
                    // e.g. "7320512" under "73205".
                    ASSERT_TRUE(l.p.isEmpty() || (allDigits(l.p, 7) && l.p.startsWith(p5)))
                        << qPrintable(l.p);
                    // Looking the listing's ZIP up must give back that same ZIP, and the listing's
                    // city and state must be that place's.
                    const simulator::ZipPlace &place = places.place(l.z);
                    ASSERT_EQ(place.zip, l.z);
                    ASSERT_EQ(l.c, place.city);
                    ASSERT_EQ(l.s, place.state);
                    // Compared by address, so the place must be the very object held in the
                    // candidate list.
                    ASSERT_TRUE(std::find(candidates.begin(), candidates.end(), &place) != candidates.end())
                        << qPrintable(l.z);
                    ASSERT_TRUE(l.z4.isEmpty() || allDigits(l.z4, 4));
                    // A street number is either a single blank or a run of digits of any length;
                    // the size check before allDigits keeps the count at least one.
                    ASSERT_TRUE(l.stnum == u" " ||
                                (!l.stnum.isEmpty() && allDigits(l.stnum, l.stnum.size())));
                    ASSERT_FALSE(l.ln.isEmpty());
                    ASSERT_FALSE(l.stnam.isEmpty());
                    // The unit designator and unit number are both present or both absent.
                    ASSERT_EQ(l.ud.isEmpty(), l.un.isEmpty());
                    note(l.ln.contains(u'\'') || l.stnam.contains(u'\''), "apostrophe");
                    note(l.stnam.contains(u' ') && l.ln.contains(u' '), "blanks");
                    note(l.mi.isEmpty(), "no middle initial");
                    note(!l.mi.isEmpty(), "middle initial");
                    note(l.fn.isEmpty() && !l.mi.isEmpty(), "initial only");
                    note(!l.sn.isEmpty(), "spouse");
                    note(!l.gs.isEmpty(), "generation");
                    note(l.ud == u"APT" && !l.un.isEmpty(), "apartment");
                    note(l.z4.isEmpty(), "no zip add-on");
                    note(l.p.isEmpty(), "no phone");
                    note(l.stnum == u" ", "blank street number");
                    note(l.stdir.isEmpty(), "no direction");
                    note(!l.stdir.isEmpty(), "direction");
                    note(l.stnam == u"MARTIN LUTHER KING JR BLVD", "long street");
                }
            }
        }
    }
    const QStringList wanted = {"apostrophe",    "blanks",     "no middle initial",   "middle initial",
                                "initial only",  "spouse",     "generation",          "apartment",
                                "no zip add-on", "no phone",   "blank street number", "no direction",
                                "direction",     "long street"};
    for (const QString &what : wanted)
        EXPECT_TRUE(seen.contains(what)) << qPrintable(what);
}

TEST(DirectoryData, FixedShapesOverrideTheGenerator)
{
    // fixed(3, 7) gives three pages whose last holds seven listings. It must apply the same way to
    // every prefix, hence three unrelated ones.
    const DirectoryData threePages(DirectoryShape::fixed(3, 7));
    const DirectoryData empty(DirectoryShape::empty());
    for (const QString &p5 : {QStringLiteral("55500"), QStringLiteral("55537"), QStringLiteral("90199")}) {
        EXPECT_EQ(threePages.pageCount(QStringLiteral("212"), p5), 3);
        EXPECT_EQ(threePages.listings(QStringLiteral("212"), p5, 1).size(), 10);
        EXPECT_EQ(threePages.listings(QStringLiteral("212"), p5, 2).size(), 10);
        EXPECT_EQ(threePages.listings(QStringLiteral("212"), p5, 3).size(), 7);
        EXPECT_TRUE(threePages.listings(QStringLiteral("212"), p5, 4).isEmpty());
        EXPECT_EQ(empty.pageCount(QStringLiteral("212"), p5), 0);
        EXPECT_TRUE(empty.listings(QStringLiteral("212"), p5, 1).isEmpty());
    }
}

// Surrounding blanks and case are ignored for "synthetic", and "0" equals the empty shape. A
// last-page count of 0 or 11, a negative count, a third part, a word or an empty text gives no
// shape.
TEST(DirectoryShape, ParsesTheCommandLineForms)
{
    struct Case {
        const char *text;
        std::optional<DirectoryShape> expected;
    };
    const Case cases[] = {
        {"synthetic", DirectoryShape()},
        {" Synthetic ", DirectoryShape()},
        {"empty", DirectoryShape::empty()},
        {"3", DirectoryShape::fixed(3)},
        {"3/7", DirectoryShape::fixed(3, 7)},
        {"0", DirectoryShape::empty()},
        {"3/0", std::nullopt},
        {"3/11", std::nullopt},
        {"-1", std::nullopt},
        {"3/7/1", std::nullopt},
        {"many", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case &c : cases)
        EXPECT_EQ(DirectoryShape::parse(QString::fromLatin1(c.text)), c.expected) << c.text;
}

// Letters, digits, '-', '_' and '.' pass unchanged; every other character becomes '%' and two
// upper-case hex digits, including '~' and '%' itself; an empty text stays empty.
TEST(ListingLink, PercentEncodesEverythingButLettersDigitsAndThreeMarks)
{
    const std::pair<const char *, const char *> cases[] = {
        {"O'BRIEN", "O%27BRIEN"},
        {"MAIN ST", "MAIN%20ST"},
        {" ", "%20"},
        {"", ""},
        {"A-B_C.9", "A-B_C.9"},
        {"a,b\"c\r\n~+&=%>", "a%2Cb%22c%0D%0A%7E%2B%26%3D%25%3E"},
    };
    for (const auto &[raw, encoded] : cases)
        EXPECT_EQ(simulator::percentEncode(QString::fromLatin1(raw)), QByteArray(encoded)) << raw;
}

// Empty fields still appear as "name=" with nothing after them, so the link always carries all
// sixteen names in one fixed order and ends with the closing quote and '>'.
TEST(ListingLink, HoldsTheSixteenValuesInOrderAndEndsTheLink)
{
    Listing l;
    l.ln = QStringLiteral("O'BRIEN");
    l.fn = QStringLiteral("MARY ANN");
    l.stnum = QStringLiteral(" ");
    l.stnam = QStringLiteral("MAIN ST");
    l.ud = QStringLiteral("APT");
    l.un = QStringLiteral("4B");
    l.p = QStringLiteral("5550712");
    l.ac = QStringLiteral("212");
    EXPECT_EQ(
        simulator::listingLink(l),
        QByteArray("<A HREF=\"find_person_info.pl?ln=O%27BRIEN&fn=MARY%20ANN&mi=&gs=&sn=&stnum=%20&stdir="
                   "&stnam=MAIN%20ST&ud=APT&un=4B&c=&s=&z=&z4=&p=5550712&ac=212\">"));
}
