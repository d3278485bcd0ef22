#include "databasefile.h"

#include "engineerror.h"

#include <QFile>
#include <QFileInfo>

namespace db {

void requireDatabaseFile(const QString &path)
{
    const QFileInfo info(path);
    if (path.trimmed().isEmpty() || info.isDir())
        raise(Err::InvalidPath, path);
    if (!info.exists())
        raise(Err::FileNotFound, path);
    if (!info.isFile())
        raise(Err::NotADatabase, path);
    // A file another program is writing may hold everything in its log so far.
    if (info.size() == 0 && QFileInfo(path + QStringLiteral("-wal")).size() == 0)
        raise(Err::NotADatabase, path);
}

void removeDatabaseFiles(const QString &path)
{
    for (const char *suffix : {"-wal", "-shm", "-journal", ""})
        QFile::remove(path + QLatin1String(suffix));
}

} // namespace db
