#include "celltext.h"

#include <QDateTime>
#include <QLocale>

namespace ui {

QString cellText(const QVariant &value)
{
    if (value.isNull())
        return QString();
    switch (value.typeId()) {
    case QMetaType::QDateTime: {
        const QDateTime when = value.toDateTime();
        if (when.time() == QTime(0, 0))
            return QLocale().toString(when.date(), QLocale::ShortFormat);
        return QLocale().toString(when, QLocale::ShortFormat);
    }
    case QMetaType::QDate:
        return QLocale().toString(value.toDate(), QLocale::ShortFormat);
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::QByteArray:
        return QString(); // pictures and other binaries have no text
    default:
        return value.toString();
    }
}

} // namespace ui
