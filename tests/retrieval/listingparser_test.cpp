// The listing parser: finding the link, cutting sixteen values by position, decoding, joining the
// combined columns, and links that cannot be cut.
#include "listinglink.h"
#include "listingparser.h"

#include <gtest/gtest.h>

using namespace retrieval;
using listinglink::link;
using listinglink::sample;
using listinglink::sampleWith;
using V = ListingValue;
using Kind = ParsedItem::Kind;

namespace {

QStringList valuesOf(const Listing &listing)
{
    QStringList values;
    for (const QString &v : listing.values)
        values << v;
    return values;
}

} // namespace

TEST(ListingParser, CutsAndJoinsACompleteListing)
{
    const ParsedItem parsed = parseListingItem(QStringLiteral("<TD>1.</TD>") + link(sample()) + "JOHN SMITH</A>");
    ASSERT_EQ(parsed.kind, Kind::Listing);
    EXPECT_TRUE(parsed.found());
    const Listing &l = parsed.listing;
    EXPECT_EQ(valuesOf(l), QStringList({"SMITH", "JOHN", "A", "JR", "MARY", "123", "N", "MAIN ST", "APT", "4B",
                                        "NEW YORK", "NY", "10001", "1234", "5551234", "212"}));
    EXPECT_EQ(l.name, "SMITH JOHN A JR & MARY");
    EXPECT_EQ(l.firstname, "JOHN A JR");
    EXPECT_EQ(l.firstnameSpousename, "JOHN A JR & MARY");
    EXPECT_EQ(l.formatedPhone, "(212) 555-1234");
    EXPECT_EQ(l.address, "123 N MAIN ST APT 4B");
    EXPECT_EQ(l.zip4, "10001-1234");
}

