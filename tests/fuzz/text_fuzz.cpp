// libFuzzer target: any bytes in a delimited text file give a reader whose rows hold one value per
// column, or an engine error; nothing crashes, hangs or reads out of bounds.
// Build with -DPROSPECTRA_FUZZ=ON and clang.
#include "engineerror.h"
#include "formats/format.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size > 64 * 1024)
        return 0;
    static QTemporaryDir folder;
    {
        QFile file(folder.filePath(QStringLiteral("input.csv")));
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            std::abort();
        file.write(reinterpret_cast<const char *>(data), qint64(size));
    }
    try {
        std::unique_ptr<db::formats::Reader> reader = db::formats::formatFor(QStringLiteral("Text")).read(folder.path(), QStringLiteral("input#csv"));
        QList<QVariant> row;
        while (reader->next(row)) {
            if (row.size() != reader->columns().size())
                std::abort();
        }
    } catch (const db::EngineError &) {
    }
    return 0;
}
