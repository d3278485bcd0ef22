/*
 * Keeps the one shared state behind every handle on a database file in this process. A registry of
 * weak pointers, keyed by canonical path, lets open and openExternal hand back the living
 * FileState when there is one and build a new one otherwise. The destructor drops the entry once
 * the last shared pointer goes. SQLite files are opened directly, while classic engine files and
 * installable formats are first copied into a temporary file of this engine's format and opened
 * read-only. retain and release count shared and exclusive handles, and SQLite's exclusive lock is
 * held while exclusive handles exist.
 */
#include "filestate.h"

#include "databasefile.h"
#include "engineerror.h"
#include "formats/externaltables.h"
#include "formats/jetfile.h"
#include "password.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>

namespace db {

namespace {

QHash<QString, std::weak_ptr<FileState>> &registry()
{
    // Never destroyed: files still open at exit (held by the engine's workspaces) unregister themselves
    // during static destruction.
    static auto *files = new QHash<QString, std::weak_ptr<FileState>>;
    return *files;
}

// Two spellings of one existing file, relative or through a symlink, give the same key.
// canonicalFilePath is empty for a missing file, so the absolute path stands in then.
QString registryKey(const QString &path)
{
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? info.absoluteFilePath() : canonical;
}

// Files of the classic engine carry their format's name near the start; they are not SQLite files.
bool looksLikeSqlite(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return true; // let SQLite report what is wrong
    // The SQLite header is 16 bytes. A zero-length file also counts as SQLite, since SQLite treats
    // one as an empty database.
    const QByteArray head = file.read(16);
    return head.isEmpty() || head.startsWith("SQLite format 3");
}

} // namespace

// With a copy, the connection opens copy.mdb inside the temporary folder, while m_path keeps
// naming the original file for messages.
FileState::FileState(const QString &path, bool writable, std::unique_ptr<QTemporaryDir> copy)
    : m_path(path), m_writable(writable), m_classicCopy(std::move(copy)),
      m_connection(m_classicCopy ? m_classicCopy->filePath(QStringLiteral("copy.mdb")) : path,
                   writable ? Connection::Mode::ReadWrite : Connection::Mode::ReadOnly),
      m_catalogue(m_connection)
{
    // The namer lambda captures this, so the object must stay where it was built; each FileState
    // here is made with new straight into a shared_ptr.
    m_connection.setConstraintNamer([this](const QString &c) { return m_catalogue.fieldForConstraint(c); });
}

FileState::~FileState()
{
    // A key is set only after a successful configure, so a FileState that failed while opening has
    // no key and leaves the registry alone.
    if (!m_registryKey.isEmpty())
        registry().remove(m_registryKey);
}

// Changing the journal mode writes to the file, so WAL and the lighter synchronous setting apply
// only to writable connections. The catalogue loads last, once the connection is set up.
void FileState::configure()
{
    // Reading sqlite_master proves the file is a database before anything else is attempted.
    m_connection.scalarInt(QStringLiteral("SELECT count(*) FROM sqlite_master"));
    if (m_writable) {
        m_connection.exec(QStringLiteral("PRAGMA journal_mode = WAL"));
        m_connection.exec(QStringLiteral("PRAGMA synchronous = NORMAL"));
    }
    m_connection.exec(QStringLiteral("PRAGMA foreign_keys = OFF"));
    m_catalogue.load();
}

std::shared_ptr<FileState> FileState::open(const QString &path, Access access, bool wantWrite,
                                           const QString &password)
{
    requireDatabaseFile(path);
    const QFileInfo info(path);
    const QString key = registryKey(path);
    std::shared_ptr<FileState> file = registry().value(key).lock();
    // For a file already open: an exclusive request fails with 3045 if any handle exists, and any
    // request fails while an exclusive handle exists. A write request on a read-only SQLite file
    // gives 3051, but a classic or external copy passes that test, and its handles stay read-only
    // through writable().
    if (file) {
        if (access == Access::Exclusive && (file->m_sharedHandles || file->m_exclusiveHandles))
            raise(Err::FileInUse, path);
        if (file->m_exclusiveHandles)
            raise(Err::FileInUse, path);
        if (wantWrite && !file->m_writable && !file->m_classicCopy)
            raise(Err::DiskIO, path);
        file->m_catalogue.reloadIfChangedElsewhere();
    } else {
        // Classic files skip the write and password checks here; the copy is read-only and is
        // registered before it is handed back.
        if (!looksLikeSqlite(path)) {
            file = openClassicFile(path);
            file->m_registryKey = key;
            registry().insert(key, file);
            file->retain(access);
            return file;
        }
        // Writing also needs the folder, where SQLite keeps its WAL side files. A writable file in
        // a read-only folder opens read-only rather than failing.
        const bool canWrite = info.isWritable() && QFileInfo(info.absolutePath()).isWritable();
        if (wantWrite && !info.isWritable())
            raise(Err::DiskIO, path);
        file.reset(new FileState(path, canWrite));
        try {
            file->configure();
        } catch (const EngineError &e) {
            // Failures of this first read mean the file is not a usable database, so they are
            // reported as 3049 for the path; other errors pass through unchanged.
            if (e.number() == Err::ReservedError || e.number() == Err::DiskIO)
                raise(Err::NotADatabase, path);
            throw;
        }
        file->m_registryKey = key;
        registry().insert(key, file);
    }
    file->checkPassword(password);
    file->retain(access);
    return file;
}

std::shared_ptr<FileState> FileState::create(const QString &path, const QString &locale, const QString &password)
{
    const QFileInfo info(path);
    if (path.trimmed().isEmpty() || info.isDir() || !QFileInfo(info.absolutePath()).isDir())
        raise(Err::InvalidPath, path);
    if (info.exists())
        raise(Err::DatabaseExists);
    {
        // The block ends maker and tx before open runs, so the connection that open makes is the
        // one left working on the new file.
        Connection maker(path, Connection::Mode::Create);
        maker.exec(QStringLiteral("PRAGMA journal_mode = WAL"));
        Transaction tx(maker);
        Catalogue::createSystemTables(maker);
        DatabaseProperties properties;
        properties.locale = locale;
        properties.created = QDateTime::currentDateTime();
        if (!password.isEmpty()) {
            const PasswordDigest digest = digestPassword(password);
            properties.passwordSalt = digest.salt;
            properties.passwordHash = digest.hash;
            properties.passwordRounds = digest.rounds;
        }
        Catalogue catalogue(maker);
        catalogue.load();
        catalogue.setProperties(properties);
        tx.commit();
    }
    // Reopening through open registers the file and verifies the password just stored. That caches
    // its fingerprint, so later opens with it skip the full check.
    return open(path, Access::Shared, true, password);
}

std::shared_ptr<FileState> FileState::openExternal(const QString &path, const QString &format, Access access)
{
    formats::formatFor(format); // 3170 for a type no format reads
    // The lower-cased format name and a colon in front keep this entry apart from a native open of
    // the same path and from other formats reading it.
    const QString key = format.toLower() + QLatin1Char(':') + registryKey(path);
    if (std::shared_ptr<FileState> file = registry().value(key).lock()) {
        // An existing copy is shared as it is; since it is read-only, no write check or password
        // applies.
        if (access == Access::Exclusive || file->m_exclusiveHandles)
            raise(Err::FileInUse, path);
        file->retain(access);
        return file;
    }
    auto copy = std::make_unique<QTemporaryDir>();
    if (!copy->isValid())
        raise(Err::DiskIO, path);
    formats::linkTables(format, path, copy->filePath(QStringLiteral("copy.mdb")));
    std::shared_ptr<FileState> file(new FileState(path, false, std::move(copy)));
    file->configure();
    file->m_registryKey = key;
    registry().insert(key, file);
    file->retain(access);
    return file;
}

// A classic engine file is read once, through libmdb, into a private copy of this engine's format that
// lives as long as the file is open; it is read-only, like the reader.
std::shared_ptr<FileState> FileState::openClassicFile(const QString &path)
{
    // Registration is left to open, which sets the key and inserts the result.
    if (!formats::isJetFile(path))
        raise(Err::NotADatabase, path);
    auto copy = std::make_unique<QTemporaryDir>();
    if (!copy->isValid())
        raise(Err::DiskIO, path);
    formats::copyJetFile(path, copy->filePath(QStringLiteral("copy.mdb")));
    std::shared_ptr<FileState> file(new FileState(path, false, std::move(copy)));
    file->configure();
    return file;
}

void FileState::checkPassword(const QString &password)
{
    const DatabaseProperties &p = m_catalogue.properties();
    // With no stored hash, any password, empty or not, opens the file.
    if (p.passwordHash.isEmpty())
        return;
    if (password.isEmpty())
        raise(Err::BadPassword);
    const QByteArray fingerprint = quickFingerprint(password, p.passwordSalt);
    // Only the fingerprint of the last accepted password is kept. A match skips verifyPassword,
    // while any other password goes through the full check and, if it passes, takes its place.
    if (!m_acceptedFingerprint.isEmpty() && fingerprint == m_acceptedFingerprint)
        return;
    if (!verifyPassword(password, {p.passwordSalt, p.passwordHash, p.passwordRounds}))
        raise(Err::BadPassword);
    m_acceptedFingerprint = fingerprint;
}

void FileState::setPassword(const QString &oldPassword, const QString &newPassword)
{
    if (!m_writable)
        raise(Err::ReadOnly);
    DatabaseProperties p = m_catalogue.properties();
    // A file with a password needs the old one to verify, and a file without one needs oldPassword
    // empty.
    if (!p.passwordHash.isEmpty() && !verifyPassword(oldPassword, {p.passwordSalt, p.passwordHash, p.passwordRounds}))
        raise(Err::BadPassword);
    if (p.passwordHash.isEmpty() && !oldPassword.isEmpty())
        raise(Err::BadPassword);
    // An empty new password removes protection, so salt, hash, rounds and the cached fingerprint
    // are all cleared.
    if (newPassword.isEmpty()) {
        p.passwordSalt.clear();
        p.passwordHash.clear();
        p.passwordRounds = 0;
        m_acceptedFingerprint.clear();
    } else {
        const PasswordDigest digest = digestPassword(newPassword);
        p.passwordSalt = digest.salt;
        p.passwordHash = digest.hash;
        p.passwordRounds = digest.rounds;
        m_acceptedFingerprint = quickFingerprint(newPassword, p.passwordSalt);
    }
    m_catalogue.setProperties(p);
}

void FileState::retain(Access access)
{
    // Locking comes first, so when it throws 3045 the counters stay as they were.
    if (access == Access::Exclusive)
        lockAgainstOtherPrograms();
    (access == Access::Exclusive ? m_exclusiveHandles : m_sharedHandles)++;
}

void FileState::release(Access access)
{
    (access == Access::Exclusive ? m_exclusiveHandles : m_sharedHandles)--;
    // The lock is given back only when the last exclusive handle closes.
    if (access == Access::Exclusive && m_exclusiveHandles == 0)
        unlockForOtherPrograms();
}

// An exclusive open keeps SQLite's file lock for as long as it lasts, so other programs cannot use the
// file either; a program already inside a transaction on it makes the open fail with 3045.
void FileState::lockAgainstOtherPrograms()
{
    try {
        // The mode alone takes no lock; the access that follows does. That is a write lock on a
        // writable file and a read lock otherwise, and the mode keeps it after the access ends.
        m_connection.exec(QStringLiteral("PRAGMA locking_mode = EXCLUSIVE"));
        if (m_writable)
            m_connection.exec(QStringLiteral("BEGIN EXCLUSIVE; COMMIT"));
        else
            m_connection.scalarInt(QStringLiteral("SELECT count(*) FROM sqlite_master"));
    } catch (const EngineError &) {
        // Reverting the mode before raising leaves the connection locking normally again.
        unlockForOtherPrograms();
        raise(Err::FileInUse, m_path);
    }
}

void FileState::unlockForOtherPrograms()
{
    // Errors are swallowed so that release, and the failure path of locking, never throw from
    // here.
    try {
        m_connection.exec(QStringLiteral("PRAGMA locking_mode = NORMAL"));
        // SQLite lets go of the lock at the next access of the file.
        m_connection.scalarInt(QStringLiteral("SELECT count(*) FROM sqlite_master"));
    } catch (const EngineError &) {
    }
}

void FileRef::requireWritable() const
{
    // The checks run in order: no file gives 3420, then a read-only handle or file gives 3027,
    // then another workspace's transaction gives 3218.
    if (!file)
        raise(Err::ObjectInvalid);
    if (readOnly || !file->writable())
        raise(Err::ReadOnly);
    // A transaction owned by this handle's workspace, or no transaction at all, does not block the
    // write.
    if (file->transactionOwner && file->transactionOwner != workspace)
        raise(Err::CurrentlyLocked);
}

} // namespace db
