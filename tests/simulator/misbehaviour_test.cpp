// Each misbehaviour as a real client sees it: Qt's HTTP client for what the program would notice, a
// raw socket for exactly what went over the wire.
#include "listinglink.h"
#include "reservedcodes.h"
#include "resultpage.h"
#include "serverfixture.h"

using simulator::Misbehaviour;
using simulator::PageFault;
using simulator::TransportFault;
using MisbehaviourTest = ServerTest;

namespace
{

// How much of the announced body the raw socket received: all of it, none, exactly half of the
// Content-Length, or a complete page that ends before the announced length is reached.
enum class Sent { Whole, Nothing, Half, WholeUnderLongerLength };

// One reserved area code, the status it must put on the wire, and how its body is cut.
struct TransportCase {
    const char *areaCode;
    int status;
    Sent sent;
};

} // namespace

TEST_F(MisbehaviourTest, ReservedCodesBreakTheAnswerOnTheWire)
{
    // The codes fall into two groups: 002 and 003 send a complete error page under a non-200
    // status, while 004 to 006 claim 200 and break only the body, so only the framing gives them
    // away.
    const TransportCase cases[] = {
        {"002", 500, Sent::Whole},
        {"003", 503, Sent::Whole},
        {"004", 200, Sent::Nothing},
        {"005", 200, Sent::Half},
        {"006", 200, Sent::WholeUnderLongerLength},
    };
    for (const TransportCase &c : cases) {
        SCOPED_TRACE(c.areaCode);
        const QString ac = QString::fromLatin1(c.areaCode);
        const QString p5 = findPrefix(m_server.directoryData(), ac, 2);
        const RawAnswer raw = rawGet(m_server.port(), pageTarget(ac, p5, 1));
        EXPECT_EQ(raw.status, c.status);
        // Every case needs a declared length above zero: for Nothing it is what turns an empty
        // body into a fault, and for Half it keeps the halved length meaningful.
        ASSERT_GT(raw.contentLength, 0);
        switch (c.sent) {
        case Sent::Whole:
            EXPECT_EQ(raw.body.size(), raw.contentLength);
            // A whole error page must name its own status and carry no person-info link, so it can
            // never be read as results.
            EXPECT_TRUE(raw.body.contains(QByteArray::number(c.status)));
            EXPECT_FALSE(raw.body.contains("find_person_info.pl"));
            break;
        case Sent::Nothing:
            EXPECT_TRUE(raw.body.isEmpty());
            break;
        case Sent::Half:
            // Integer division: a Content-Length of 1001 expects 500 bytes received.
            EXPECT_EQ(raw.body.size(), raw.contentLength / 2);
            break;
        case Sent::WholeUnderLongerLength:
            // The page itself is complete, closing with "</HTML>\r\n" and holding exactly the
            // expected listings, yet it is shorter than the header promised, so only a client that
            // checks the length can tell.
            EXPECT_LT(raw.body.size(), raw.contentLength);
            EXPECT_TRUE(raw.body.endsWith("</HTML>\r\n"));
            EXPECT_EQ(listingLinks(raw.body), valuesOf(expected(ac, p5, 1)));
            break;
        }

        // The Qt client must report an error in every case, 006 included; the status is compared
        // only for 500 and 503, because the 200 cases fail on the transport and not on the status.
        const Fetched fetched = get(ac, p5, 1);
        EXPECT_NE(fetched.error, QNetworkReply::NoError) << "the client did not notice";
        if (c.status != 200) {
            EXPECT_EQ(fetched.status, c.status);
        }
    }
}

TEST_F(MisbehaviourTest, ServerSettingAppliesToOrdinaryCodesAndReservedCodesOverrideIt)
{
    Misbehaviour truncated;
    truncated.transport = TransportFault::TruncatedBody;
    // The server-wide setting truncates bodies only for area codes that are not reserved.
    m_server.setMisbehaviour(truncated);
    const QString p5 = findPrefix(m_server.directoryData(), QStringLiteral("212"), 1);

    const RawAnswer ordinary = rawGet(m_server.port(), pageTarget(QStringLiteral("212"), p5, 1));
    EXPECT_LT(ordinary.body.size(), ordinary.contentLength);
    // Reserved code 003 keeps its own answer, a whole 503 page, while truncation is set for the
    // server.
    const RawAnswer reserved = rawGet(m_server.port(), pageTarget(QStringLiteral("003"), p5, 1));
    EXPECT_EQ(reserved.status, 503);
    EXPECT_EQ(reserved.body.size(), reserved.contentLength);

    // A default Misbehaviour switches the fault off again, and the same page comes back whole.
    m_server.setMisbehaviour({});
    const Fetched healed = get(QStringLiteral("212"), p5, 1);
    EXPECT_EQ(healed.error, QNetworkReply::NoError);
    EXPECT_EQ(listingLinks(healed.body), valuesOf(expected(QStringLiteral("212"), p5, 1)));
}

