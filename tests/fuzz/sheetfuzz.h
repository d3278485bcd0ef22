#pragma once

// The body of the workbook and worksheet fuzz targets: the input becomes a file of this process's own,
// whose every table is read to the end; an engine error is the only way out a bad file may take.
#include "engineerror.h"
#include "formats/format.h"

#include <QDir>
#include <QFile>
#include <QList>
#include <QVariant>

#include <cstdint>
#include <unistd.h>

inline int readEverySheet(const char *connectType, const char *suffix, const uint8_t *data, size_t size)
{
    static const QString path =
        QDir::temp().filePath(QStringLiteral("sheet-fuzz-%1.%2").arg(getpid()).arg(QLatin1String(suffix)));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return 0;
    file.write(reinterpret_cast<const char *>(data), qint64(size));
    file.close();
    const db::formats::Format &format = db::formats::formatFor(QLatin1String(connectType));
    try {
        for (const QString &table : format.tables(path)) {
            try {
                const auto reader = format.read(path, table);
                QList<QVariant> row;
                while (reader->next(row)) {
                }
            } catch (const db::EngineError &) {
            }
        }
    } catch (const db::EngineError &) {
    }
    return 0;
}
