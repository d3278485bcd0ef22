#include "csvfield.h"

#include "valuecodec.h"

#include <QDateTime>
#include <QLocale>

#include <cmath>

namespace db::formats {

namespace {

// The shortest digits that read back as the same double, written out without an exponent.
QString plainNumber(double value)
{
    if (!std::isfinite(value))
        return QString::number(value);
    if (value == 0)
        return QStringLiteral("0");
    // "d.ddde±x" holds the shortest round-trip digits; move the point by hand.
    const QString scientific = QString::number(std::fabs(value), 'e', QLocale::FloatingPointShortest);
    const qsizetype e = scientific.indexOf('e');
    QString digits = scientific.left(e);
    digits.remove('.');
    const int exponent = scientific.mid(e + 1).toInt();
    const int pointAt = exponent + 1; // digits before the decimal point
    QString text;
    if (pointAt <= 0)
        text = QStringLiteral("0.") + QString(-pointAt, '0') + digits;
    else if (pointAt >= digits.size())
        text = digits + QString(pointAt - digits.size(), '0');
    else
        text = digits.left(pointAt) + '.' + digits.mid(pointAt);
    return value < 0 ? '-' + text : text;
}

QString dateText(const QDateTime &value)
{
    if (value.time() == QTime(0, 0))
        return value.date().toString(QStringLiteral("yyyy-MM-dd"));
    return formatStoredDate(value);
}

} // namespace

QString csvField(const QVariant &value)
{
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

} // namespace db::formats
