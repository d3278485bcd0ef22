#pragma once

namespace simulator
{

// How an answer goes wrong on the wire.
enum class TransportFault {
    None,
    ErrorStatus,      // the status in Misbehaviour::errorStatus with a short body
    DropAfterHeaders, // headers sent, then the connection is closed
    DropMidBody,      // half of the body sent, then closed
    TruncatedBody,    // the whole body sent under a larger Content-Length, then closed
};

// How a page's content goes wrong (read by the site's handler).
enum class PageFault {
    None,
    HugePage,            // 10 MB of filler around the listings
    Garbage,             // binary bytes instead of a page
    LowerCaseMarker,     // an extra listing link written in lower case
    MarkerWithoutValues, // an extra link marker followed at once by its end
    TooFewValues,        // an extra link with five values
    PercentAtEnd,        // an extra link whose last value ends in '%'
    NoClosingBracket,    // an extra link that runs to the line end without its closing '">'
    TwoLinksOnOneLine,   // the listings two to a line, no comma between them
};

struct Misbehaviour {
    int delayMs = 0; // pause between the headers and the body
    TransportFault transport = TransportFault::None;
    int errorStatus = 500;
    PageFault page = PageFault::None;
    // The first failFirst requests for each URL fail with failWith; later ones are answered properly.
    int failFirst = 0;
    TransportFault failWith = TransportFault::DropMidBody;

    bool operator==(const Misbehaviour &) const = default;
};

} // namespace simulator
