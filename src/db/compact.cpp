#include "compact.h"

#include "databasefile.h"
#include "engineerror.h"
#include "sqlite.h"

#include <QFile>
#include <QTemporaryFile>

#include <sqlite3.h>

#include <cstdio>
#include <unistd.h>

namespace db {

namespace {

bool isEngineFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && file.read(16) == QByteArray("SQLite format 3", 16);
}

// SQLite's own check of every page, index and constraint; "ok" when all is well.
void requireIntact(Connection &connection, const QString &path)
{
    try {
        Statement check = connection.prepare(QStringLiteral("PRAGMA integrity_check(1)"));
        if (!check.step() || check.columnText(0) != QLatin1String("ok"))
            raise(Err::NotADatabase, path);
    } catch (const EngineError &e) {
        if (e.number() == Err::FileInUse)
            throw;
        raise(Err::NotADatabase, path); // a damaged page fails the check by raising
    }
}

// Takes the file for this connection alone, for as long as the connection lives: set before the first
// read, the lock also shuts out readers of a WAL file. Anyone else holding it open makes this fail.
void lockExclusively(Connection &connection, const QString &path)
{
    sqlite3_busy_timeout(connection.handle(), 250);
    try {
        connection.exec(QStringLiteral("PRAGMA locking_mode = EXCLUSIVE"));
        connection.exec(QStringLiteral("BEGIN EXCLUSIVE; COMMIT"));
    } catch (const EngineError &e) {
        if (e.number() == Err::FileInUse || e.number() == Err::NotADatabase)
            raise(e.number(), path);
        throw;
    }
}

// Moves every committed change of the write-ahead log into the file and stops using the log, so the
// connection never touches the log file by name again: after the swap that name belongs to the new file.
void leaveLogMode(Connection &connection, const QString &path)
{
    Statement mode = connection.prepare(QStringLiteral("PRAGMA journal_mode = DELETE"));
    if (!mode.step() || mode.columnText(0).compare(QLatin1String("delete"), Qt::CaseInsensitive) != 0)
        raise(Err::FileInUse, path);
}

bool syncToDisk(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadWrite) && ::fsync(file.handle()) == 0;
}

// A free name in the file's folder, so the rename that replaces the file stays on one file system.
QString tempPathBeside(const QString &path)
{
    QTemporaryFile temp(path + QStringLiteral(".compact-XXXXXX"));
    if (!temp.open())
        raise(Err::DiskIO, path);
    const QString name = temp.fileName();
    temp.close(); // removed with the object; VACUUM INTO wants a name that does not exist
    return name;
}

// Writes the compacted copy and checks it; the copy is removed on any failure.
void writeCompactCopy(Connection &source, const QString &path, const QString &temp)
{
    try {
        Statement vacuum = source.prepare(QStringLiteral("VACUUM INTO ?1"));
        vacuum.bindText(1, temp);
        vacuum.exec();
        {
            Connection copy(temp, Connection::Mode::ReadWrite);
            requireIntact(copy, temp);
        }
        QFile::setPermissions(temp, QFile::permissions(path));
        if (!syncToDisk(temp))
            raise(Err::DiskIO, temp);
    } catch (const EngineError &e) {
        removeDatabaseFiles(temp);
        if (e.number() == Err::NotADatabase)
            throw;
        raise(Err::DiskIO, path);
    }
}

} // namespace

void compactDatabase(const QString &path)
{
    requireDatabaseFile(path);
    if (!isEngineFile(path))
        raise(Err::NotADatabase, path);

    Connection connection(path, Connection::Mode::ReadWrite);
    lockExclusively(connection, path);
    requireIntact(connection, path);
    leaveLogMode(connection, path);

    const QString temp = tempPathBeside(path);
    writeCompactCopy(connection, path, temp);
    // Still holding the lock, so nobody writes to the old file between the check and the swap.
    if (std::rename(QFile::encodeName(temp).constData(), QFile::encodeName(path).constData()) != 0) {
        removeDatabaseFiles(temp);
        raise(Err::DiskIO, path);
    }
}

} // namespace db
