#pragma once

#include "xbaselayout.h"

#include <QByteArray>

namespace db::formats {

class StagedFiles;

// The memo file of a new xBase table, written block by block into one of the staged files.
class XBaseMemo
{
public:
    // table names the table in the dBASE IV header (its first eight characters).
    XBaseMemo(MemoKind kind, StagedFiles &files, int index, const QString &table);

    // Stores one memo and gives the number of its first block. field and row name a memo that the
    // layout cannot hold (dBASE III ends a memo at its first 0x1A).
    quint32 add(const QByteArray &data, bool binary, const QString &field, qint64 row);

    // Writes what is left and stamps the header with the next free block.
    void finish();

private:
    void flush();

    MemoKind m_kind;
    StagedFiles &m_files;
    int m_index;
    int m_blockSize;
    quint64 m_nextBlock;
    QByteArray m_pending;
};

} // namespace db::formats
