#include "stagedfiles.h"

#include "engineerror.h"

#include <QDir>
#include <QFileInfo>

namespace db::formats {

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
}

StagedFiles::~StagedFiles()
{
    for (const std::unique_ptr<QSaveFile> &file : m_files) {
        if (file->isOpen())
            file->cancelWriting();
    }
}

QSaveFile &StagedFiles::file(int i)
{
    return *m_files.at(i);
}

void StagedFiles::write(int i, const QByteArray &bytes)
{
    QSaveFile &f = file(i);
    if (f.write(bytes) != bytes.size())
        raise(Err::DiskIO, f.fileName());
}

void StagedFiles::commit()
{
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
