// The geocoding service over loopback HTTP, its pages read as the program reads them (items joined)
// and cut by the program's rules, written here on their own: the eight values of an address result
// page and the right-aligned cells of a census page.
#include "geocodedata.h"
#include "serverfixture.h"

#include <QRegularExpression>
#include <QUrl>

using simulator::CensusFault;
using simulator::CensusPage;
using simulator::GeocodeData;
using simulator::GeocodeFault;
using simulator::GeocodeMatch;

namespace
{

// The page as the program's reader hands it over: items end at commas and line ends, blanks before an
// item are skipped, the items are joined without separators.
QString programText(const QByteArray &page)
{
    // Each item is stripped of leading blanks and tabs only, then appended. The items "<TD>Smith"
    // and " John</TD>" become "<TD>SmithJohn</TD>".
    QByteArray text;
    for (QByteArray item : pageItems(page)) {
        qsizetype blanks = 0;
        while (blanks < item.size() && (item[blanks] == ' ' || item[blanks] == '\t'))
            ++blanks;
        text += item.mid(blanks);
    }
    // The joined bytes are read as UTF-8, so an accented letter in a matched address comes out as
    // one character.
    return QString::fromUtf8(text);
}

struct AddressCut {
    // Can be true while `values` holds fewer than eight entries, when the page breaks off after
    // the marker.
    bool hasMarker = false;
    QStringList values; // as far as the rules could cut
};

// The eight values: the street address 56 characters after the start of the marker up to the next
// "</FONT>"; then each colour text searched from the "</FONT>" that ended the previous value, its
// value a fixed count of characters after the colour text's start, up to the next "</FONT>".
AddressCut cutAddressPage(const QString &text)
{
    static const QString marker = QStringLiteral("Street Address </B><td align=left><FONT COLOR=");
    static const QString fontEnd = QStringLiteral("</FONT>");
    struct Step {
        const char *colour;
        int offset;
    };
    // Seven steps after the street address give the eight values. Each offset counts from the
    // start of the colour text to the start of the value.
    static const Step steps[] = {{"#FF0000", 12}, {"#1000AF", 10}, {"#FF0000", 12}, {"#1000AF", 9},
                                 {"#FF0000", 12}, {"#1000AF", 9},  {"#FF0000", 12}};
    AddressCut cut;
    const qsizetype at = text.indexOf(marker);
    cut.hasMarker = at >= 0;
    // Without the marker nothing is cut, so `values` stays empty.
    if (!cut.hasMarker) return cut;
    qsizetype end = text.indexOf(fontEnd, at);
    // The first "</FONT>" is searched from the marker's start. If it lies before the start of the
    // address, the length would be negative, so the cut stops with no values.
    if (end < at + 56) return cut;
    // With the marker at 100 and "</FONT>" at 170, the address runs from 156 for 14 characters.
    cut.values << text.mid(at + 56, end - at - 56);
    for (const Step &step : steps) {
        // Searching from the previous "</FONT>" makes each repeated colour text find its next
        // occurrence rather than the first one on the page.
        const qsizetype colour = text.indexOf(QLatin1String(step.colour), end);
        if (colour < 0) return cut;
        const qsizetype close = text.indexOf(fontEnd, colour);
        // A missing or early "</FONT>" ends the cut with the values so far. This is how broken
        // pages yield fewer than eight values.
        if (close < colour + step.offset) return cut;
        cut.values << text.mid(colour + step.offset, close - colour - step.offset);
        end = close;
    }
    return cut;
}

struct Cells {
    QStringList values;
    bool unclosed = false; // an opening without a "</td>" after it
};

// Cells open with "<td align=right>" and end at the next "</td>"; each opening is searched from the
// "</td>" that closed the previous cell.
Cells cutCells(const QString &text)
{
    static const QString opening = QStringLiteral("<td align=right>");
    Cells cells;
    qsizetype from = 0;
    // The first opening is searched from the page start and each later one from the "</td>" that
    // closed the cell before.
    for (qsizetype open = text.indexOf(opening); open >= 0; open = text.indexOf(opening, from)) {
        const qsizetype start = open + opening.size();
        const qsizetype close = text.indexOf(QStringLiteral("</td>"), start);
        // An opening with no "</td>" after it is not kept as a cell. "<td align=right>12</td><td
        // align=right>3.5" gives ["12"] with `unclosed` set.
        if (close < 0) {
            cells.unclosed = true;
            break;
        }
        cells.values << text.mid(start, close - start);
        from = close;
    }
    return cells;
}

QStringList valuesOf(const QList<simulator::CensusFigure> &figures)
{
    QStringList values;
    for (const simulator::CensusFigure &figure : figures)
        values << figure.value;
    return values;
}

QString encoded(const QString &value)
{
    // QUrl::toPercentEncoding encodes the value's UTF-8 bytes and leaves letters, digits, '-',
    // '.', '_' and '~' as they are.
    return QString::fromLatin1(QUrl::toPercentEncoding(value));
}

struct PageKind {
    CensusPage page;
    const char *command; // empty for the summary
    // A good page must hold at least this many cells, and a page broken by a reserved tract must
    // hold fewer.
    int highestMappedCell;
};

// The summary sits last because other tests pick kinds by index: pageKinds[0] for income and
// pageKinds[3] for the summary.
const PageKind pageKinds[] = {
    {CensusPage::Income, "More on Income Data", 8},
    {CensusPage::Housing, "More on Housing Data", 8},
    {CensusPage::Population, "More on Population Data", 12},
    {CensusPage::Summary, "", 10},
};

// A list table's address column: street number, direction, street, unit designator and number joined
// by blanks.
QString addressOf(const simulator::Listing &l)
{
    // Empty fields still add their blanks: "12", "", "MAIN ST", "", "" gives "12  MAIN ST  ". The
    // matched address is compared after simplified(), which collapses these blanks.
    return QStringList{l.stnum, l.stdir, l.stnam, l.ud, l.un}.join(u' ');
}

class GeocodeTest : public ServerTest
{
protected:
    // Encodes both values before sending. fetchSearch takes values already encoded, so a test can
    // send exact byte escapes.
    Fetched search(const QString &address, const QString &zip)
    {
        return fetchSearch(encoded(address), encoded(zip));
    }
    Fetched fetchSearch(const QString &encodedAddress, const QString &encodedZip)
    {
        return fetch(m_client, m_server.baseUrl() +
                                   QStringLiteral("/geocode/GeocodeSearchmapping.htm?street_address=") +
                                   encodedAddress + QStringLiteral("&zip_code=") + encodedZip);
    }
    Fetched census(const PageKind &kind, const QString &msa, const QString &state, const QString &county,
                   const QString &tract)
    {
        // The summary uses its own path and takes no as_cmd; the other kinds share a path and are
        // told apart by the command text.
        const bool summary = kind.page == CensusPage::Summary;
        QString url = m_server.baseUrl() +
                      (summary ? QStringLiteral("/geocode/GetCensusInfo.htm")
                               : QStringLiteral("/geocode/GetAddInfo.htm")) +
                      QStringLiteral("?msa=") + encoded(msa) + QStringLiteral("&state=") + encoded(state) +
                      QStringLiteral("&county=") + encoded(county) + QStringLiteral("&tract_bna=") +
                      encoded(tract);
        if (!summary) url += QStringLiteral("&as_cmd=") + encoded(QString::fromLatin1(kind.command));
        return fetch(m_client, url);
    }

