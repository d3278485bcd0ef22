#pragma once

#include <QString>

#include <optional>

namespace simulator
{

// How many result pages each suffix has. Synthetic: drawn per (area code, prefix and suffix) from the
// seeded generator. Fixed: every suffix has `pages` pages, the last holding `lastPageListings`.
struct DirectoryShape {
    static constexpr int listingsPerPage = 10;

    bool synthetic = true;
    int pages = 0;
    int lastPageListings = listingsPerPage;

    static DirectoryShape fixed(int pages, int lastPageListings = listingsPerPage);
    static DirectoryShape empty() { return fixed(0); }

    // "synthetic", "empty", "N" (N full pages) or "N/L" (N pages, L listings on the last, 1 to 10).
    static std::optional<DirectoryShape> parse(const QString &text);

    bool operator==(const DirectoryShape &) const = default;
};

} // namespace simulator
