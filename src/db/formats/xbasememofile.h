#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

namespace db::formats {

// The memo file beside an xBase table, read one memo at a time. The layout follows the file: an .fpt
// holds FoxPro blocks; a .dbt holds dBASE IV blocks (each led by FF FF 08 00 and its length) or
// dBASE III ones (text ending at 0x1A).
class XBaseMemoFile
{
public:
    // 3024 when the file is missing; 3274 naming it when its header is not a memo header.
    XBaseMemoFile(const QString &path, bool dBase3Blocks);

    // The memo starting at the block; 3274 naming the file for a block or a length past its end.
    QByteArray read(quint64 block);

private:
    [[noreturn]] void malformed(const QString &why) const;
    QByteArray readAt(qint64 offset, qint64 size);

    QFile m_file;
    bool m_fox = false;
    bool m_dBase3 = false;
    qint64 m_blockSize = 512;
    qint64 m_size = 0;
};

} // namespace db::formats