TEST_F(MisbehaviourTest, DelayComesBetweenTheHeadersAndTheBody)
{
    Misbehaviour slow;
    slow.delayMs = 400;
    m_server.setMisbehaviour(slow);
    const QString p5 = findPrefix(m_server.directoryData(), QStringLiteral("212"), 1);
    const RawAnswer raw = rawGet(m_server.port(), pageTarget(QStringLiteral("212"), p5, 1));
    // Headers must arrive before the delay has passed and the connection must close only after it,
    // which places the wait between head and body; the body still arrives whole.
    EXPECT_LT(raw.firstBytesMs, slow.delayMs) << "the headers waited too";
    EXPECT_GE(raw.closedMs, slow.delayMs);
    EXPECT_EQ(raw.body.size(), raw.contentLength);

    m_server.setMisbehaviour({});
    // With no server setting left, reserved code 001 is slow by itself: a normal listing page,
    // delivered no sooner than reservedSlowDelayMs.
    const Fetched reserved =
        get(QStringLiteral("001"), findPrefix(m_server.directoryData(), QStringLiteral("001"), 1), 1);
    EXPECT_EQ(reserved.error, QNetworkReply::NoError);
    EXPECT_GE(reserved.elapsedMs, simulator::reservedSlowDelayMs);
    EXPECT_TRUE(reserved.body.contains(simulator::listingMarker));
}

TEST_F(MisbehaviourTest, FirstRequestsOfEachAddressFailThenItIsAnswered)
{
    struct Case {
        const char *areaCode;
        Misbehaviour setting; // used when the area code is an ordinary one
        int failures;
        int failureStatus; // 0: the connection is cut
    };
    Misbehaviour oneServiceUnavailable;
    oneServiceUnavailable.failFirst = 1;
    oneServiceUnavailable.failWith = TransportFault::ErrorStatus;
    oneServiceUnavailable.errorStatus = 503;
    // Codes 012 and 019 need no setting and cut their first 2 and 9 requests; 212 is ordinary, so
    // it fails only under the server setting, once, with a 503.
    const Case cases[] = {
        {"012", {}, 2, 0},
        {"019", {}, 9, 0},
        {"212", oneServiceUnavailable, 1, 503},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.areaCode);
        m_server.setMisbehaviour(c.setting);
        const QString ac = QString::fromLatin1(c.areaCode);
        const QString first = findPrefix(m_server.directoryData(), ac, 1);
        // A second page address: the suffix read as a number, plus one.
        const QString other = QString::number(first.toInt() + 1);
        // Failing attempts come first, then one that must succeed; 012 makes three requests, the
        // first two cut.
        for (int attempt = 1; attempt <= c.failures + 1; ++attempt) {
            const Fetched fetched = get(ac, first, 1);
            if (attempt <= c.failures) {
                EXPECT_NE(fetched.error, QNetworkReply::NoError) << "attempt " << attempt;
                if (c.failureStatus) {
                    EXPECT_EQ(fetched.status, c.failureStatus);
                }
            } else {
                EXPECT_EQ(fetched.error, QNetworkReply::NoError);
                EXPECT_EQ(listingLinks(fetched.body), valuesOf(expected(ac, first, 1)));
            }
        }
        // Counted per address: another page fails afresh, and the first keeps being answered.
        EXPECT_NE(get(ac, other, 1).error, QNetworkReply::NoError);
        EXPECT_EQ(get(ac, first, 1).error, QNetworkReply::NoError);
    }
}