    // A street the service finds at `zip`.
    static QString foundStreet(const QString &zip)
    {
        // Asks GeocodeData directly, without HTTP, for "1 ELM ST" up to "499 ELM ST" and returns
        // the first it finds.
        for (int number = 1; number < 500; ++number) {
            const QString address = QStringLiteral("%1 ELM ST").arg(number);
            if (GeocodeData::lookup(address, zip)) return address;
        }
        // On no hit, a failure is recorded and an empty address is returned; the calling test goes
        // on running.
        ADD_FAILURE() << "no address found at " << qPrintable(zip);
        return {};
    }
};

TEST_F(GeocodeTest, AddressPagesCutToTheDataFoundOutsideAnyMsaAndNotFound)
{
    static const QRegularExpression tractForm(QStringLiteral("^\\d{4}\\.\\d{2}$"));
    static const QRegularExpression msaForm(QStringLiteral("^(\\d{4}|N/A)$"));
    int found = 0, outsideMsa = 0, notFound = 0, lookups = 0;
    for (const char *ac : {"212", "617", "907"}) {
        for (int suffix = 0; suffix < 40; ++suffix) {
            const QString p5 = QStringLiteral("732%1").arg(suffix, 2, 10, QChar(u'0'));
            for (const simulator::Listing &l :
                 m_server.directoryData().listings(QString::fromLatin1(ac), p5, 1)) {
                // This break leaves only the listing loop. Once 150 lookups are done, each later
                // page breaks at its first listing.
                if (lookups >= 150) break;
                ++lookups;
                const QString address = addressOf(l);
                SCOPED_TRACE(qPrintable(address + u'/' + l.z));
                const Fetched fetched = search(address, l.z);
                ASSERT_EQ(fetched.status, 200);
                // The page is read and cut the way the program would read it, then compared with
                // what the lookup itself returns.
                const AddressCut cut = cutAddressPage(programText(fetched.body));
                const std::optional<GeocodeMatch> match = GeocodeData::lookup(address, l.z);
                // The marker must appear exactly when the address is found.
                ASSERT_EQ(cut.hasMarker, match.has_value());
                if (!match) {
                    ++notFound;
                    EXPECT_FALSE(fetched.body.contains("Street Address"));
                    continue;
                }
                ++found;
                ASSERT_EQ(cut.values, match->values());
                // The matched address is the sent address with blanks collapsed and in upper case.
                EXPECT_EQ(match->streetAddress, address.simplified().toUpper());
                EXPECT_EQ(match->cityName, l.c);
                EXPECT_EQ(match->stateAbbreviation, l.s);
                EXPECT_EQ(match->zipCode, l.z);
                EXPECT_TRUE(msaForm.match(match->msaCode).hasMatch()) << qPrintable(match->msaCode);
                // A found address never carries "9999" as its MSA code; the census test uses that
                // code as an MSA that was not asked for.
                EXPECT_NE(match->msaCode, QStringLiteral("9999"));
                EXPECT_TRUE(tractForm.match(match->tract).hasMatch()) << qPrintable(match->tract);
                EXPECT_EQ(match->countyCode.size(), 3);
                if (match->msaCode == u"N/A") ++outsideMsa;
            }
        }
    }
    // With 150 lookups, at least 113 must be found; at least one miss and one address outside any
    // MSA must also occur.
    EXPECT_GT(found, lookups * 3 / 4);
    EXPECT_GT(notFound, 0);
    EXPECT_GT(outsideMsa, 0);
}

TEST_F(GeocodeTest, PlaceFollowsTheZipCode)
{
    struct Case {
        const char *zip;
        const char *city, *state, *stateCode;
    };
    const Case cases[] = {
        {"10012", "NEW YORK", "NY", "36"},
        {"60614", "CHICAGO", "IL", "17"},
        {"99501", "ANCHORAGE", "AK", "02"},
        {"02134-1234", "ALLSTON", "MA", "25"},
        {"07302", "JERSEY CITY", "NJ", "34"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.zip);
        const QString zip = QString::fromLatin1(c.zip);
        const std::optional<GeocodeMatch> match = GeocodeData::lookup(foundStreet(zip), zip);
        ASSERT_TRUE(match);
        EXPECT_EQ(match->cityName, QLatin1String(c.city));
        EXPECT_EQ(match->stateAbbreviation, QLatin1String(c.state));
        EXPECT_EQ(match->stateCode, QLatin1String(c.stateCode));
        // A ZIP with an add-on such as "02134-1234" is accepted, and the match keeps only its
        // first five digits.
        EXPECT_EQ(match->zipCode, zip.left(5));
    }
    // Houses of one street share their tract.
    const std::optional<GeocodeMatch> one =
        GeocodeData::lookup(foundStreet(QStringLiteral("10012")), QStringLiteral("10012"));
    ASSERT_TRUE(one);
    int neighbours = 0;
    // Of house numbers 1 to 39 on the same street, more than twenty must be found, and all found
    // ones must share one tract.
    for (int number = 1; number < 40; ++number) {
        const auto other =
            GeocodeData::lookup(QStringLiteral("%1 ELM ST").arg(number), QStringLiteral("10012"));
        if (!other) continue;
        ++neighbours;
        EXPECT_EQ(other->tract, one->tract);
    }
    EXPECT_GT(neighbours, 20);
    // ZIP codes of one county share its code and metropolitan area; another county has another code.
    const auto hoboken = GeocodeData::lookup(foundStreet(QStringLiteral("07030")), QStringLiteral("07030"));
    const auto jerseyCity = GeocodeData::lookup(foundStreet(QStringLiteral("07302")), QStringLiteral("07302"));
    const auto hackensack = GeocodeData::lookup(foundStreet(QStringLiteral("07601")), QStringLiteral("07601"));
    ASSERT_TRUE(hoboken && jerseyCity && hackensack);
    EXPECT_EQ(hoboken->countyCode, jerseyCity->countyCode); // both Hudson
    EXPECT_NE(hackensack->countyCode, jerseyCity->countyCode); // Bergen
    // MSA codes are compared only when both addresses lie inside one.
    if (hoboken->msaCode != u"N/A" && jerseyCity->msaCode != u"N/A")
        EXPECT_EQ(hoboken->msaCode, jerseyCity->msaCode);
    // Four digits, six digits, letters and an empty ZIP all give no match.
    for (const char *zip : {"1234", "123456", "ABCDE", ""})
        EXPECT_FALSE(GeocodeData::lookup(QStringLiteral("12 MAIN ST"), QString::fromLatin1(zip))) << zip;
}

TEST_F(GeocodeTest, QueryValuesArePercentDecodedAndTheAddressComesBackMatched)
{
    struct Case {
        const char *address; // sent encoded as UTF-8
        const char *sentAs;  // or sent exactly like this
        const char *matched;
    };
    const Case cases[] = {
        {"12 rue d'égalité & fils #4b", nullptr, "12 RUE D'ÉGALITÉ & FILS #4B"},
        {"5 Ñandú Straße Apt 2", nullptr, "5 ÑANDÚ STRASSE APT 2"},
        {"  7   Oak\tAve, \"Rear\" <x> ", nullptr, "7 OAK AVE REAR X"},
        {nullptr, "9%20caf%E9%20row", "9 CAFÉ ROW"},        // Latin-1 bytes
        {nullptr, "%20%2012%20main%20st%20", "12 MAIN ST"}, // blanks around
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.matched);
        const QString matched = QString::fromUtf8(c.matched);
        // A number in front that the service finds at this ZIP code.
        QString zip;
        // Takes the first ZIP from 10001 to 10099 at which the matched form is found, so the
        // request below gets a full page.
        for (int z = 10001; z < 10100 && zip.isEmpty(); ++z)
            if (GeocodeData::lookup(matched, QString::number(z))) zip = QString::number(z);
        ASSERT_FALSE(zip.isEmpty());
        const Fetched fetched = c.sentAs ? fetchSearch(QString::fromLatin1(c.sentAs), zip)
                                         : search(QString::fromUtf8(c.address), zip);
        ASSERT_EQ(fetched.status, 200);
        const AddressCut cut = cutAddressPage(programText(fetched.body));
        // All eight values must be cut, and the first must be the address in its matched form.
        ASSERT_EQ(cut.values.size(), 8);
        EXPECT_EQ(cut.values[0], matched);
        EXPECT_EQ(cut.values, GeocodeData::lookup(matched, zip)->values());
        // matchedAddress is checked only for cases given as plain text.
        if (c.address) {
            EXPECT_EQ(GeocodeData::matchedAddress(QString::fromUtf8(c.address)), matched);
        }
    }
}

