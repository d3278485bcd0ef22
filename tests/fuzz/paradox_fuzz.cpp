// libFuzzer target: any bytes as a Paradox table and its memo file either read, row by row, or raise an
// engine error; nothing crashes, hangs, reads out of bounds or allocates by a size the files do not hold.
// The input is the table's size (4 bytes, little-endian), the table, then the memo file.
#include "engineerror.h"
#include "formats/paradoxreader.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

#include <cstdint>

namespace {

void writeFile(const QString &path, const char *data, qint64 size)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(data, size);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static QTemporaryDir folder;
    if (size < 4)
        return 0;
    const auto *bytes = reinterpret_cast<const char *>(data);
    const qint64 tableSize = std::min<qint64>(qFromLittleEndian<quint32>(bytes), qint64(size) - 4);
    writeFile(folder.filePath(QStringLiteral("t.db")), bytes + 4, tableSize);
    writeFile(folder.filePath(QStringLiteral("t.mb")), bytes + 4 + tableSize, qint64(size) - 4 - tableSize);
    try {
        std::unique_ptr<db::formats::Reader> reader = db::formats::readParadoxTable(folder.filePath(QStringLiteral("t.db")));
        QList<QVariant> row;
        while (reader->next(row)) {
        }
    } catch (const db::EngineError &) {
    }
    return 0;
}
