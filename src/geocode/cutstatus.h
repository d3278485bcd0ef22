#pragma once

namespace geocode
{

// What cutting a fetched page gave.
enum class CutStatus {
    NotFound,   // the page lacks what the cut starts from (the address marker, or any census cell)
    Incomplete, // it starts but a later piece is missing: nothing is cut
    Found,      // every value was cut
};

} // namespace geocode