TEST_F(GeocodeTest, SameRequestGivesTheSamePage)
{
    const QString address = foundStreet(QStringLiteral("60614"));
    const Fetched first = search(address, QStringLiteral("60614"));
    // Lower case and a leading blank in the ZIP must give a byte-identical page.
    const Fetched again = search(address.toLower(), QStringLiteral(" 60614"));
    ASSERT_EQ(first.status, 200);
    EXPECT_EQ(first.body, again.body);
}

TEST_F(GeocodeTest, CensusPageCellsAreTheTractsFigures)
{
    QList<GeocodeMatch> tracts;
    for (const char *zip : {"10012", "33101", "99501"})
        tracts << *GeocodeData::lookup(foundStreet(QString::fromLatin1(zip)), QString::fromLatin1(zip));
    for (const GeocodeMatch &t : tracts) {
        SCOPED_TRACE(qPrintable(t.tract));
        QMap<CensusPage, QStringList> cellsOf;
        for (const PageKind &kind : pageKinds) {
            SCOPED_TRACE(kind.command);
            const Fetched fetched = census(kind, t.msaCode, t.stateCode, t.countyCode, t.tract);
            ASSERT_EQ(fetched.status, 200);
            const Cells cells = cutCells(programText(fetched.body));
            const QStringList figures =
                valuesOf(GeocodeData::census(kind.page, t.stateCode, t.countyCode, t.tract));
            EXPECT_FALSE(cells.unclosed);
            EXPECT_EQ(cells.values, figures);
            // Each cell must be digits, optionally followed by a point and more digits.
            EXPECT_GE(cells.values.size(), kind.highestMappedCell);
            for (const QString &value : cells.values)
                EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d+(\\.\\d+)?$")).match(value).hasMatch())
                    << qPrintable(value);
            // The tract, not the MSA asked for, decides the page.
            const Fetched underNoMsa =
                census(kind, QStringLiteral("9999"), t.stateCode, t.countyCode, t.tract);
            EXPECT_EQ(cutCells(programText(underNoMsa.body)).values, cells.values);
            cellsOf[kind.page] = cells.values;
        }
        // The summary repeats the totals of the other pages.
        EXPECT_EQ(cellsOf[CensusPage::Summary][0], cellsOf[CensusPage::Population][0]);
        EXPECT_EQ(cellsOf[CensusPage::Summary][1], cellsOf[CensusPage::Income][0]);
        EXPECT_EQ(cellsOf[CensusPage::Summary][2], cellsOf[CensusPage::Housing][0]);
    }
    // Different tracts, different figures.
    EXPECT_NE(
        GeocodeData::census(CensusPage::Income, tracts[0].stateCode, tracts[0].countyCode, tracts[0].tract),
        GeocodeData::census(CensusPage::Income, tracts[1].stateCode, tracts[1].countyCode, tracts[1].tract));
}

