#include "xbasememofile.h"

#include "engineerror.h"

#include <QtEndian>

namespace db::formats {

namespace {

const qint64 HeaderLength = 512;
const qint64 LargestMemo = qint64(1) << 30; // no list holds more in one value; a longer one is damage
const quint32 DBase4Lead = 0x0008FFFF;      // FF FF 08 00 read little-endian

} // namespace

XBaseMemoFile::XBaseMemoFile(const QString &path, bool dBase3Blocks) : m_file(path)
{
    if (!m_file.open(QIODevice::ReadOnly))
        raise(Err::FileNotFound, path);
    m_size = m_file.size();
    m_fox = path.endsWith(QLatin1String(".fpt"), Qt::CaseInsensitive);
    const QByteArray header = m_file.read(HeaderLength);
    if (header.size() < 8)
        malformed(QStringLiteral("Its header is cut short."));
    if (m_fox) {
        m_blockSize = qFromBigEndian<quint16>(header.constData() + 6);
    } else if (!dBase3Blocks && header.size() >= 22) {
        const quint16 size = qFromLittleEndian<quint16>(header.constData() + 20);
        m_blockSize = size ? size : 512;
    }
    m_dBase3 = !m_fox && dBase3Blocks;
    if (m_blockSize < 1)
        malformed(QStringLiteral("Its header gives no block size."));
}

QByteArray XBaseMemoFile::read(quint64 block)
{
    const quint64 offset = block * quint64(m_blockSize);
    if (block > quint64(m_size) || offset < quint64(qMin(HeaderLength, m_size)) || offset >= quint64(m_size))
        malformed(QStringLiteral("A record points at block %1, outside the file.").arg(block));
    if (m_fox) {
        const QByteArray lead = readAt(qint64(offset), 8);
        const quint32 length = qFromBigEndian<quint32>(lead.constData() + 4);
        return readAt(qint64(offset) + 8, length);
    }
    const QByteArray first = readAt(qint64(offset), qMin<qint64>(8, m_size - qint64(offset)));
    if (!m_dBase3 && first.size() == 8 && qFromLittleEndian<quint32>(first.constData()) == DBase4Lead) {
        const quint32 length = qFromLittleEndian<quint32>(first.constData() + 4); // counts the lead
        if (length < 8)
            malformed(QStringLiteral("The memo at block %1 has a length shorter than its lead.").arg(block));
        return readAt(qint64(offset) + 8, length - 8);
    }
    // Text up to its end mark, or the end of the file for one left open.
    QByteArray text;
    qint64 at = qint64(offset);
    while (at < m_size) {
        const QByteArray piece = readAt(at, qMin<qint64>(4096, m_size - at));
        const qsizetype end = piece.indexOf('\x1a');
        text += end < 0 ? piece : piece.left(end);
        if (end >= 0)
            break;
        if (text.size() > LargestMemo)
            malformed(QStringLiteral("The memo at block %1 has no end.").arg(block));
        at += piece.size();
    }
    return text;
}

QByteArray XBaseMemoFile::readAt(qint64 offset, qint64 size)
{
    if (size < 0 || size > LargestMemo || offset < 0 || offset > m_size || size > m_size - offset)
        malformed(QStringLiteral("A memo of %1 bytes at byte %2 runs past the end of the file.").arg(size).arg(offset));
    QByteArray bytes;
    if (!m_file.seek(offset) || (bytes = m_file.read(size)).size() != size)
        malformed(QStringLiteral("The file ends at byte %1, inside a memo.").arg(m_file.pos()));
    return bytes;
}

void XBaseMemoFile::malformed(const QString &why) const
{
    throw EngineError(Err::ExternalFormat, errorDescription(Err::ExternalFormat, m_file.fileName()) + QLatin1Char(' ') + why);
}

} // namespace db::formats
