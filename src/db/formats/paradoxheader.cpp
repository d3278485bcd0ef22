#include "paradoxheader.h"

#include <QtEndian>

namespace db::formats {

namespace {

const int HeaderUnit = 2048;
const int TableNameBytes = 79; // zero padded, up to version 5
const quint8 UnkeyedTable = 2;
const quint16 CodePage1252 = 1252;
const char SortOrder[] = "ascii";

// What tells the versions apart: the version byte of the common part and, from 4.x on, a second
// version mark and 32 more header bytes before the field types.
struct VersionMark {
    quint8 fileVersion;
    quint16 dataVersion; // 0: no 4.x part
    int fieldInfo;       // where the field types start
};

const VersionMark Marks[] = {
    {0x03, 0, 0x58},      // 3.x
    {0x09, 0x0109, 0x78}, // 4.x
    {0x0B, 0x010B, 0x78}, // 5.x
};

const VersionMark &markOf(ParadoxVersion version)
{
    return Marks[int(version)];
}

int neededBytes(const ParadoxTable &table)
{
    const qsizetype n = table.fields.size();
    qsizetype names = 0;
    for (const ParadoxField &f : table.fields)
        names += f.name.size() + 1;
    // types and sizes, the table name's pointer, a name pointer a field, the table name, the field
    // names, a field number a field, the sort order
    return int(markOf(table.version).fieldInfo + 2 * n + 4 + 4 * n + TableNameBytes + names + 2 * n +
               sizeof SortOrder);
}

void put16(QByteArray &bytes, int at, quint16 value)
{
    qToLittleEndian<quint16>(value, bytes.data() + at);
}

void put32(QByteArray &bytes, int at, quint32 value)
{
    qToLittleEndian<quint32>(value, bytes.data() + at);
}

} // namespace

int ParadoxTable::recordSize() const
{
    int size = 0;
    for (const ParadoxField &f : fields)
        size += f.size;
    return size;
}

int paradoxHeaderSize(const ParadoxTable &table)
{
    return (neededBytes(table) + HeaderUnit - 1) / HeaderUnit * HeaderUnit;
}

QByteArray paradoxHeader(const ParadoxTable &table)
{
    const VersionMark &mark = markOf(table.version);
    const quint16 fieldCount = quint16(table.fields.size());
    const quint16 blocks = quint16(table.blocks);
    QByteArray h(paradoxHeaderSize(table), '\0');

    put16(h, 0x00, quint16(table.recordSize()));
    put16(h, 0x02, quint16(h.size()));
    h[0x04] = char(UnkeyedTable);
    h[0x05] = char(ParadoxBlockSize / 1024);
    put32(h, 0x06, quint32(table.records));
    put16(h, 0x0A, blocks);         // blocks in use
    put16(h, 0x0C, blocks);         // blocks in the file
    put16(h, 0x0E, blocks ? 1 : 0); // first data block
    put16(h, 0x10, blocks);         // last data block
    put16(h, 0x21, fieldCount);
    put32(h, 0x25, mark.dataVersion ? 0xFF00FF00u : 0); // from 4.x the encryption word lives at 0x5C
    h[0x39] = char(mark.fileVersion);
    put16(h, 0x3A, blocks);
    put16(h, 0x3E, 0x1F0F);
    if (mark.dataVersion) {
        put16(h, 0x58, mark.dataVersion);
        put16(h, 0x5A, mark.dataVersion);
        put16(h, 0x64, fieldCount + 1);
        put16(h, 0x68, fieldCount);
        put16(h, 0x6A, CodePage1252);
    }

    int at = mark.fieldInfo;
    for (const ParadoxField &f : table.fields) {
        h[at++] = char(f.type);
        h[at++] = char(f.size);
    }
    at += 4 + 4 * fieldCount; // pointers Paradox fills in memory
    const QByteArray name = table.name.left(TableNameBytes - 1);
    h.replace(at, name.size(), name);
    at += TableNameBytes;
    for (const ParadoxField &f : table.fields) {
        const QByteArray ascii = f.name.toLatin1(); // legal names are ASCII
        h.replace(at, ascii.size(), ascii);
        at += ascii.size() + 1;
    }
    for (quint16 i = 1; i <= fieldCount; ++i, at += 2)
        put16(h, at, i);
    h.replace(at, sizeof SortOrder - 1, SortOrder);
    return h;
}

} // namespace db::formats