TEST_F(GeocodeTest, ReservedZipCodesBreakTheAddressPage)
{
    struct Case {
        const char *zip;
        GeocodeFault fault;
        bool hasMarker;
        int valuesCut;
        qsizetype minBodySize;
    };
    // Each reserved ZIP gives a page that still returns 200 but is broken in its own way: cut
    // after the address only, cut short by one value, empty, over 10 MiB yet complete, or without
    // a match.
    const Case cases[] = {
        {"00001", GeocodeFault::NoColourTexts, true, 1, 1},
        {"00002", GeocodeFault::NoLastFontEnd, true, 7, 1},
        {"00003", GeocodeFault::EmptyPage, false, 0, 0},
        {"00004", GeocodeFault::HugePage, true, 8, 10 * 1024 * 1024},
        {"00005", GeocodeFault::NotFound, false, 0, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.zip);
        const QString zip = QString::fromLatin1(c.zip);
        EXPECT_EQ(GeocodeData::fault(zip), c.fault);
        // For 00005 no address is found; any will do.
        const QString address =
            c.fault == GeocodeFault::NotFound ? QStringLiteral("1 ELM ST") : foundStreet(zip);
        const Fetched fetched = search(address, zip);
        ASSERT_EQ(fetched.error, QNetworkReply::NoError);
        ASSERT_EQ(fetched.status, 200);
        EXPECT_GE(fetched.body.size(), c.minBodySize);
        // A minimum size of zero marks the empty page, which must then hold no bytes at all.
        if (c.minBodySize == 0) {
            EXPECT_TRUE(fetched.body.isEmpty());
        }
        const AddressCut cut = cutAddressPage(programText(fetched.body));
        EXPECT_EQ(cut.hasMarker, c.hasMarker);
        ASSERT_EQ(cut.values.size(), c.valuesCut);
        const std::optional<GeocodeMatch> match = GeocodeData::lookup(address, zip);
        EXPECT_EQ(match.has_value(), c.fault != GeocodeFault::NotFound);
        if (match) {
            // The values cut must be the leading part of the full eight, e.g. the first seven for
            // "00002".
            EXPECT_EQ(cut.values, match->values().mid(0, c.valuesCut));
        }
    }
}

