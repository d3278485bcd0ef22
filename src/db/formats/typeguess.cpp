#include "typeguess.h"

#include "valuecodec.h"

#include <cmath>
#include <limits>

namespace db::formats {

namespace {

// "0", "-12", "3.5" are numbers; "007" and "-012" keep their leading zero, so they are text.
bool leadingZero(const QString &text)
{
    const qsizetype at = text.startsWith(QLatin1Char('-')) || text.startsWith(QLatin1Char('+')) ? 1 : 0;
    return text.size() > at + 1 && text[at] == QLatin1Char('0') && text[at + 1].isDigit();
}

bool fitsLong(qint64 n)
{
    return n >= std::numeric_limits<qint32>::min() && n <= std::numeric_limits<qint32>::max();
}

} // namespace

void TypeGuess::seeText(const QString &raw)
{
    m_longest = std::max(m_longest, raw.size());
    if (m_seen && !m_possible)
        return; // text already: only its length still counts
    const QString text = raw.trimmed();
    if (text.isEmpty())
        return;
    m_seen = true;
    unsigned fits = 0;
    bool ok = false;
    const qint64 whole = text.toLongLong(&ok);
    if (ok && !leadingZero(text)) {
        fits |= Whole | Number;
        m_wide = m_wide || !fitsLong(whole);
    } else if (text.toDouble(&ok), ok && !leadingZero(text)) {
        fits |= Number;
    } else if (parseUserDate(text).isValid()) {
        fits |= Date;
    }
    m_possible &= fits;
}

void TypeGuess::seeValue(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return;
    unsigned fits = 0;
    switch (value.typeId()) {
    case QMetaType::Bool:
        fits = YesNo;
        break;
    case QMetaType::Int:
    case QMetaType::LongLong:
        fits = Whole | Number;
        m_wide = m_wide || !fitsLong(value.toLongLong());
        break;
    case QMetaType::Double: {
        const double d = value.toDouble();
        fits = Number;
        if (d == std::floor(d) && std::abs(d) < 9e15) {
            fits |= Whole;
            m_wide = m_wide || !fitsLong(qint64(d));
        }
        break;
    }
    case QMetaType::QDateTime:
    case QMetaType::QDate:
        fits = Date;
        break;
    default:
        break;
    }
    const QString text = value.toString();
    m_longest = std::max(m_longest, text.size());
    if (value.typeId() == QMetaType::QString && text.trimmed().isEmpty())
        return;
    m_seen = true;
    m_possible &= fits;
}

Column TypeGuess::column(const QString &name) const
{
    const auto sized = [&](FieldType type) { return Column{name, type, defaultFieldSize(type)}; };
    if (m_seen && (m_possible & YesNo))
        return sized(FieldType::Boolean);
    if (m_seen && (m_possible & Whole))
        return sized(m_wide ? FieldType::Double : FieldType::Long);
    if (m_seen && (m_possible & Number))
        return sized(FieldType::Double);
    if (m_seen && (m_possible & Date))
        return sized(FieldType::Date);
    if (m_longest > 255)
        return {name, FieldType::Memo, 0};
    return {name, FieldType::Text, 255};
}

QVariant TypeGuess::fromText(const QString &raw, FieldType type)
{
    const QString text = raw.trimmed();
    if (text.isEmpty())
        return QVariant();
    switch (type) {
    case FieldType::Long:
        return QVariant(text.toInt());
    case FieldType::Double:
        return QVariant(text.toDouble());
    case FieldType::Date:
        return QVariant(parseUserDate(text));
    default:
        return QVariant(raw);
    }
}

} // namespace db::formats
