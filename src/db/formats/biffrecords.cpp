#include "biffrecords.h"

#include <QtEndian>

#include <cstring>

namespace db::formats::biff {

Body &Body::u8(int value)
{
    m_data.append(char(quint8(value)));
    return *this;
}

Body &Body::u16(int value)
{
    char raw[2];
    qToLittleEndian(quint16(value), raw);
    m_data.append(raw, 2);
    return *this;
}

Body &Body::u32(qint64 value)
{
    char raw[4];
    qToLittleEndian(quint32(value), raw);
    m_data.append(raw, 4);
    return *this;
}

Body &Body::f64(double value)
{
    quint64 bits;
    std::memcpy(&bits, &value, sizeof bits);
    char raw[8];
    qToLittleEndian(bits, raw);
    m_data.append(raw, 8);
    return *this;
}

Body &Body::bytes(const QByteArray &value)
{
    m_data.append(value);
    return *this;
}

int maxBody(Version version)
{
    return version == Version::Biff8 ? 8224 : 2080;
}

void appendRecord(QByteArray &out, quint16 id, const QByteArray &body)
{
    char head[4];
    qToLittleEndian(id, head);
    qToLittleEndian(quint16(body.size()), head + 2);
    out.append(head, 4);
    out.append(body);
}

QByteArray record(quint16 id, const QByteArray &body)
{
    QByteArray out;
    appendRecord(out, id, body);
    return out;
}

QByteArray shortByteString(const QByteArray &bytes)
{
    return Body().u8(int(bytes.size())).bytes(bytes).data();
}

bool fitsLatin1(const QString &text)
{
    for (QChar c : text) {
        if (c.unicode() > 0xFF)
            return false;
    }
    return true;
}

QByteArray unicodeString(const QString &text, int countBytes)
{
    Body body;
    if (countBytes == 1)
        body.u8(int(text.size()));
    else
        body.u16(int(text.size()));
    if (fitsLatin1(text))
        return body.u8(0).bytes(text.toLatin1()).data();
    body.u8(1);
    for (QChar c : text)
        body.u16(c.unicode());
    return body.data();
}

} // namespace db::formats::biff
