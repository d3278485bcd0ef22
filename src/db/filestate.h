#pragma once

#include "catalogue.h"
#include "sqlite.h"

#include <QTemporaryDir>

#include <memory>

namespace db {

// One open database file, shared by every Database handle on it in this process: one SQLite connection,
// its statement cache and the loaded catalogue. Opening a file that is already open costs a lookup.
class FileState
{
public:
    enum class Access { Shared, Exclusive };

    // Opens (or finds) the file; checks that it is a database and that the password opens it.
    static std::shared_ptr<FileState> open(const QString &path, Access access, bool wantWrite,
                                           const QString &password);
    // Opens a database of an installable format (a folder of text files ...) read-only: its tables are read
    // into a private copy of this engine's format that lives as long as the database is open.
    static std::shared_ptr<FileState> openExternal(const QString &path, const QString &format, Access access);
    // Makes a new database file and opens it.
    static std::shared_ptr<FileState> create(const QString &path, const QString &locale, const QString &password);

    ~FileState();

    Connection &connection() { return m_connection; }
    Catalogue &catalogue() { return m_catalogue; }
    const QString &path() const { return m_path; }
    bool writable() const { return m_writable; }

    void release(Access access); // a handle closed
    void retain(Access access);
    void setPassword(const QString &oldPassword, const QString &newPassword);

    // The workspace whose transaction holds this file, and how many levels deep; while one does, other
    // workspaces may read the file but not change it, so its rollback cannot take their work with it.
    const void *transactionOwner = nullptr;
    int transactionLevels = 0;

private:
    // connectionPath differs from path for a classic engine file, read through a copy of ours.
    FileState(const QString &path, bool writable, std::unique_ptr<QTemporaryDir> copy = {});
    static std::shared_ptr<FileState> openClassicFile(const QString &path);
    void configure();
    void checkPassword(const QString &password);
    void lockAgainstOtherPrograms();
    void unlockForOtherPrograms();

    QString m_path;
    QString m_registryKey; // what the process-wide list of open files knows it by
    bool m_writable;
    std::unique_ptr<QTemporaryDir> m_classicCopy; // before the connection: it outlives it
    Connection m_connection;
    Catalogue m_catalogue;
    int m_sharedHandles = 0;
    int m_exclusiveHandles = 0;
    QByteArray m_acceptedFingerprint;
};

// What a handle on a database holds: the shared file, and whether this handle may change it.
struct FileRef {
    std::shared_ptr<FileState> file;
    bool readOnly = false;
    const void *workspace = nullptr; // the workspace the handle was opened in

    explicit operator bool() const { return file != nullptr; }
    Catalogue &catalogue() const { return file->catalogue(); }
    Connection &connection() const { return file->connection(); }
    // 3027 when the handle or the file is read-only, 3218 while another workspace's transaction holds it.
    void requireWritable() const;
};

} // namespace db
