#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QVariant>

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
    // A date counts as the clock it shows, in seconds, however it was read.
    void addClock(QDate date, int hour, int minute, int second)
    {
        addInt(date.toJulianDay() * 86400 + hour * 3600 + minute * 60 + second);
    }
    // A value as the engine hands it over: whole numbers of any width alike, text by its characters.
    void addValue(const QVariant &value)
    {
        switch (value.typeId()) {
        case QMetaType::QString:
            addText(value.toString());
            break;
        case QMetaType::QDateTime: {
            const QDateTime clock = value.toDateTime();
            const QTime t = clock.time();
            addClock(clock.date(), t.hour(), t.minute(), t.second());
            break;
        }
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::Bool:
            addInt(value.toLongLong());
            break;
        case QMetaType::Double:
            addDouble(value.toDouble());
            break;
        default:
            if (value.isNull())
                addNull();
            else
                addText(value.toString());
        }
    }
    std::uint64_t value() const { return m_hash; }
    QByteArray hex() const { return QByteArray::number(qulonglong(m_hash), 16); }
    bool operator==(const Checksum &other) const { return m_hash == other.m_hash; }

private:
    std::uint64_t m_hash = 0xcbf29ce484222325ULL;
};

} // namespace bench
