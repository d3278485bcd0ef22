#include "dbutilpaths.h"

#include <databasefile.h>
#include <engine.h>

#include <QFile>
#include <QFileInfo>

namespace dbutil {

std::optional<QString> databasePath(const QString &path)
{
    if (!QFileInfo(path).fileName().contains(QLatin1Char('.')))
        return path + QStringLiteral(".MDB");
    if (path.right(4).toUpper() != QLatin1String(".MDB"))
        return std::nullopt;
    return path;
}

namespace {

QString resolved(const QString &path)
{
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? info.absoluteFilePath() : canonical;
}

} // namespace

bool sameFile(const QString &a, const QString &b)
{
    if (a.isEmpty() || b.isEmpty())
        return false;
    return resolved(a) == resolved(b);
}

bool isFileThere(const QString &path)
{
    if (path.isEmpty() || QFileInfo(path).isDir())
        return false;
    QFile file(path);
    return file.open(QIODevice::ReadOnly);
}

void removeDatabaseFile(db::Workspace &workspace, const QString &path)
{
    // An exclusive open is refused while any handle of this program (or a lock of another) holds the file;
    // every other refusal (no database, a password) says nothing about who holds it.
    try {
        workspace.openDatabase(path, true, true).close();
    } catch (const db::EngineError &e) {
        if (e.number() == db::Err::FileInUse)
            throw;
    }
    db::removeDatabaseFiles(path);
    if (QFileInfo::exists(path))
        db::raise(db::Err::DiskIO, path);
}

} // namespace dbutil
