// Result pages fetched over loopback HTTP, read back as the program reads them.
#include "listinglink.h"
#include "serverfixture.h"

using PagesTest = ServerTest;

namespace
{

// An ordinary area code, with no reserved fault of its own.
const QString areaCode = QStringLiteral("212");

// True when the body has a results link and some link ending in "&page=N\">"; the two checks need
// not match the same link.
bool hasNextLink(const QByteArray &body, int nextPage)
{
    return body.contains("find_person_results.pl?fid=p&ac=") &&
           body.contains("&page=" + QByteArray::number(nextPage) + "\">");
}

} // namespace

TEST_F(PagesTest, EveryPageHoldsTheListingsOfTheData)
{
    // Suffixes with 0 to 4 pages, each read from page 0 to one page past its last.
    for (int pages = 0; pages <= 4; ++pages) {
        const QString p5 = findPrefix(m_server.directoryData(), areaCode, pages, pages);
        ASSERT_FALSE(p5.isEmpty()) << "no suffix with " << pages << " pages";
        SCOPED_TRACE(qPrintable(p5));
        QByteArray pageOne;
        for (int page = 0; page <= pages + 1; ++page) {
            const Fetched fetched = get(areaCode, p5, page);
            ASSERT_EQ(fetched.error, QNetworkReply::NoError) << page;
            ASSERT_EQ(fetched.status, 200);
            ASSERT_TRUE(fetched.body.contains("</HTML>"));
            const QList<simulator::Listing> listings = expected(areaCode, p5, page);
            EXPECT_EQ(listingLinks(fetched.body), valuesOf(listings)) << "page " << page;
            EXPECT_EQ(fetched.body.count(simulator::listingMarker), listings.size()) << "page " << page;
            // Page 0 is shown as page 1, so for a 3-page suffix, pages 0, 1 and 2 carry a next
            // link while pages 3 and 4 do not.
            const int shownPage = qMax(page, 1);
            EXPECT_EQ(hasNextLink(fetched.body, shownPage + 1), shownPage < pages) << "page " << page;
            // The loop starts at page 0, so its body is kept and compared once page 1 arrives.
            if (page == 0) pageOne = fetched.body;
            if (page == 1) {
                EXPECT_EQ(fetched.body, pageOne) << "page 0 differs from page 1";
            }
            if (page > pages) {
                EXPECT_FALSE(fetched.body.contains("find_person_info.pl")) << "page past the last";
            }
        }
    }
}

TEST_F(PagesTest, EveryListingLinkSitsWithinOneItemAndEndsTheLink)
{
    // Every suffix in this shape spans two pages; the final count expects 14 listings per suffix
    // across them.
    m_server.setShape(simulator::DirectoryShape::fixed(2, 4));
    int links = 0;
    for (int suffix = 0; suffix < 30; ++suffix) {
        // Padded to two digits: suffix 7 gives "73207", and the loop covers 73200 to 73229.
        const QString p5 = QStringLiteral("732%1").arg(suffix, 2, 10, QChar(u'0'));
        for (int page = 1; page <= 2; ++page) {
            const Fetched fetched = get(areaCode, p5, page);
            ASSERT_EQ(fetched.status, 200);
            const QList<QByteArray> items = pageItems(fetched.body);
            ASSERT_FALSE(items.isEmpty());
            QList<QStringList> itemLinks;
            for (const QByteArray &item : items) {
                const qsizetype at = item.indexOf(simulator::listingMarker);
                if (at < 0) continue;
                EXPECT_EQ(item.count(simulator::listingMarker), 1) << item.constData();
                const qsizetype close = item.indexOf("\">", at);
                ASSERT_GT(close, at) << "no closing quote and '>' in the item: " << item.constData();
                // The values run from the end of the marker to the first "\">"; a quote or space
                // inside them would end the link early for a reader that stops there.
                const QByteArray values = item.mid(at + qsizetype(strlen(simulator::listingMarker)),
                                                   close - at - qsizetype(strlen(simulator::listingMarker)));
                EXPECT_FALSE(values.contains('"') || values.contains(' ')) << values.constData();
                itemLinks.append(listingLinks(item));
            }
            EXPECT_EQ(itemLinks, valuesOf(expected(areaCode, p5, page)));
            links += itemLinks.size();
        }
    }
    EXPECT_EQ(links, 30 * 14);
}

TEST_F(PagesTest, PageValueIsDecodedAndTrimmed)
{
    const QString p5 = findPrefix(m_server.directoryData(), areaCode, 3, 3);
    ASSERT_FALSE(p5.isEmpty());
    const QList<QStringList> pageTwo = valuesOf(expected(areaCode, p5, 2));
    // Spaces sent as %20 around the number, and a leading zero, must all be read as page two:
    // decoded first, then trimmed.
    for (const char *page : {"2", "%202", "%20%202%20", "02"}) {
        const Fetched fetched = fetch(m_client, m_server.directoryUrl() + QStringLiteral("&ac=212&p=") + p5 +
                                                    QStringLiteral("&page=") + QString::fromLatin1(page));
        EXPECT_EQ(fetched.status, 200) << page;
        EXPECT_EQ(listingLinks(fetched.body), pageTwo) << page;
    }
}