TEST_F(GeocodeTest, ReservedTractsBreakTheCensusPages)
{
    struct Case {
        const char *tract;
        CensusFault fault;
        int cells;
        bool unclosed;
    };
    // Two cells or none, with every opening closed; either way fewer than each page's
    // highestMappedCell.
    const Case cases[] = {
        {"9999.01", CensusFault::FewerCells, 2, false},
        {"9999.02", CensusFault::NoCells, 0, false},
    };
    for (const Case &c : cases) {
        const QString tract = QString::fromLatin1(c.tract);
        EXPECT_EQ(GeocodeData::censusFault(tract), c.fault);
        for (const PageKind &kind : pageKinds) {
            SCOPED_TRACE(QStringLiteral("%1 %2").arg(tract, QString::fromLatin1(kind.command)).toStdString());
            const Fetched fetched =
                census(kind, QStringLiteral("5600"), QStringLiteral("36"), QStringLiteral("061"), tract);
            ASSERT_EQ(fetched.status, 200);
            const Cells cells = cutCells(programText(fetched.body));
            EXPECT_EQ(cells.unclosed, c.unclosed);
            EXPECT_EQ(cells.values, valuesOf(GeocodeData::census(kind.page, QStringLiteral("36"),
                                                                 QStringLiteral("061"), tract))
                                        .mid(0, c.cells));
            EXPECT_LT(cells.values.size(), kind.highestMappedCell);
        }
    }
    // The last cell of 9999.03 runs to the end of the page.
    const QString tract = QStringLiteral("9999.03");
    for (const PageKind &kind : pageKinds) {
        SCOPED_TRACE(kind.command);
        const Fetched fetched =
            census(kind, QStringLiteral("5600"), QStringLiteral("36"), QStringLiteral("061"), tract);
        const Cells cells = cutCells(programText(fetched.body));
        EXPECT_TRUE(cells.unclosed);
        const QStringList figures =
            valuesOf(GeocodeData::census(kind.page, QStringLiteral("36"), QStringLiteral("061"), tract));
        EXPECT_EQ(cells.values, figures.mid(0, figures.size() - 1));
    }
}

