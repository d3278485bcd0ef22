/*
 * Cuts a record into fields in one pass from left to right. For each field it skips leading blanks
 * and reads a qualified part, turning doubled qualifiers into single ones. It then takes the text
 * up to the next delimiter with trailing blanks trimmed, and adds it to the field. split is const,
 * yet it widens m_expectedFields, the reserve hint, as records show more fields.
 */
#include "textimportsplit.h"

namespace transfer {

namespace {

// The same text the wizard's qualifier box offers for no qualifier.
const QString NoQualifier = QStringLiteral("{none}");

} // namespace

QString qualifierFromBox(const QString &boxText)
{
    return boxText == NoQualifier ? QString() : boxText;
}

TextSplitter::TextSplitter(const QString &delimiter, const QString &qualifier)
    : m_delimiter(delimiter), m_qualifier(qualifierFromBox(qualifier))
{
}

bool TextSplitter::delimiterAt(const QString &text, qsizetype at) const
{
    // An empty delimiter never matches, so every blank then counts as padding.
    return !m_delimiter.isEmpty() && QStringView(text).mid(at).startsWith(m_delimiter);
}

// A blank that is (the start of) the delimiter separates fields rather than padding them.
bool TextSplitter::blankAt(const QString &text, qsizetype at) const
{
    const QChar c = text.at(at);
    // Example: with the Space delimiter, spaces are never trimmed as padding, so "a  b" gives "a",
    // "", "b"; the Tab delimiter works the same way for tabs.
    return (c == QLatin1Char(' ') || c == QLatin1Char('\t')) && !delimiterAt(text, at);
}

std::optional<QStringList> TextSplitter::split(const QString &record) const
{
    QStringList fields;
    fields.reserve(m_expectedFields);
    const qsizetype size = record.size();
    qsizetype at = 0;
    for (;;) {
        while (at < size && blankAt(record, at))
            ++at;
        QString field;
        if (!m_qualifier.isEmpty() && QStringView(record).mid(at).startsWith(m_qualifier)) {
            at += m_qualifier.size();
            for (;;) {
                // Example with " as qualifier: "say ""hi""" gives say "hi".
                const qsizetype close = record.indexOf(m_qualifier, at);
                if (close < 0)
                    return std::nullopt;
                field += QStringView(record).mid(at, close - at);
                at = close + m_qualifier.size();
                if (!QStringView(record).mid(at).startsWith(m_qualifier))
                    break;
                field += m_qualifier;
                at += m_qualifier.size();
            }
        }
        // Unqualified text, or what follows a closing qualifier, up to the delimiter.
        const qsizetype start = at;
        // Text after a closing qualifier, up to the delimiter, is added to the field, so "a"b,c
        // gives ab and c.
        at = m_delimiter.isEmpty() ? -1 : record.indexOf(m_delimiter, at);
        if (at < 0)
            at = size;
        qsizetype end = at;
        while (end > start && blankAt(record, end - 1))
            --end;
        field += QStringView(record).mid(start, end - start);
        fields << field;
        // A record ending in a delimiter gets a last empty field: "a," gives "a" and "".
        if (at >= size) {
            m_expectedFields = qMax(m_expectedFields, fields.size());
            return fields;
        }
        at += m_delimiter.size();
    }
}

} // namespace transfer
