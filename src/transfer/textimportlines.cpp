/*
 * Works out a text file's encoding and then reads it as lines. detectEncoding makes one full pass
 * in 1 MiB chunks, refusing NUL bytes and feeding a Utf8Check whose state carries across chunk
 * boundaries, and then rewinds. TextLineReader runs that pass in its constructor. It then keeps a
 * byte buffer that fill() tops up a chunk at a time after dropping the bytes already used.
 * nextLine scans that buffer for CR or LF and decodes each line's bytes with the encoding found.
 */
#include "textimportlines.h"

#include <formats/codepage.h>

#include <QFileInfo>

namespace transfer {

namespace {

// Bytes asked of the file per read, both in the encoding pass and when the line buffer is
// refilled.
constexpr qint64 ChunkBytes = 1 << 20;

QString quotedName(const QFile &file)
{
    return QLatin1Char('\'') + QFileInfo(file.fileName()).fileName() + QLatin1Char('\'');
}

// Checks UTF-8 a chunk at a time; a sequence may run over into the next chunk.
class Utf8Check
{
public:
    // False once a byte breaks UTF-8.
    bool feed(const unsigned char *data, qsizetype size)
    {
        // m_pending counts the continuation bytes the current sequence still owes; m_low and
        // m_high bound the next one.
        for (qsizetype i = 0; i < size; ++i) {
            const unsigned char b = data[i];
            if (m_pending > 0) {
                if (b < m_low || b > m_high)
                    return false;
                // Only the first continuation byte after a lead byte has a narrowed range; the
                // rest may take all of 0x80..0xBF.
                m_low = 0x80;
                m_high = 0xBF;
                --m_pending;
                continue;
            }
            if (b < 0x80)
                continue;
            // Lead bytes with the range their first continuation byte must fall in (no overlong forms,
            // no surrogates, nothing past U+10FFFF).
            m_low = 0x80;
            m_high = 0xBF;
            // Example: E0 needs A0..BF next, so the overlong E0 80 80 fails; ED caps at 9F,
            // shutting out surrogates; F4 caps at 8F. C0, C1, stray continuation bytes and F5..FF
            // fall to the else and fail.
            if (b >= 0xC2 && b <= 0xDF) {
                m_pending = 1;
            } else if (b >= 0xE0 && b <= 0xEF) {
                m_pending = 2;
                if (b == 0xE0)
                    m_low = 0xA0;
                if (b == 0xED)
                    m_high = 0x9F;
            } else if (b >= 0xF0 && b <= 0xF4) {
                m_pending = 3;
                if (b == 0xF0)
                    m_low = 0x90;
                if (b == 0xF4)
                    m_high = 0x8F;
            } else {
                return false;
            }
        }
        return true;
    }
    // A file whose last sequence is cut short passes every feed but fails here, so it is read as
    // Windows-1252.
    bool complete() const { return m_pending == 0; }

private:
    int m_pending = 0;
    unsigned char m_low = 0x80;
    unsigned char m_high = 0xBF;
};

} // namespace

TextEncoding detectEncoding(QFile &file)
{
    Utf8Check check;
    bool utf8 = true;
    QByteArray chunk;
    // Reads from the start whatever the position was; the seek back below is what lets the
    // constructor's first fill start at byte 0.
    file.seek(0);
    for (;;) {
        chunk = file.read(ChunkBytes);
        if (chunk.isEmpty())
            break;
        const auto *data = reinterpret_cast<const unsigned char *>(chunk.constData());
        // The NUL test runs on every chunk even after UTF-8 has failed, so the whole file is
        // always read before any line is given.
        if (memchr(data, 0, size_t(chunk.size())))
            throw TextFileError(quotedName(file) + QStringLiteral(" is not a text file: it holds NUL bytes."));
        // Once false it stays false, and later chunks are not fed.
        if (utf8)
            utf8 = check.feed(data, chunk.size());
    }
    // An empty read means either the end or an error, so the loop cannot tell them apart; the
    // error is checked once it stops.
    if (file.error() != QFileDevice::NoError)
        throw TextFileError(QStringLiteral("Cannot read ") + quotedName(file) + QStringLiteral(": ") + file.errorString());
    file.seek(0);
    // A file of plain ASCII passes the check and is taken as UTF-8.
    return utf8 && check.complete() ? TextEncoding::Utf8 : TextEncoding::Windows1252;
}

TextLineReader::TextLineReader(const QString &path) : m_file(path)
{
    if (!m_file.open(QIODevice::ReadOnly))
        throw TextFileError(QStringLiteral("Cannot open ") + quotedName(m_file) + QStringLiteral(": ") + m_file.errorString());
    // Taken before any line is read; it is the total that progress is measured against.
    m_size = m_file.size();
    m_encoding = detectEncoding(m_file);
    // Loads the first chunk so that a byte order mark can be seen.
    fill();
    // The mark is only looked for in UTF-8; its 3 bytes are counted as read so that bytesRead can
    // reach size().
    if (m_encoding == TextEncoding::Utf8 && m_buffer.startsWith("\xEF\xBB\xBF")) {
        m_pos = 3;
        m_bytesRead = 3;
    }
}

QString TextLineReader::fileName() const
{
    return QFileInfo(m_file.fileName()).fileName();
}

bool TextLineReader::fill()
{
    if (m_atEnd)
        return false;
    // Dropping the used prefix keeps the buffer to about one partial line plus one chunk, but it
    // moves every offset: callers must rebase on m_pos, which is now 0.
    if (m_pos > 0) {
        m_buffer.remove(0, m_pos);
        m_pos = 0;
    }
    const QByteArray more = m_file.read(ChunkBytes);
    if (m_file.error() != QFileDevice::NoError)
        throw TextFileError(QStringLiteral("Cannot read ") + quotedName(m_file) + QStringLiteral(": ") + m_file.errorString());
    if (more.isEmpty()) {
        m_atEnd = true;
        return false;
    }
    m_buffer += more;
    return true;
}

QString TextLineReader::decode(const char *data, qsizetype size) const
{
    if (m_encoding == TextEncoding::Utf8)
        return QString::fromUtf8(data, size);
    // fromRawData wraps the buffer's bytes without copying them; m_buffer is not changed while the
    // line is decoded.
    return db::formats::decodeText(QByteArray::fromRawData(data, size), db::formats::CodePage::Windows1252);
}

std::optional<QString> TextLineReader::nextLine()
{
    // searched is how far the scan has got, so bytes already scanned are not scanned again after a
    // refill.
    qsizetype searched = m_pos;
    for (;;) {
        const char *data = m_buffer.constData();
        const qsizetype size = m_buffer.size();
        qsizetype end = searched;
        while (end < size && data[end] != '\n' && data[end] != '\r')
            ++end;
        // The line's length is measured without its end, before any refill, so one line can never
        // make the buffer grow past MaxLineBytes plus a chunk.
        if (end - m_pos > MaxLineBytes)
            throw TextFileError(QStringLiteral("Line %1 of ").arg(m_lineNumber + 1) + quotedName(m_file)
                                + QStringLiteral(" is longer than %1 bytes.").arg(MaxLineBytes));
        // No end in the buffer yet, or a CR as its last byte that may be the first half of CR LF.
        const bool needMore = end == size || (data[end] == '\r' && end + 1 == size);
        // Example: with "abc\r" at the buffer's end, the CR may be the first half of CR LF, so
        // more is read before deciding; at end of file a lone CR ends the line.
        if (needMore && !m_atEnd) {
            // The offset is kept relative to m_pos because fill shifts the buffer so that m_pos
            // becomes 0. data and size are read again at the top of the loop since the buffer may
            // move.
            const qsizetype offset = end - m_pos;
            fill();
            searched = m_pos + offset;
            continue;
        }
        // Nothing is left only when the buffer is used up at end of file; a last line without an
        // end is still given, because m_pos < size.
        if (end == size && m_pos >= size)
            return std::nullopt;
        qsizetype endLength = 0;
        if (end < size)
            endLength = (data[end] == '\r' && end + 1 < size && data[end + 1] == '\n') ? 2 : 1;
        static const QLatin1StringView Ends[] = {QLatin1StringView(""), QLatin1StringView("\n"),
                                                 QLatin1StringView("\r"), QLatin1StringView("\r\n")};
        // The views point at static text, so m_lastLineEnd stays valid after the buffer changes.
        m_lastLineEnd = endLength == 0 ? Ends[0] : endLength == 2 ? Ends[3] : data[end] == '\n' ? Ends[1] : Ends[2];
        QString line = decode(data + m_pos, end - m_pos);
        // Counts the line's end as well; lineNumber is 1 for the first line given.
        m_bytesRead += end + endLength - m_pos;
        m_pos = end + endLength;
        ++m_lineNumber;
        return line;
    }
}

} // namespace transfer
