#include "recordwalk.h"

#include <QFile>

namespace db::formats {

bool recordsReachEnd(const QString &file, quint16 endType)
{
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    const qint64 size = in.size();
    const uchar *bytes = size > 0 ? in.map(0, size) : nullptr;
    if (!bytes)
        return false;
    for (qint64 at = 0; at + 4 <= size;) {
        const quint16 type = quint16(bytes[at] | bytes[at + 1] << 8);
        const quint16 length = quint16(bytes[at + 2] | bytes[at + 3] << 8);
        at += 4 + length;
        if (at > size)
            return false;
        if (type == endType)
            return true;
    }
    return false;
}

} // namespace db::formats