// The joined columns for listings that lack parts.
TEST(ListingParser, JoinsCombinedColumnsByTheRules)
{
    struct Case {
        const char *label;
        QStringList values;
        QString name, firstname, firstnameSpousename, phone, address, zip4;
    };
    const QList<Case> cases = {
        {"no spouse", sampleWith({{V::Sn, ""}}), "SMITH JOHN A JR", "JOHN A JR", "JOHN A JR", "(212) 555-1234",
         "123 N MAIN ST APT 4B", "10001-1234"},
        {"first name empty, middle initial given", sampleWith({{V::Fn, ""}, {V::Gs, ""}}), "SMITH A & MARY", " A",
         " A & MARY", "(212) 555-1234", "123 N MAIN ST APT 4B", "10001-1234"},
        {"last name empty", sampleWith({{V::Ln, ""}, {V::Mi, ""}, {V::Gs, ""}}), " JOHN & MARY", "JOHN",
         "JOHN & MARY", "(212) 555-1234", "123 N MAIN ST APT 4B", "10001-1234"},
        {"no name parts at all", sampleWith({{V::Ln, ""}, {V::Fn, ""}, {V::Mi, ""}, {V::Gs, ""}, {V::Sn, ""}}), "",
         "", "", "(212) 555-1234", "123 N MAIN ST APT 4B", "10001-1234"},
        {"street number a single blank", sampleWith({{V::Stnum, "%20"}}), "SMITH JOHN A JR & MARY", "JOHN A JR",
         "JOHN A JR & MARY", "(212) 555-1234", "N MAIN ST APT 4B", "10001-1234"},
        {"street number two blanks is kept", sampleWith({{V::Stnum, "%20%20"}, {V::Stdir, ""}}),
         "SMITH JOHN A JR & MARY", "JOHN A JR", "JOHN A JR & MARY", "(212) 555-1234", "   MAIN ST APT 4B",
         "10001-1234"},
        {"no number, no direction", sampleWith({{V::Stnum, ""}, {V::Stdir, ""}}), "SMITH JOHN A JR & MARY",
         "JOHN A JR", "JOHN A JR & MARY", "(212) 555-1234", " MAIN ST APT 4B", "10001-1234"},
        {"no direction, no unit", sampleWith({{V::Stdir, ""}, {V::Ud, ""}, {V::Un, ""}}), "SMITH JOHN A JR & MARY",
         "JOHN A JR", "JOHN A JR & MARY", "(212) 555-1234", "123 MAIN ST", "10001-1234"},
        {"zip without add-on", sampleWith({{V::Z4, ""}}), "SMITH JOHN A JR & MARY", "JOHN A JR",
         "JOHN A JR & MARY", "(212) 555-1234", "123 N MAIN ST APT 4B", "10001-0000"},
        {"add-on without zip", sampleWith({{V::Z, ""}}), "SMITH JOHN A JR & MARY", "JOHN A JR", "JOHN A JR & MARY",
         "(212) 555-1234", "123 N MAIN ST APT 4B", ""},
        {"phone empty", sampleWith({{V::P, ""}}), "SMITH JOHN A JR & MARY", "JOHN A JR", "JOHN A JR & MARY", "",
         "123 N MAIN ST APT 4B", "10001-1234"},
        {"phone of four characters", sampleWith({{V::P, "5551"}}), "SMITH JOHN A JR & MARY", "JOHN A JR",
         "JOHN A JR & MARY", "(212) 555-5551", "123 N MAIN ST APT 4B", "10001-1234"},
        {"phone of two characters", sampleWith({{V::P, "55"}}), "SMITH JOHN A JR & MARY", "JOHN A JR",
         "JOHN A JR & MARY", "(212) 55-55", "123 N MAIN ST APT 4B", "10001-1234"},
        {"phone of eight characters, area code empty", sampleWith({{V::P, "55512345"}, {V::Ac, ""}}),
         "SMITH JOHN A JR & MARY", "JOHN A JR", "JOHN A JR & MARY", "() 555-2345", "123 N MAIN ST APT 4B",
         "10001-1234"},
    };
    for (const Case &c : cases) {
        const ParsedItem parsed = parseListingItem(link(c.values));
        ASSERT_EQ(parsed.kind, Kind::Listing) << c.label;
        const Listing &l = parsed.listing;
        EXPECT_EQ(l.name, c.name) << c.label;
        EXPECT_EQ(l.firstname, c.firstname) << c.label;
        EXPECT_EQ(l.firstnameSpousename, c.firstnameSpousename) << c.label;
        EXPECT_EQ(l.formatedPhone, c.phone) << c.label;
        EXPECT_EQ(l.address, c.address) << c.label;
        EXPECT_EQ(l.zip4, c.zip4) << c.label;
    }
}

