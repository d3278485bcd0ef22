#pragma once

#include "paradoxfields.h"

#include <QByteArray>

class QFileDevice;

namespace db::formats {

// The .mb file of a table with memo or binary fields: a 4 KB header block, then blobs of up to 2 KB
// sixteen-byte chunks at a time in shared 4 KB blocks (up to 64 each), longer ones in a block of their
// own. Writes go to the file as blocks fill; finish() writes the last shared block.
class ParadoxBlobFile : public BlobStore
{
public:
    explicit ParadoxBlobFile(QFileDevice &file);

    quint32 store(const QByteArray &data) override;
    void finish();

private:
    void writeAt(qint64 offset, const QByteArray &bytes);
    void openShared();
    void closeShared();
    quint32 storeAlone(const QByteArray &data);
    quint32 storeShared(const QByteArray &data);

    QFileDevice &m_file;
    qint64 m_end = 0;    // where the next block goes
    QByteArray m_shared; // the shared block being filled, empty when none
    qint64 m_sharedAt = 0;
    int m_nextEntry = 0; // entries are handed out from the last down
    int m_nextChunk = 0;
};

} // namespace db::formats
