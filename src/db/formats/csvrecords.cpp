#include "csvrecords.h"

#include "engineerror.h"

namespace db::formats {

namespace {

const qsizetype MaxField = 16 * 1024 * 1024; // a longer field means the file is no delimited text

[[noreturn]] void badFile(const QString &path)
{
    raise(Err::ExternalFormat, path);
}

} // namespace

CsvRecords::CsvRecords(const QString &path) : m_path(path), m_file(path)
{
    if (!m_file.open(QIODevice::ReadOnly))
        raise(Err::FileNotFound, path);
}

bool CsvRecords::next(QStringList &fields)
{
    fields.clear();
    if (atEnd())
        return false;
    m_recordLine = m_line;
    QString field;
    bool quoted = false;
    bool wasQuoted = false;
    for (;;) {
        if (atEnd()) {
            if (quoted)
                badFile(m_path); // a quote that never closes
            fields << field;
            return true;
        }
        const QChar c = take();
        if (c == '\n' || (c == '\r' && peek() != '\n'))
            ++m_line;
        if (quoted) {
            if (c == '"') {
                if (peek() == '"') {
                    take();
                    field += '"';
                } else {
                    quoted = false;
                }
            } else {
                field += c;
            }
        } else if (c == '"' && field.isEmpty() && !wasQuoted) {
            quoted = wasQuoted = true;
        } else if (c == ',') {
            fields << field;
            field.clear();
            wasQuoted = false;
        } else if (c == '\r' || c == '\n') {
            if (c == '\r' && peek() == '\n') {
                take();
                ++m_line;
            }
            fields << field;
            return true;
        } else {
            field += c;
        }
        if (field.size() > MaxField)
            badFile(m_path);
    }
}

bool CsvRecords::atEnd()
{
    fill();
    return m_at >= m_buffer.size();
}

QChar CsvRecords::peek()
{
    fill();
    return m_at < m_buffer.size() ? m_buffer[m_at] : QChar();
}

QChar CsvRecords::take()
{
    fill();
    return m_buffer[m_at++];
}

void CsvRecords::fill()
{
    // A block may end inside a character and decode to nothing: read on until there is text or no more.
    while (m_at >= m_buffer.size() && !m_file.atEnd()) {
        m_buffer = m_decoder.decode(m_file.read(1 << 16));
        m_at = 0;
        if (m_decoder.hasError())
            badFile(m_path);
    }
}

} // namespace db::formats
