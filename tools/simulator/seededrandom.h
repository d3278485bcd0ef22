#pragma once

#include <QByteArrayView>

#include <cstdint>
#include <initializer_list>
#include <span>

namespace simulator
{

// A small deterministic generator (splitmix64) seeded from a hash of texts, so the same texts give the
// same draws on every run and every machine.
class SeededRandom
{
public:
    explicit SeededRandom(std::initializer_list<QByteArrayView> parts)
    {
        std::uint64_t hash = 14695981039346656037ull; // FNV-1a
        for (QByteArrayView part : parts) {
            for (char c : part)
                hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
            hash = (hash ^ 0x1f) * 1099511628211ull; // separator, so ("ab","c") differs from ("a","bc")
        }
        m_state = hash;
    }

    std::uint64_t next()
    {
        std::uint64_t z = (m_state += 0x9e3779b97f4a7c15ull);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
        return z ^ (z >> 31);
    }

    // 0 to n - 1.
    int below(int n) { return static_cast<int>(next() % static_cast<std::uint64_t>(n)); }
    // True in `percent` of the draws.
    bool chance(int percent) { return below(100) < percent; }

    template <typename T> const T &pick(std::span<const T> items)
    {
        return items[static_cast<size_t>(below(static_cast<int>(items.size())))];
    }

private:
    std::uint64_t m_state;
};

} // namespace simulator
