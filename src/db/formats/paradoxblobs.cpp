#include "paradoxblobs.h"

#include "engineerror.h"

#include <QFileDevice>
#include <QtEndian>

namespace db::formats {

namespace {

const int BlockSize = 4096;
const int SharedThreshold = 2048; // longer blobs get a block of their own
const int Chunk = 16;
const int Entries = 64;
const int EntriesAt = 12; // after the shared block's header
const int EntrySize = 5;
const int FirstChunk = 0x150 / Chunk; // the first chunk past the entries
const int ChunksPerBlock = BlockSize / Chunk;
const int AloneHeader = 9; // type, size in blocks, length, modification number
const int MaxAloneBlocks = 65535;
const quint16 Modification = 1; // a new file's count: every blob carries it

enum BlockType : quint8 { Header = 0, Alone = 2, Shared = 3 };

void put16(QByteArray &bytes, int at, quint16 value)
{
    qToLittleEndian<quint16>(value, bytes.data() + at);
}

QByteArray headerBlock()
{
    QByteArray h(BlockSize, '\0');
    h[0] = char(Header);
    put16(h, 1, 1); // one 4 KB block
    put16(h, 3, Modification);
    put16(h, 0x0B, BlockSize);
    put16(h, 0x0D, BlockSize);
    h[0x10] = char(Chunk);
    put16(h, 0x11, Entries);
    put16(h, 0x13, SharedThreshold);
    return h;
}

// Offsets in a record leave their low byte for the entry, so the file stops at 4 GB.
void requireRoom(qint64 end, const QString &file)
{
    if (end > qint64(0xFFFFF000))
        throw EngineError(
            Err::ResourceExceeded,
            QStringLiteral("%1 The memo file '%2' cannot grow past 4 GB.")
                .arg(errorDescription(Err::ResourceExceeded), file));
}

} // namespace

ParadoxBlobFile::ParadoxBlobFile(QFileDevice &file) : m_file(file)
{
    writeAt(0, headerBlock());
    m_end = BlockSize;
}

quint32 ParadoxBlobFile::store(const QByteArray &data)
{
    return data.size() > SharedThreshold ? storeAlone(data) : storeShared(data);
}

void ParadoxBlobFile::finish()
{
    closeShared();
}

void ParadoxBlobFile::writeAt(qint64 offset, const QByteArray &bytes)
{
    if (!m_file.seek(offset) || m_file.write(bytes) != bytes.size())
        raise(Err::DiskIO, m_file.fileName());
}

quint32 ParadoxBlobFile::storeAlone(const QByteArray &data)
{
    const qint64 blocks = (data.size() + AloneHeader + BlockSize - 1) / BlockSize;
    if (blocks > MaxAloneBlocks)
        throw EngineError(
            Err::ResourceExceeded,
            QStringLiteral("%1 A memo of %2 bytes is longer than a Paradox memo can be.")
                .arg(errorDescription(Err::ResourceExceeded))
                .arg(data.size()));
    requireRoom(m_end + blocks * BlockSize, m_file.fileName());
    QByteArray block(blocks * BlockSize, '\0');
    block[0] = char(Alone);
    put16(block, 1, quint16(blocks));
    qToLittleEndian<quint32>(quint32(data.size()), block.data() + 3);
    put16(block, 7, Modification);
    block.replace(AloneHeader, data.size(), data);
    const qint64 at = m_end;
    writeAt(at, block);
    m_end += block.size();
    return quint32(at) | 0xFF;
}

quint32 ParadoxBlobFile::storeShared(const QByteArray &data)
{
    const int chunks = int((data.size() + Chunk - 1) / Chunk);
    if (!m_shared.isEmpty() && (m_nextEntry < 0 || m_nextChunk + chunks > ChunksPerBlock))
        closeShared();
    if (m_shared.isEmpty())
        openShared();
    const int entry = m_nextEntry--;
    char *e = m_shared.data() + EntriesAt + EntrySize * entry;
    e[0] = char(m_nextChunk);
    e[1] = char(chunks);
    qToLittleEndian<quint16>(Modification, e + 2);
    e[4] = char(data.size() - (chunks - 1) * Chunk); // bytes used in the last chunk, 1 to 16
    m_shared.replace(m_nextChunk * Chunk, data.size(), data);
    m_nextChunk += chunks;
    return quint32(m_sharedAt) | quint32(entry);
}

void ParadoxBlobFile::openShared()
{
    requireRoom(m_end + BlockSize, m_file.fileName());
    m_shared = QByteArray(BlockSize, '\0');
    m_shared[0] = char(Shared);
    put16(m_shared, 1, 1);
    m_sharedAt = m_end;
    m_end += BlockSize;
    m_nextEntry = Entries - 1;
    m_nextChunk = FirstChunk;
}

void ParadoxBlobFile::closeShared()
{
    if (m_shared.isEmpty())
        return;
    writeAt(m_sharedAt, m_shared);
    m_shared.clear();
}

} // namespace db::formats
