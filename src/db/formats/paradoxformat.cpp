#include "paradoxformat.h"

#include "codepage.h"
#include "engineerror.h"
#include "legalnames.h"
#include "paradoxblobs.h"
#include "paradoxheader.h"
#include "paradoxreader.h"
#include "stagedfiles.h"

#include <QDir>
#include <QFileInfo>
#include <QtEndian>

#include <algorithm>
#include <optional>

namespace db::formats {

namespace {

const int RecordTooLarge = 3047; // the classic number for a record wider than the format allows

bool hasBlobs(const QList<ParadoxField> &fields)
{
    return std::any_of(fields.begin(), fields.end(), [](const ParadoxField &f) { return f.isBlob(); });
}

// The name the header keeps: the file's name without ".db", in the table's code page where it can be.
QByteArray storedName(const QString &path)
{
    const QString base = QFileInfo(path).completeBaseName();
    if (const std::optional<QByteArray> bytes = encodeText(base, CodePage::Windows1252))
        return *bytes;
    return legalFieldNames({base}, base.size()).first().toLatin1();
}

QList<ParadoxField> checkedFields(const QList<Column> &columns, ParadoxVersion version, const QString &table)
{
    if (columns.isEmpty())
        raise(Err::NoFields);
    QList<ParadoxField> fields = paradoxFields(columns, version);
    ParadoxTable layout{version, fields, {}, 0, 0};
    const int most = ParadoxBlockSize - ParadoxBlockHeader;
    if (layout.recordSize() > most)
        throw EngineError(RecordTooLarge,
                          QStringLiteral("Record is too large. A record of the Paradox table '%1' "
                                         "holds at most %2 bytes; its fields take %3.")
                              .arg(table)
                              .arg(most)
                              .arg(layout.recordSize()));
    return fields;
}

QStringList tableFiles(const QString &path, const QList<ParadoxField> &fields)
{
    QStringList paths{path};
    if (hasBlobs(fields))
        paths << ParadoxFormat::memoPath(path);
    return paths;
}

class ParadoxWriter : public Writer
{
public:
    ParadoxWriter(const QString &path, const QString &table, ParadoxVersion version,
                  const QList<Column> &columns)
        : m_table{version, checkedFields(columns, version, table), storedName(path), 0, 0},
          m_tableName(table), m_recordSize(m_table.recordSize()),
          m_perBlock((ParadoxBlockSize - ParadoxBlockHeader) / m_recordSize),
          m_files(tableFiles(path, m_table.fields), table), m_block(ParadoxBlockSize, '\0')
    {
        // The header's counts are known only at the end: room for it now, its bytes then.
        m_files.write(0, QByteArray(paradoxHeaderSize(m_table), '\0'));
        if (hasBlobs(m_table.fields))
            m_blobs.emplace(m_files.file(1));
    }

    void write(const QList<QVariant> &row) override
    {
        if (m_inBlock == m_perBlock)
            writeBlock(m_table.blocks + 1);
        if (m_inBlock == 0)
            startBlock();
        encodeRecord(m_table.fields, row, m_table.records + 1,
                     m_block.data() + ParadoxBlockHeader + m_inBlock * m_recordSize,
                     m_blobs ? &*m_blobs : nullptr);
        ++m_inBlock;
        ++m_table.records;
    }

    void finish() override
    {
        if (m_inBlock > 0)
            writeBlock(0);
        if (m_blobs)
            m_blobs->finish();
        QSaveFile &file = m_files.file(0);
        if (!file.seek(0))
            raise(Err::DiskIO, file.fileName());
        m_files.write(0, paradoxHeader(m_table));
        m_files.commit();
    }

private:
    void startBlock()
    {
        if (m_table.blocks == ParadoxMaxBlocks)
            throw EngineError(
                Err::ResourceExceeded,
                QStringLiteral("%1 The Paradox table '%2' is full after %3 records: it holds at "
                               "most %4 blocks of %5 bytes.")
                    .arg(errorDescription(Err::ResourceExceeded), m_tableName)
                    .arg(m_table.records)
                    .arg(ParadoxMaxBlocks)
                    .arg(ParadoxBlockSize));
        ++m_table.blocks;
        m_block.fill('\0');
    }

    // Blocks form a chain: each names the next (0 for the last) and the one before.
    void writeBlock(int next)
    {
        char *h = m_block.data();
        qToLittleEndian<quint16>(quint16(next), h);
        qToLittleEndian<quint16>(quint16(m_table.blocks - 1), h + 2);
        qToLittleEndian<qint16>(qint16((m_inBlock - 1) * m_recordSize), h + 4);
        m_files.write(0, m_block);
        m_inBlock = 0;
    }

    ParadoxTable m_table;
    QString m_tableName;
    int m_recordSize;
    int m_perBlock;
    StagedFiles m_files; // nothing appears under the table's name until finished
    std::optional<ParadoxBlobFile> m_blobs;
    QByteArray m_block; // the data block being filled
    int m_inBlock = 0;
};

// Tables copied from DOS keep names such as "LIST.DB", which the folder lists as "LIST".
QString fileWithoutRegardToCase(const QString &path)
{
    const QFileInfo wanted(path);
    if (wanted.isFile())
        return path;
    const QDir dir = wanted.dir();
    for (const QString &name : dir.entryList(QDir::Files)) {
        if (name.compare(wanted.fileName(), Qt::CaseInsensitive) == 0)
            return dir.filePath(name);
    }
    return {};
}

} // namespace

QString ParadoxFormat::filePath(const QString &folder, const QString &table)
{
    QString name = table;
    if (name.endsWith(QLatin1String("#db"), Qt::CaseInsensitive))
        name[name.size() - 3] = '.';
    if (!name.endsWith(QLatin1String(".db"), Qt::CaseInsensitive))
        name += QLatin1String(".db");
    return tableFileIn(folder, name, table);
}

QString ParadoxFormat::memoPath(const QString &tablePath)
{
    QString path = tablePath;
    const qsizetype d = path.size() - 2;
    path[d] = path[d].isUpper() ? 'M' : 'm';
    return path;
}

QStringList ParadoxFormat::tables(const QString &folder) const
{
    const QDir dir(folder);
    if (!dir.exists())
        raise(Err::InvalidPath, folder);
    // Other programs keep their own files under ".db" too: only those that begin as a Paradox table are
    // tables of the folder.
    QStringList names;
    const QFileInfoList files =
        dir.entryInfoList({QStringLiteral("*.db")}, QDir::Files, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo &file : files) {
        if (looksLikeParadoxTable(file.filePath()))
            names << file.completeBaseName();
    }
    return names;
}

std::unique_ptr<Reader> ParadoxFormat::read(const QString &folder, const QString &table) const
{
    if (!QDir(folder).exists())
        raise(Err::InvalidPath, folder);
    const QString path = fileWithoutRegardToCase(filePath(folder, table));
    if (path.isEmpty())
        raise(Err::ObjectNotFound, table);
    return readParadoxTable(path);
}

std::unique_ptr<Writer> ParadoxFormat::write(const QString &folder, const QString &table,
                                             const QList<Column> &columns) const
{
    return std::make_unique<ParadoxWriter>(filePath(folder, table), table, m_version, columns);
}

} // namespace db::formats