TEST_F(MisbehaviourTest, ReservedCodesSpoilThePageContent)
{
    const QByteArray marker(simulator::listingMarker);
    struct Case {
        const char *areaCode;
        // Checks the line before the first real listing (empty when the fault adds none).
        std::function<void(const QByteArray &lookAlike)> check;
    };
    // Each code spoils the line just before the first real listing differently: 103 adds a
    // person-info link, 104 a marker with no values before the closing quote, 105 a link holding
    // four '&', 106 a value ending in '%', and 107 a marker with no '>' after it.
    const Case cases[] = {
        {"103",
         [](const QByteArray &line) { EXPECT_TRUE(line.contains("<a href=\"find_person_info.pl?ln=")); }},
        {"104", [&](const QByteArray &line) { EXPECT_TRUE(line.contains(marker + "\">")); }},
        {"105",
         [&](const QByteArray &line) {
             // The link runs from the marker to the first "\">" in the line; mid's length is the
             // distance between the two positions.
             const QByteArray link =
                 line.mid(line.indexOf(marker), line.indexOf("\">") - line.indexOf(marker));
             EXPECT_EQ(link.count('&'), 4) << link.constData();
         }},
        {"106", [](const QByteArray &line) { EXPECT_TRUE(line.contains("%\">")); }},
        {"107",
         [&](const QByteArray &line) {
             ASSERT_TRUE(line.contains(marker));
             EXPECT_FALSE(line.mid(line.indexOf(marker)).contains('>')) << line.constData();
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.areaCode);
        const QString ac = QString::fromLatin1(c.areaCode);
        const QString p5 = findPrefix(m_server.directoryData(), ac, 2, 2);
        for (int page = 1; page <= 2; ++page) {
            const Fetched fetched = get(ac, p5, page);
            ASSERT_EQ(fetched.error, QNetworkReply::NoError);
            // The spoiled line must not count as a listing: the reader still returns exactly the
            // expected listings.
            EXPECT_EQ(listingLinks(fetched.body), valuesOf(expected(ac, p5, page)));
            const QList<QByteArray> lines = fetched.body.split('\n');
            const auto firstReal = std::find_if(lines.begin(), lines.end(), [&](const QByteArray &line) {
                return !listingLinks(line).isEmpty();
            });
            // If the first real listing were the first line, there would be no line before it, and
            // firstReal - 1 would point before the list.
            ASSERT_NE(firstReal, lines.begin());
            c.check(*(firstReal - 1));
        }
        // A page past the last stays clean, so a retrieval still ends the suffix.
        const Fetched past = get(ac, p5, 3);
        // Lowercased, so a link in any letter case would also fail the page.
        EXPECT_FALSE(past.body.toLower().contains("find_person_info.pl"));
    }
}

TEST_F(MisbehaviourTest, TwoLinksOnOneLineHideEverySecondListingFromAnItemReader)
{
    const QString ac = QStringLiteral("108");
    const QString p5 = findPrefix(m_server.directoryData(), ac, 2);
    const Fetched fetched = get(ac, p5, 1);
    const QList<QStringList> all = valuesOf(expected(ac, p5, 1));
    ASSERT_EQ(all.size(), 10);
    EXPECT_EQ(listingLinks(fetched.body), all);
    QList<QStringList> firstOfEachItem;
    // Two links share one item here, so taking only the first link of each item yields the
    // listings at indexes 0, 2, 4, 6 and 8.
    for (const QByteArray &item : pageItems(fetched.body)) {
        const QList<QStringList> links = listingLinks(item);
        if (!links.isEmpty()) firstOfEachItem.append(links.first());
    }
    QList<QStringList> even;
    for (qsizetype i = 0; i < all.size(); i += 2)
        even.append(all[i]);
    EXPECT_EQ(firstOfEachItem, even);
}

TEST_F(MisbehaviourTest, HugeAndGarbagePages)
{
    const QString hugeCode = QStringLiteral("101");
    const QString p5 = findPrefix(m_server.directoryData(), hugeCode, 1);
    const Fetched huge = get(hugeCode, p5, 1);
    EXPECT_EQ(huge.error, QNetworkReply::NoError);
    // At least 10 MiB, yet the marker appears only once per expected listing, so the padding holds
    // no stray marker.
    EXPECT_GE(huge.body.size(), 10 * 1024 * 1024);
    EXPECT_EQ(listingLinks(huge.body), valuesOf(expected(hugeCode, p5, 1)));
    EXPECT_EQ(huge.body.count(simulator::listingMarker), expected(hugeCode, p5, 1).size());

    const Fetched garbage =
        get(QStringLiteral("102"), findPrefix(m_server.directoryData(), QStringLiteral("102"), 1), 1);
    EXPECT_EQ(garbage.error, QNetworkReply::NoError);
    // Exactly 64 KiB, containing a NUL byte and no trace of the person-info path.
    EXPECT_EQ(garbage.body.size(), 64 * 1024);
    EXPECT_TRUE(garbage.body.contains('\0'));
    EXPECT_FALSE(garbage.body.contains("find_person_info"));
}
