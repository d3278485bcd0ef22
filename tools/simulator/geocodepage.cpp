#include "geocodepage.h"

#include "geocodehtml.h"

namespace simulator
{

namespace
{

// One value row: its label, its colour and the blanks that put the value where the reader expects it
// (12 characters after the start of "#FF0000", 9 or 10 after "#1000AF").
struct ValueRow {
    const char *label;
    const char *colour;
    int blanks;
};

const ValueRow valueRows[] = {
    {"Street Address", "#1000AF", 0}, {"MSA Code", "#FF0000", 3},           {"City Name", "#1000AF", 1},
    {"State Code", "#FF0000", 3},     {"State Abbreviation", "#1000AF", 0}, {"County Code", "#FF0000", 3},
    {"Zip Code", "#1000AF", 0},       {"Tract / BNA Code", "#FF0000", 3},
};

// Named colours where the page that lacks its colour texts has them.
QByteArray plainColour(const char *colour)
{
    return QByteArrayView(colour) == "#FF0000" ? "red" : "navy";
}

QByteArray valueRow(const ValueRow &row, const QString &value, bool coloured, bool closed)
{
    const QByteArray colour = coloured ? QByteArray(row.colour) : plainColour(row.colour);
    const QByteArray end = closed ? "</FONT>" : "";
    return QByteArray("<TR><td align=left><B>") + row.label + " </B><td align=left><FONT COLOR=\"" + colour +
           "\">" + QByteArray(row.blanks, ' ') + value.toUtf8() + end + "</TR>\r\n";
}

QByteArray foundBody(const GeocodeMatch &match, GeocodeFault fault)
{
    QByteArray body = "<P>The address was matched to the census geography below.</P>\r\n"
                      "<TABLE BORDER=1 CELLPADDING=4>\r\n";
    const QStringList values = match.values();
    const qsizetype rows = std::size(valueRows);
    for (qsizetype i = 0; i < rows; ++i) {
        // The faults spare the street address, so the marker is there and the first value can be cut.
        const bool coloured = fault != GeocodeFault::NoColourTexts || i == 0;
        const bool closed = fault != GeocodeFault::NoLastFontEnd || i < rows - 1;
        body += valueRow(valueRows[i], values[i], coloured, closed);
    }
    body += "</TABLE>\r\n";
    return body + tractForm(match.msaCode, match.stateCode, match.countyCode, match.tract);
}

QByteArray notFoundBody(const QString &address)
{
    return "<P>No match was found for <B>" + htmlText(address) +
           "</B>.</P>\r\n<P>Please check the address and the ZIP code and try again.</P>\r\n";
}

} // namespace

QByteArray renderGeocodePage(const QString &address, const std::optional<GeocodeMatch> &match,
                             GeocodeFault fault, PageFault serverFault)
{
    if (fault == GeocodeFault::EmptyPage) return {};
    if (serverFault == PageFault::Garbage) return garbage(address.toUtf8());

    const bool huge = fault == GeocodeFault::HugePage || serverFault == PageFault::HugePage;
    QByteArray page = pageHead("Address Search Result");
    if (huge) page += fillerLines();
    page += match && fault != GeocodeFault::NotFound ? foundBody(*match, fault) : notFoundBody(address);
    if (huge) page += fillerParagraph();
    return page + pageTail();
}

} // namespace simulator
