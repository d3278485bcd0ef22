// libFuzzer target: any bytes read as a dBASE or FoxPro table with its memo file either give rows or
// raise an engine error; nothing crashes, hangs, reads out of bounds or allocates more than the files
// justify. Build with -DPROSPECTRA_FUZZ=ON and clang.
//
// Input: two bytes (big-endian) giving the table file's length, its top bit choosing a .dbt memo file
// over an .fpt, then the table file, then the memo file.
#include "engineerror.h"
#include "formats/xbasereader.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>

namespace {

void writeFile(const QString &path, const char *data, qsizetype size)
{
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(data, size);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static QTemporaryDir folder;
    if (size < 2 || size > 1 << 20)
        return 0;
    const bool dbt = data[0] & 0x80;
    const qsizetype tableLength = qMin<qsizetype>(((data[0] & 0x7F) << 8) | data[1], qsizetype(size) - 2);
    const char *bytes = reinterpret_cast<const char *>(data) + 2;
    QFile::remove(folder.filePath(QStringLiteral("t.dbt")));
    QFile::remove(folder.filePath(QStringLiteral("t.fpt")));
    writeFile(folder.filePath(QStringLiteral("t.dbf")), bytes, tableLength);
    writeFile(folder.filePath(dbt ? QStringLiteral("t.dbt") : QStringLiteral("t.fpt")), bytes + tableLength,
              qsizetype(size) - 2 - tableLength);
    try {
        std::unique_ptr<db::formats::Reader> reader = db::formats::readXBaseTable(folder.filePath(QStringLiteral("t.dbf")));
        QList<QVariant> row;
        while (reader->next(row)) {
        }
    } catch (const db::EngineError &) {
    }
    return 0;
}
