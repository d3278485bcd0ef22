// libFuzzer target: any bytes read as a Lotus worksheet either give tables and rows or raise an engine error;
// nothing crashes, hangs, reads out of bounds or grows without bound. Build with -DPROSPECTRA_FUZZ=ON and clang.
#include "engineerror.h"
#include "formats/format.h"

#include <QDir>
#include <QFile>
#include <QList>
#include <QVariant>

#include <cstdint>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // The readers take a file: each input is written to one of this process's own.
    static const QString path = QDir::temp().filePath(QStringLiteral("lotus-fuzz-%1.wk4").arg(getpid()));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return 0;
    file.write(reinterpret_cast<const char *>(data), qint64(size));
    file.close();
    const db::formats::Format &format = db::formats::formatFor(QStringLiteral("Lotus WK4"));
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
