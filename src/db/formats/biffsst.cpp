#include "biffsst.h"

#include "biffrecords.h"

#include <algorithm>

namespace db::formats::biff {

quint32 SharedStrings::add(const QString &text)
{
    ++m_uses;
    const auto found = m_numbers.constFind(text);
    if (found != m_numbers.constEnd())
        return found.value();
    const auto number = quint32(m_strings.size());
    m_numbers.insert(text, number);
    m_strings << text;
    return number;
}

QByteArray SharedStrings::records(qint64 streamPos) const
{
    const int limit = maxBody(Version::Biff8);
    // Readers find a string quickly through every n-th string's place; at most 128 places are kept.
    const qsizetype perBucket = std::max<qsizetype>(8, (m_strings.size() + 127) / 128);
    Body index;
    index.u16(int(perBucket));

    QByteArray out;
    QByteArray body = Body().u32(m_uses).u32(m_strings.size()).data();
    quint16 id = Id::Sst;
    qint64 recordStart = 0;
    const auto flush = [&] {
        appendRecord(out, id, body);
        body.clear();
        id = Id::Continue;
        recordStart = out.size();
    };

    for (qsizetype i = 0; i < m_strings.size(); ++i) {
        const QString &text = m_strings[i];
        const bool wide = !fitsLatin1(text);
        const int charSize = wide ? 2 : 1;
        // A string's count and options never part from its first character.
        if (body.size() + 3 + charSize > limit)
            flush();
        if (i % perBucket == 0) {
            const qint64 offset = 4 + body.size();
            index.u32(streamPos + recordStart + offset).u16(int(offset)).u16(0);
        }
        body.append(Body().u16(int(text.size())).u8(wide ? 1 : 0).data());
        qsizetype done = 0;
        for (;;) {
            const qsizetype count = std::min<qsizetype>((limit - body.size()) / charSize, text.size() - done);
            const QString part = text.mid(done, count);
            if (wide) {
                Body chars;
                for (QChar c : part)
                    chars.u16(c.unicode());
                body.append(chars.data());
            } else {
                body.append(part.toLatin1());
            }
            done += count;
            if (done == text.size())
                break;
            // A string running on into a CONTINUE record repeats its options byte there.
            flush();
            body.append(char(wide ? 1 : 0));
        }
    }
    flush();
    appendRecord(out, Id::ExtSst, index.data());
    return out;
}

} // namespace db::formats::biff
