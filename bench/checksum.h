#pragma once

#include <QByteArray>
#include <QDate>
#include <QStringView>
#include <QVariant>

#include <cstddef>
#include <cstdint>

// FNV-1a (64-bit) over what a benchmark read or wrote, so a path and its reference can be shown to agree
// on the values, not only on how many there were. addBytes is a plain byte stream (a file fed in chunks
// of any size sums alike); the typed adds tag each value with its kind and texts with their length, so
// "ab","c" differs from "a","bc" and the text "1" from the number 1.
namespace bench {

class Checksum
{
public:
    void addBytes(const void *data, std::size_t size);
    void addText(QStringView text); // as UTF-8
    void addInt(qint64 value);
    void addDouble(double value); // -0.0 as 0.0, every NaN alike
    void addNull();
    // A date as the clock it shows, in whole seconds, however it was read.
    void addClock(QDate date, int hour, int minute, int second);
    // An engine value: Null, a whole number, a double, a date as its clock, bytes, else its text.
    void addVariant(const QVariant &value);

    std::uint64_t value() const { return m_hash; }
    QByteArray hex() const; // 16 lower-case digits

    bool operator==(const Checksum &other) const { return m_hash == other.m_hash; }

private:
    void addTag(char tag) { addBytes(&tag, 1); }

    std::uint64_t m_hash = 0xcbf29ce484222325ULL;
};

// Prints "what: checksum ..." on standard output when the two agree; otherwise a line naming both
// checksums on standard error. True when they agree.
bool sameChecksum(const char *what, const Checksum &path, const Checksum &reference);

} // namespace bench
