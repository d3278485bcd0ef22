/*
 * Keeps a 64-bit FNV-1a hash that every add feeds through addBytes, so the result depends on the
 * order of the adds. Each typed add writes a one-byte tag and then a fixed eight-byte length or
 * value in host byte order. Text takes a copy-free path when it is pure ASCII and gives the same
 * hash as its UTF-8 form. addVariant sends each engine value to one of the typed adds.
 */
#include "checksum.h"

#include <QDateTime>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

namespace bench {

void Checksum::addBytes(const void *data, std::size_t size)
{
    const auto *bytes = static_cast<const unsigned char *>(data);
    for (std::size_t i = 0; i < size; ++i)
        m_hash = (m_hash ^ bytes[i]) * 0x100000001b3ULL;
}

void Checksum::addText(QStringView text)
{
    // Most texts are ASCII, whose UTF-8 is their characters: summed without making a copy, so the sum
    // adds little to the loops it checks.
    if (std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; })) {
        // Each character below 0x80 equals its UTF-8 byte, so the tag, the length and these
        // characters hash exactly as the UTF-8 branch below would.
        const qint64 size = text.size();
        addTag('t');
        addBytes(&size, sizeof size);
        for (QChar c : text)
            m_hash = (m_hash ^ c.unicode()) * 0x100000001b3ULL;
        return;
    }
    const QByteArray utf8 = text.toUtf8();
    const qint64 size = utf8.size();
    addTag('t');
    addBytes(&size, sizeof size);
    addBytes(utf8.constData(), std::size_t(size));
}

void Checksum::addInt(qint64 value)
{
    addTag('i');
    addBytes(&value, sizeof value);
}

void Checksum::addDouble(double value)
{
    // -0.0 == 0 is true, and the assignment stores positive zero.
    if (value == 0)
        value = 0; // -0.0 too
    // NaNs can carry different bit patterns, so one canonical NaN stands for them all.
    if (std::isnan(value))
        value = std::numeric_limits<double>::quiet_NaN();
    addTag('r');
    addBytes(&value, sizeof value);
}

void Checksum::addClock(QDate date, int hour, int minute, int second)
{
    addTag('d');
    // Julian day times 86400 plus the seconds of the clock, so 01:02:03 adds 3723.
    const qint64 seconds = date.toJulianDay() * 86400 + hour * 3600 + minute * 60 + second;
    addBytes(&seconds, sizeof seconds);
}

void Checksum::addNull()
{
    addTag('n');
}

void Checksum::addVariant(const QVariant &value)
{
    if (value.isNull()) {
        addNull();
        return;
    }
    switch (value.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        // Bool true hashes as the integer 1.
        addInt(value.toLongLong());
        return;
    case QMetaType::Double:
    case QMetaType::Float:
        addDouble(value.toDouble());
        return;
    case QMetaType::QDateTime: {
        const QDateTime clock = value.toDateTime();
        const QTime t = clock.time();
        addClock(clock.date(), t.hour(), t.minute(), t.second());
        return;
    }
    case QMetaType::QByteArray: {
        const QByteArray bytes = value.toByteArray();
        const qint64 size = bytes.size();
        addTag('b');
        addBytes(&size, sizeof size);
        addBytes(bytes.constData(), std::size_t(size));
        return;
    }
    default:
        addText(value.toString());
    }
}

QByteArray Checksum::hex() const
{
    // Padded to a fixed width, so a hash of 0xff prints as 00000000000000ff.
    return QByteArray::number(qulonglong(m_hash), 16).rightJustified(16, '0');
}

bool sameChecksum(const char *what, const Checksum &path, const Checksum &reference)
{
    if (path == reference) {
        std::printf("%s: checksum %s, path and reference agree\n", what, path.hex().constData());
        return true;
    }
    std::fprintf(stderr, "%s: MISMATCH, path checksum %s, reference checksum %s\n", what, path.hex().constData(),
                 reference.hex().constData());
    return false;
}

} // namespace bench