TEST_F(GeocodeTest, ServerWideFaultsApplyToTheService)
{
    const QString address = foundStreet(QStringLiteral("10012"));
    const QStringList expected = GeocodeData::lookup(address, QStringLiteral("10012"))->values();

    simulator::Misbehaviour huge;
    huge.page = simulator::PageFault::HugePage;
    m_server.setMisbehaviour(huge);
    Fetched fetched = search(address, QStringLiteral("10012"));
    // Even a page over 10 MiB still cuts to the full eight values.
    EXPECT_GT(fetched.body.size(), 10 * 1024 * 1024);
    EXPECT_EQ(cutAddressPage(programText(fetched.body)).values, expected);

    simulator::Misbehaviour garbage;
    garbage.page = simulator::PageFault::Garbage;
    m_server.setMisbehaviour(garbage);
    fetched = search(address, QStringLiteral("10012"));
    EXPECT_EQ(fetched.status, 200);
    // A garbage page still answers 200 but holds no marker.
    EXPECT_FALSE(fetched.body.contains("Street Address"));

    simulator::Misbehaviour unavailable;
    unavailable.transport = simulator::TransportFault::ErrorStatus;
    unavailable.errorStatus = 503;
    m_server.setMisbehaviour(unavailable);
    // The error status applies to a census page as well as to the address search.
    EXPECT_EQ(census(pageKinds[0], QStringLiteral("5600"), QStringLiteral("36"), QStringLiteral("061"),
                     QStringLiteral("0012.03"))
                  .status,
              503);

    simulator::Misbehaviour failOnce;
    // Only the first request fails at the transport level; the retry after it must succeed with a
    // full page.
    failOnce.failFirst = 1;
    m_server.setMisbehaviour(failOnce);
    EXPECT_NE(search(address, QStringLiteral("10012")).error, QNetworkReply::NoError);
    fetched = search(address, QStringLiteral("10012"));
    EXPECT_EQ(fetched.error, QNetworkReply::NoError);
    EXPECT_EQ(cutAddressPage(programText(fetched.body)).values, expected);
    // Four searches went to this path (one huge, one garbage, one failed, one good), and the
    // failed one is counted. The census request goes to a different path.
    EXPECT_EQ(m_server.requestCount(QStringLiteral("/geocode/GeocodeSearchmapping.htm")), 4);
}

