/*
 * Turns one QVariant into one CSV field. Booleans become True or False, numbers are written
 * without an exponent, midnight timestamps become dates, byte arrays become hex, and other values
 * use their string form. The result is quoted when it holds a comma, quote or line break.
 */
#include "csvformat.h"

#include "valuecodec.h"

#include <QDateTime>

#include <cmath>

namespace {

QString plainNumber(double value)
{
    // Whole numbers below 1e15 are written as integers, so 3.0 gives 3.
    if (std::isfinite(value) && value == std::floor(value) && std::fabs(value) < 1e15)
        return QString::number(qint64(value));
    QString text = QString::number(value, 'f', 15);
    // Shortest exact form without exponent: trim the zeros that the fixed format pads with.
    const QString shortest = QString::number(value, 'g', 17);
    // For 0.1, the fixed form 0.100000000000000 is shorter than the 17-digit form
    // 0.10000000000000001, so it is kept and trimmed to 0.1.
    if (!shortest.contains('e') && shortest.size() < text.size())
        text = shortest;
    if (text.contains('.')) {
        while (text.endsWith('0'))
            text.chop(1);
        if (text.endsWith('.'))
            text.chop(1);
    }
    return text;
}

QString dateText(const QDateTime &value)
{
    // A time of exactly midnight is taken as a plain date and written without a time.
    if (value.time() == QTime(0, 0))
        return value.date().toString(QStringLiteral("yyyy-MM-dd"));
    return db::formatStoredDate(value);
}

} // namespace

QString csvField(const QVariant &value)
{
    // Invalid and null values both give an empty field, the same as an empty string.
    if (!value.isValid() || value.isNull())
        return QString();
    QString text;
    switch (value.typeId()) {
    case QMetaType::Bool:
        text = value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
        break;
    case QMetaType::Double:
    case QMetaType::Float:
        text = plainNumber(value.toDouble());
        break;
    case QMetaType::QDateTime:
        text = dateText(value.toDateTime());
        break;
    case QMetaType::QByteArray:
        text = QString::fromLatin1(value.toByteArray().toHex());
        break;
    default:
        text = value.toString();
    }
    if (text.contains(',') || text.contains('"') || text.contains('\n') || text.contains('\r'))
        return '"' + text.replace('"', QLatin1String("\"\"")) + '"';
    return text;
}