// Where values start and end, what decoding does, and what is no listing or cannot be cut.
TEST(ListingParser, CutsDecodesOrRefusesItems)
{
    const QString marker = ListingMarker;
    const QString whole = link(sample());
    QString lowerCase = whole;
    lowerCase.replace("<A HREF=", "<a href=");
    QString unclosed = whole;
    unclosed.chop(1); // the '>'
    QStringList fifteen = sample();
    fifteen.removeLast();
    QString namesChanged = whole;
    namesChanged.replace("&fn=", "&first=").replace("&z4=", "&plus4=");

    struct Case {
        const char *label;
        QString item;
        Kind kind;
        QList<std::pair<V, QString>> expected; // values checked when a listing is cut
    };
    const QList<Case> cases = {
        {"empty item", "", Kind::None, {}},
        {"text without a link", "<TD>Results 1 - 10</TD>", Kind::None, {}},
        {"marker in lower case", lowerCase, Kind::None, {}},
        {"marker without its quote", QString(whole).remove(8, 1), Kind::None, {}},
        {"marker at the very end of the item", "<TD>" + marker, Kind::Malformed, {}},
        {"fewer than sixteen values", link(fifteen), Kind::Malformed, {}},
        {"no closing '>'", unclosed, Kind::Malformed, {}},
        {"'>' straight after the last '='", whole.left(whole.size() - 5) + ">", Kind::Malformed, {}},
        {"'%' at the end of a value", link(sampleWith({{V::Stnam, "MAIN%2"}})), Kind::Malformed, {}},
        {"'%' at the end of the last value", link(sampleWith({{V::Ac, "21%"}})), Kind::Malformed, {}},
        {"each escape one blank", link(sampleWith({{V::Ln, "O%27BRIEN"}, {V::C, "%ZZX"}})), Kind::Listing,
         {{V::Ln, "O BRIEN"}, {V::C, " X"}}},
        {"two escapes give two blanks", link(sampleWith({{V::Stnam, "MAIN%20%20ST"}})), Kind::Listing,
         {{V::Stnam, "MAIN  ST"}}},
        {"a '%' inside an escape is part of it", link(sampleWith({{V::Stnam, "%%%41"}})), Kind::Listing,
         {{V::Stnam, " 41"}}},
        {"plus sign kept", link(sampleWith({{V::Stnam, "MAIN+ST"}})), Kind::Listing, {{V::Stnam, "MAIN+ST"}}},
        {"empty values", link(sampleWith({{V::Ln, ""}, {V::Z4, ""}, {V::Ac, ""}})), Kind::Listing,
         {{V::Ln, ""}, {V::Z4, ""}, {V::Ac, ""}}},
        {"a value holding '='", link(sampleWith({{V::Mi, "A=B"}})), Kind::Listing, {{V::Mi, "A=B"}, {V::Gs, "JR"}}},
        {"parameter names are not read", namesChanged, Kind::Listing, {{V::Fn, "JOHN"}, {V::Z4, "1234"}}},
        {"last value loses the character before '>'", whole.left(whole.size() - 2) + ">", Kind::Listing,
         {{V::Ac, "21"}}},
        {"two links in one item: only the first",
         link(sample()) + "X</A>" + link(sampleWith({{V::Ln, "JONES"}, {V::Ac, "718"}})), Kind::Listing,
         {{V::Ln, "SMITH"}, {V::Ac, "212"}}},
        {"a first link without '&' runs on into the next", marker + "X\">" + link(sample()), Kind::Listing,
         {{V::Ln, "X\">" + marker + "SMITH"}, {V::Fn, "JOHN"}, {V::Ac, "212"}}},
    };
    for (const Case &c : cases) {
        const ParsedItem parsed = parseListingItem(c.item);
        EXPECT_EQ(parsed.kind, c.kind) << c.label;
        EXPECT_EQ(parsed.found(), c.kind != Kind::None) << c.label;
        if (parsed.kind != Kind::Listing)
            continue;
        for (const auto &[which, value] : c.expected)
            EXPECT_EQ(parsed.listing.value(which), value) << c.label << " value " << int(which);
    }
}

// A link cut short anywhere after the marker is found but never read past the item's end.
TEST(ListingParser, EveryTruncatedLinkIsFoundButNotCut)
{
    const QString whole = link(sample());
    for (qsizetype n = 0; n < whole.size(); ++n) {
        const ParsedItem parsed = parseListingItem(whole.left(n));
        const Kind expected = n < ListingMarker.size() ? Kind::None : Kind::Malformed;
        EXPECT_EQ(parsed.kind, expected) << "cut at " << n;
    }
    EXPECT_EQ(parseListingItem(whole).kind, Kind::Listing);
}

TEST(ListingParser, DecodesEscapesOnly)
{
    EXPECT_EQ(decodeListingValue("A%41B%"), std::nullopt);
    EXPECT_EQ(decodeListingValue("%"), std::nullopt);
    EXPECT_EQ(decodeListingValue("%4"), std::nullopt);
    EXPECT_EQ(decodeListingValue("%41"), std::optional<QString>(" "));
    EXPECT_EQ(decodeListingValue("A+B%2C%20C"), std::optional<QString>("A+B  C"));
}
