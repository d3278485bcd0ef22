#include "stagedfiles.h"

#include "engineerror.h"

#include <QDir>
#include <QFileInfo>

namespace db::formats {

namespace {

const qsizetype BlockSize = 1 << 18;

} // namespace

void requireTargetFolder(const QString &folder)
{
    const QFileInfo info(folder);
    if (folder.trimmed().isEmpty() || info.isRelative() || !info.isDir())
        raise(Err::InvalidPath, folder);
}

QString tableFileIn(const QString &folder, const QString &fileName, const QString &table)
{
    requireTargetFolder(folder);
    if (fileName.trimmed().isEmpty() || fileName.startsWith(QLatin1Char('.')) || fileName.contains(QLatin1Char('/'))
        || fileName.contains(QLatin1Char('\\')))
        raise(Err::InvalidName, table);
    return QDir(folder).filePath(fileName);
}

StagedFiles::StagedFiles(const QStringList &paths, const QString &table) : m_paths(paths)
{
    for (const QString &path : paths) {
        if (QFileInfo::exists(path))
            raise(Err::TableExists, table);
    }
    for (const QString &path : paths) {
        auto file = std::make_unique<QSaveFile>(path);
        if (!file->open(QIODevice::WriteOnly))
            raise(Err::DiskIO, path);
        m_files.push_back(std::move(file));
    }
    m_gathered.resize(m_files.size());
}

StagedFiles::~StagedFiles()
{
    m_writer.reset(); // no block may land in a file being removed
    for (const std::unique_ptr<QSaveFile> &file : m_files) {
        if (file->isOpen())
            file->cancelWriting();
    }
}

void StagedFiles::raiseOnFailure(QIODevice *failed)
{
    if (failed)
        raise(Err::DiskIO, static_cast<QSaveFile *>(failed)->fileName());
}

void StagedFiles::handOver(std::size_t i)
{
    raiseOnFailure(m_writer->failed());
    m_writer->write(*m_files[i], std::move(m_gathered[i]));
    m_gathered[i] = m_writer->spare();
}

void StagedFiles::writeGathered()
{
    for (std::size_t i = 0; i < m_gathered.size(); ++i) {
        if (!m_gathered[i].isEmpty())
            handOver(i);
    }
    raiseOnFailure(m_writer->drain());
}

QSaveFile &StagedFiles::file(int i)
{
    writeGathered();
    return *m_files.at(i);
}

void StagedFiles::write(int i, const QByteArray &bytes)
{
    QByteArray &gathered = m_gathered.at(i);
    if (gathered.capacity() < BlockSize)
        gathered.reserve(BlockSize + BlockSize / 8);
    gathered += bytes;
    if (gathered.size() >= BlockSize)
        handOver(std::size_t(i));
}

void StagedFiles::commit()
{
    writeGathered();
    // Companions first: a main file in place always has its memo file beside it.
    QStringList placed;
    for (int i = int(m_files.size()) - 1; i >= 0; --i) {
        if (!m_files[i]->commit()) {
            for (const QString &path : placed)
                QFile::remove(path);
            for (int j = 0; j < i; ++j)
                m_files[j]->cancelWriting();
            raise(Err::DiskIO, m_paths[i]);
        }
        placed << m_paths[i];
    }
}

} // namespace db::formats
