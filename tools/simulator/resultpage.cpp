/*
 * Writes the directory's result pages. renderResultPage joins, in order, a header naming the
 * searched numbers and the page, optional filler, one look-alike line, the listing rows and a
 * footer. Each row is built from the listing link, the escaped name and address, and the formatted
 * phone. Garbage replaces the whole page with binary bytes, HugePage surrounds the rows with
 * filler, TwoLinksOnOneLine pairs the rows, and the link faults add one broken link made from a
 * decoy listing.
 */
#include "resultpage.h"

#include "listinglink.h"
#include "filler.h"
#include "seededrandom.h"

#include <QStringList>

namespace simulator
{

namespace
{


// Each part is trimmed and blank parts are dropped, so missing fields leave no double blanks;
// {"SMITH", "JOHN", "", ""} gives "SMITH JOHN". The text is escaped after joining.
QByteArray joinNonEmpty(const QStringList &parts)
{
    QStringList kept;
    for (const QString &part : parts)
        if (!part.trimmed().isEmpty()) kept.append(part.trimmed());
    return kept.join(u' ').toHtmlEscaped().toLatin1();
}

QByteArray nameText(const Listing &l)
{
    QByteArray text = joinNonEmpty({l.ln, l.fn, l.mi, l.gs});
    if (!l.sn.isEmpty()) text += " &amp; " + l.sn.toHtmlEscaped().toLatin1();
    return text;
}

QByteArray addressText(const Listing &l)
{
    QByteArray text = joinNonEmpty({l.stnum, l.stdir, l.stnam, l.ud, l.un});
    // The three groups are always joined by ", ", so an empty middle group still leaves ", , ". z4
    // is added after a '-' only when it is non-empty.
    text += ", " + joinNonEmpty({l.c}) + ", " + joinNonEmpty({l.s, l.z});
    if (!l.z4.isEmpty()) text += '-' + l.z4.toLatin1();
    return text;
}

QByteArray phoneText(const Listing &l)
{
    // Only a seven-character p is formatted. For example, ac "212" with p "5551234" gives "(212)
    // 555-1234", and any other length, including empty, gives "Phone not listed".
    if (l.p.size() != 7) return "Phone not listed";
    return '(' + l.ac.toLatin1() + ") " + l.p.left(3).toLatin1() + '-' + l.p.mid(3).toLatin1();
}

QByteArray anchor(const Listing &l)
{
    return listingLink(l) + nameText(l) + "</A>";
}

QByteArray listingLine(const Listing &l)
{
    return "<TR><TD>" + anchor(l) + ", " + addressText(l) + "</TD><TD>" + phoneText(l) + "</TD></TR>\r\n";
}

QByteArray pairLine(const Listing &first, const Listing &second)
{
    // The second listing adds only its link and name, and the row carries the first listing's
    // address and phone. A blank, not a comma, separates the two anchors.
    return "<TR><TD>" + anchor(first) + " " + anchor(second) + ", " + addressText(first) + "</TD><TD>" +
           phoneText(first) + "</TD></TR>\r\n";
}

QByteArray listingLines(const QList<Listing> &listings, PageFault fault)
{
    QByteArray lines;
    if (fault == PageFault::TwoLinksOnOneLine) {
        // With an odd count, the last listing gets a row of its own, so 5 listings give two paired
        // rows and one single row.
        for (qsizetype i = 0; i + 1 < listings.size(); i += 2)
            lines += pairLine(listings[i], listings[i + 1]);
        if (listings.size() % 2 == 1) lines += listingLine(listings.last());
        return lines;
    }
    for (const Listing &l : listings)
        lines += listingLine(l);
    return lines;
}

// The look-alike line a fault puts before the real listings.
QByteArray lookAlikeLine(PageFault fault, const Listing &decoy)
{
    const QByteArray start = QByteArray("<TR><TD>") + listingMarker;
    const QByteArray tail = nameText(decoy) + "</A>, " + addressText(decoy) + "</TD></TR>\r\n";
    switch (fault) {
    case PageFault::LowerCaseMarker:
        // The link values stay the same; only the opening tag and the closing "</a>" are in lower
        // case.
        return "<TR><TD>" + listingLink(decoy).replace("<A HREF=", "<a href=") + nameText(decoy) + "</a>, " +
               addressText(decoy) + "</TD></TR>\r\n";
    case PageFault::MarkerWithoutValues:
        // The marker is followed at once by '">', with no value after "ln=".
        return start + "\">" + tail;
    case PageFault::TooFewValues:
        // A count of 5 gives the first value plus four key=value pairs.
        return start + linkValues(decoy, 5) + "\">" + tail;
    case PageFault::PercentAtEnd:
        return start + linkValues(decoy) + "%\">" + tail;
    case PageFault::NoClosingBracket:
        // The line ends at CRLF straight after the values, with no '">', name or address.
        return start + linkValues(decoy) + "\r\n";
    // Every other fault, None included, adds no line.
    default:
        return {};
    }
}

QByteArray garbage(const ResultPageRequest &request)
{
    // The random source is keyed by the area code, the prefix and the page number, so different
    // pages draw from different keys.
    SeededRandom random({"garbage", request.areaCode.toLatin1(), request.prefix5.toLatin1(),
                         QByteArray::number(request.page)});
    return simulator::garbage(random);
}

QByteArray header(const ResultPageRequest &request)
{
    // The first three characters of prefix5 come before the '-', and the rest plus "xx" after it;
    // "55512" shows as "555-12xx". Each piece comes from the request, so each is escaped.
    const QByteArray numbers = '(' + request.areaCode.toHtmlEscaped().toLatin1() + ") " +
                               request.prefix5.left(3).toHtmlEscaped().toLatin1() + '-' +
                               request.prefix5.mid(3).toHtmlEscaped().toLatin1() + "xx";
    QByteArray text = "<HTML>\r\n<HEAD><TITLE>Residential White Pages - Search Results</TITLE></HEAD>\r\n"
                      "<BODY BGCOLOR=\"#FFFFFF\">\r\n<H2>People Search Results</H2>\r\n";
    text += "<P>Residential listings with phone numbers " + numbers;
    // A page count of 0 leaves out "page X of Y".
    if (request.pageCount > 0)
        text +=
            " - page " + QByteArray::number(request.page) + " of " + QByteArray::number(request.pageCount);
    return text + "</P>\r\n<TABLE WIDTH=\"100%\">\r\n";
}

QByteArray footer(const ResultPageRequest &request, bool hasListings)
{
    QByteArray text = "</TABLE>\r\n";
    if (!hasListings)
        text += "<P>No listings were found. Please check the area code and number and try again.</P>\r\n";
    // The next link appears only while page < pageCount, so a page count of 0 never gets one. Its
    // query values are percent-encoded like those in listing links.
    if (request.page < request.pageCount)
        text += "<P><A HREF=\"find_person_results.pl?fid=p&ac=" + percentEncode(request.areaCode) +
                "&p=" + percentEncode(request.prefix5) + "&page=" + QByteArray::number(request.page + 1) +
                "\">Next 10 listings &gt;&gt;</A></P>\r\n";
    return text + "<P>Listings are for personal use only. Copyright White Pages Directory.</P>\r\n"
                  "</BODY>\r\n</HTML>\r\n";
}

} // namespace

Listing decoyListing(const QString &areaCode, const QString &prefix5)
{
    // The decoy is taken from a fixed one-page directory, so it does not depend on the server's
    // shape. Its name fields are then replaced, and sn is cleared so nameText adds no " &amp; "
    // part.
    Listing decoy = DirectoryData(DirectoryShape::fixed(1)).listing(areaCode, prefix5, 1, 0);
    decoy.ln = QStringLiteral("LOOK'ALIKE");
    decoy.fn = QStringLiteral("NOT A");
    decoy.sn = QString();
    return decoy;
}

qsizetype hugePageFillerSize()
{
    // These are the same two pieces that renderResultPage adds for HugePage.
    return fillerLines().size() + fillerParagraph().size();
}

QByteArray renderResultPage(const ResultPageRequest &request, const QList<Listing> &listings, PageFault fault)
{
    // The check comes before the header, so a garbage page holds no HTML at all.
    if (fault == PageFault::Garbage) return garbage(request);

    QByteArray page = header(request);
    if (fault == PageFault::HugePage) page += fillerLines();
    // The decoy line goes before the first real row, so a reader meets the broken link first.
    if (!listings.isEmpty()) page += lookAlikeLine(fault, decoyListing(request.areaCode, request.prefix5));
    page += listingLines(listings, fault);
    if (fault == PageFault::HugePage) page += fillerParagraph();
    return page + footer(request, !listings.isEmpty());
}

} // namespace simulator
