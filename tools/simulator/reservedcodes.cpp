/*
 * Builds the table of reserved area codes once and looks codes up in it. buildTable lists the
 * slow, transport and page faults, each with a description, then adds 011 to 019 for failing first
 * requests. reservedCodes keeps the table in a function-local static made on the first call.
 */
#include "reservedcodes.h"

namespace simulator
{

namespace
{

// Every other field keeps its default, so each entry misbehaves in one way only.
Misbehaviour withTransport(TransportFault fault, int status = 500)
{
    Misbehaviour m;
    m.transport = fault;
    m.errorStatus = status;
    return m;
}

Misbehaviour withPage(PageFault fault)
{
    Misbehaviour m;
    m.page = fault;
    return m;
}

QList<ReservedCode> buildTable()
{
    Misbehaviour slow;
    slow.delayMs = reservedSlowDelayMs;
    // The 00x codes change the transport or timing, and the 10x codes change the page content.
    QList<ReservedCode> table = {
        {"001", slow, "answers after a pause of 2 seconds before the body"},
        {"002", withTransport(TransportFault::ErrorStatus, 500), "HTTP 500 with a short body"},
        {"003", withTransport(TransportFault::ErrorStatus, 503), "HTTP 503 with a short body"},
        {"004", withTransport(TransportFault::DropAfterHeaders), "closes the connection after the headers"},
        {"005", withTransport(TransportFault::DropMidBody), "closes the connection after half the body"},
        {"006", withTransport(TransportFault::TruncatedBody),
         "sends the whole body under a larger Content-Length, then closes"},
        {"101", withPage(PageFault::HugePage), "10 MB of filler around the listings"},
        {"102", withPage(PageFault::Garbage), "64 KB of binary bytes, no listing"},
        {"103", withPage(PageFault::LowerCaseMarker), "an extra listing link written in lower case"},
        {"104", withPage(PageFault::MarkerWithoutValues), "an extra link marker with no values"},
        {"105", withPage(PageFault::TooFewValues), "an extra link with only five values"},
        {"106", withPage(PageFault::PercentAtEnd), "an extra link whose last value ends in %"},
        {"107", withPage(PageFault::NoClosingBracket), "an extra link that ends at the line end, no \">"},
        {"108", withPage(PageFault::TwoLinksOnOneLine), "the listings two to a line, no comma between"},
    };
    // Because k never exceeds 9, every code stays three characters; k = 3 gives "013" with
    // failFirst 3. failWith keeps its default DropMidBody, which matches the text about closing
    // after half the body.
    for (int k = 1; k <= 9; ++k) {
        Misbehaviour failing;
        failing.failFirst = k;
        table.append({QStringLiteral("01%1").arg(k), failing,
                      QStringLiteral("the first %1 request(s) of each address close after half the body, "
                                     "later ones are answered properly")
                          .arg(k)});
    }
    return table;
}

} // namespace

const QList<ReservedCode> &reservedCodes()
{
    // The table is built on the first call only, and that initialisation happens once even if
    // several threads make the first call together.
    static const QList<ReservedCode> table = buildTable();
    return table;
}

std::optional<Misbehaviour> reservedMisbehaviour(const QString &areaCode)
{
    // The match is an exact string compare, so "1" or "0011" matches nothing and gives nullopt.
    for (const ReservedCode &code : reservedCodes())
        if (code.areaCode == areaCode) return code.misbehaviour;
    return std::nullopt;
}

} // namespace simulator