TEST_F(GeocodeTest, BadRequestsAreRefused)
{
    struct Case {
        const char *target;
        int status;
    };
    // A missing street address or ZIP code, a missing or unknown as_cmd, or a missing tract gives
    // 400, and an unknown path gives 404. A present but empty ZIP code gives 200 with no match. No
    // answer holds the marker.
    const Case cases[] = {
        {"/geocode/GeocodeSearchmapping.htm?street_address=12%20MAIN%20ST", 400},
        {"/geocode/GeocodeSearchmapping.htm?zip_code=10012", 400},
        {"/geocode/GetAddInfo.htm?msa=5600&state=36&county=061&tract_bna=0012.03", 400},
        {"/geocode/GetAddInfo.htm?msa=5600&state=36&county=061&tract_bna=0012.03&as_cmd=More%20on%20Nothing",
         400},
        {"/geocode/GetCensusInfo.htm?msa=5600&state=36&county=061", 400},
        {"/geocode/Other.htm", 404},
        {"/geocode/GeocodeSearchmapping.htm?street_address=12%20MAIN%20ST&zip_code=", 200},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.target);
        const RawAnswer raw = rawGet(m_server.port(), QString::fromLatin1(c.target));
        EXPECT_EQ(raw.status, c.status);
        EXPECT_FALSE(raw.body.contains("Street Address"));
    }
    // An empty tract names none: a page without cells.
    const Fetched fetched =
        census(pageKinds[3], QStringLiteral("5600"), QStringLiteral("36"), QStringLiteral("061"), QString());
    EXPECT_EQ(fetched.status, 200);
    EXPECT_TRUE(cutCells(programText(fetched.body)).values.isEmpty());
}

} // namespace
