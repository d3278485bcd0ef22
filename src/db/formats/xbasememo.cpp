#include "xbasememo.h"

#include "engineerror.h"
#include "stagedfiles.h"

#include <QSaveFile>
#include <QtEndian>

#include <limits>

namespace db::formats {

namespace {

const int HeaderLength = 512;
const int FoxProBlockSize = 64;
const int DBaseBlockSize = 512;
const int FlushSize = 1 << 16;

QByteArray memoHeader(MemoKind kind, const QString &table)
{
    QByteArray header(HeaderLength, '\0');
    switch (kind) {
    case MemoKind::DBase3:
        header[16] = 0x03;
        break;
    case MemoKind::DBase4: {
        const QByteArray name = table.left(8).toLatin1();
        header.replace(8, name.size(), name);
        qToLittleEndian(quint16(DBaseBlockSize), header.data() + 20);
        break;
    }
    case MemoKind::FoxPro:
        qToBigEndian(quint16(FoxProBlockSize), header.data() + 6);
        break;
    }
    return header;
}

} // namespace

XBaseMemo::XBaseMemo(MemoKind kind, StagedFiles &files, int index, const QString &table)
    : m_kind(kind), m_files(files), m_index(index),
      m_blockSize(kind == MemoKind::FoxPro ? FoxProBlockSize : DBaseBlockSize),
      m_nextBlock(HeaderLength / m_blockSize), m_pending(memoHeader(kind, table))
{
}

quint32 XBaseMemo::add(const QByteArray &data, bool binary, const QString &field, qint64 row)
{
    QByteArray lead(8, '\0');
    QByteArray tail;
    switch (m_kind) {
    case MemoKind::DBase3:
        if (data.contains('\x1a'))
            throw EngineError(Err::ConversionError,
                              QStringLiteral("Data type conversion error. Field '%1', row %2: a dBASE III memo "
                                             "cannot hold the character 0x1A, which ends it.")
                                  .arg(field)
                                  .arg(row));
        lead.clear();
        tail = QByteArray("\x1a\x1a", 2);
        break;
    case MemoKind::DBase4:
        lead[0] = lead[1] = char(0xFF);
        lead[2] = 0x08;
        qToLittleEndian(quint32(data.size() + 8), lead.data() + 4); // the length counts this lead
        break;
    case MemoKind::FoxPro:
        qToBigEndian(quint32(binary ? 0 : 1), lead.data());
        qToBigEndian(quint32(data.size()), lead.data() + 4);
        break;
    }
    const quint64 length = quint64(lead.size()) + quint64(data.size()) + quint64(tail.size());
    const quint64 blocks = (length + m_blockSize - 1) / m_blockSize;
    if (m_nextBlock + blocks > std::numeric_limits<quint32>::max())
        raise(Err::DiskIO, m_files.file(m_index).fileName()); // past what a block number can reach
    const quint32 first = quint32(m_nextBlock);
    m_pending += lead;
    m_pending += data;
    m_pending += tail;
    m_pending += QByteArray(qsizetype(blocks * m_blockSize - length), '\0');
    m_nextBlock += blocks;
    if (m_pending.size() >= FlushSize)
        flush();
    return first;
}

void XBaseMemo::finish()
{
    flush();
    QByteArray next(4, '\0');
    if (m_kind == MemoKind::FoxPro)
        qToBigEndian(quint32(m_nextBlock), next.data());
    else
        qToLittleEndian(quint32(m_nextBlock), next.data());
    QSaveFile &file = m_files.file(m_index);
    if (!file.seek(0))
        raise(Err::DiskIO, file.fileName());
    m_files.write(m_index, next);
}

void XBaseMemo::flush()
{
    m_files.write(m_index, m_pending);
    m_pending.resize(0);
}

} // namespace db::formats
