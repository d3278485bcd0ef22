#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <cstring>

// FNV-1a over what a benchmark read or wrote, so a path and its reference can be shown to agree on the
// values, not only on how many there were.
namespace bench {

class Checksum
{
public:
    void addBytes(const void *data, size_t size)
    {
        const auto *p = static_cast<const unsigned char *>(data);
        for (size_t i = 0; i < size; ++i)
            m_hash = (m_hash ^ p[i]) * 0x100000001b3ULL;
    }
    void addInt(qint64 value) { addBytes(&value, sizeof value); }
    void addDouble(double value) { addBytes(&value, sizeof value); }
    void addText(const QString &text) { addBytes(text.constData(), size_t(text.size()) * sizeof(QChar)); }
    void addNull() { addInt(0x6e756c6c); }
    std::uint64_t value() const { return m_hash; }
    QByteArray hex() const { return QByteArray::number(qulonglong(m_hash), 16); }
    bool operator==(const Checksum &other) const { return m_hash == other.m_hash; }

private:
    std::uint64_t m_hash = 0xcbf29ce484222325ULL;
};

} // namespace bench
