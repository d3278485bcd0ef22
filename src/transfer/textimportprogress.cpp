/*
 * Rounds bytes read to the nearest percent, clamped to 0..100: 2 of 3 bytes gives (200+1)/3 = 67.
 */
#include "textimportprogress.h"

#include <QtGlobal>

namespace transfer {

QString percentComplete(qint64 bytesRead, qint64 totalBytes)
{
    const int percent = totalBytes > 0 ? int(qBound(qint64(0), (bytesRead * 100 + totalBytes / 2) / totalBytes, qint64(100))) : 100;
    return QString::number(percent) + QStringLiteral("% Complete");
}

} // namespace transfer
