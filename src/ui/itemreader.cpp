/*
 * Splits byte content into items separated by commas or line ends, loaded either from a byte array
 * or from a file through open. open resets the position and the pending-comma flag before skipping
 * the byte order mark. next reads one item and lets skipItemEnd consume its separator, so the
 * following call starts at the next item; remaining drains what is left.
 */
#include "itemreader.h"

#include <QFile>

namespace ui {

namespace {

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

bool endsItem(char c)
{
    return c == ',' || c == '\r' || c == '\n';
}

} // namespace

ItemReader::ItemReader(QByteArray content)
    : m_content(std::move(content))
{
    skipByteOrderMark();
}

bool ItemReader::open(const QString &path, qint64 maxBytes)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    m_content = file.read(maxBytes);
    m_pos = 0;
    m_itemAfterComma = false;
    skipByteOrderMark();
    return true;
}

void ItemReader::skipByteOrderMark()
{
    // A UTF-8 byte order mark is three bytes, so reading starts past them.
    if (m_content.startsWith("\xEF\xBB\xBF"))
        m_pos = 3;
}

bool ItemReader::atEnd() const
{
    // Past the last byte, one empty item is still owed when the content ended on a comma.
    return m_pos >= m_content.size() && !m_itemAfterComma;
}

std::optional<QString> ItemReader::next()
{
    const qsizetype size = m_content.size();
    if (m_pos >= size) {
        // A comma at the very end still promises one (empty) item.
        if (!m_itemAfterComma)
            return std::nullopt;
        m_itemAfterComma = false;
        return QString();
    }
    m_itemAfterComma = false;
    while (m_pos < size && isBlank(m_content[m_pos]))
        ++m_pos;

    QByteArray item;
    // Takes the bytes up to the next quote, or to the end when none closes it, then skips to the
    // separator; e.g. "a,b"x, yields a,b.
    if (m_pos < size && m_content[m_pos] == '"') {
        const qsizetype start = m_pos + 1;
        qsizetype close = m_content.indexOf('"', start);
        if (close < 0)
            close = size;
        item = m_content.mid(start, close - start);
        m_pos = close + 1;
        while (m_pos < size && !endsItem(m_content[m_pos]))
            ++m_pos; // what follows the closing quote is not part of the item
    } else {
        const qsizetype start = m_pos;
        while (m_pos < size && !endsItem(m_content[m_pos]))
            ++m_pos;
        item = m_content.mid(start, m_pos - start);
    }
    skipItemEnd();
    return QString::fromUtf8(item);
}

QStringList ItemReader::remaining()
{
    QStringList items;
    while (std::optional<QString> item = next())
        items << *item;
    return items;
}

void ItemReader::skipItemEnd()
{
    const qsizetype size = m_content.size();
    if (m_pos >= size)
        return;
    // A comma flags one more item even at the end, and CR then LF counts as one line end, so
    // "a\r\nb" gives "a" and "b".
    const char c = m_content[m_pos++];
    if (c == ',')
        m_itemAfterComma = true;
    else if (c == '\r' && m_pos < size && m_content[m_pos] == '\n')
        ++m_pos;
}

} // namespace ui
