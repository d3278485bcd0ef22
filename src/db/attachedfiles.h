#pragma once

#include "sql/translator.h"
#include "sqlite.h"

#include <QTemporaryDir>

#include <memory>
#include <vector>

namespace db {

// Other files a statement names, reachable while this object lives: engine files are attached to the
// connection (SQLite attaches only outside a transaction, so make this before any Transaction of the same
// statement); tables of other formats are read into temporary tables.
class AttachedFiles
{
public:
    AttachedFiles(Connection &connection, const QList<sql::Attachment> &files);
    ~AttachedFiles();
    AttachedFiles(const AttachedFiles &) = delete;
    AttachedFiles &operator=(const AttachedFiles &) = delete;

    // Attaches one more file under a schema name of the caller's, whose password the caller has checked.
    void attach(const QString &schema, const QString &path);

private:
    void detachAll();
    // 3031 unless password opens the attached file, as when the file itself is opened.
    void requirePassword(const QString &schema, const QString &password);
    void linkExternal(const sql::Attachment &a); // a table of another format, read as the statement runs

    Connection &m_connection;
    QStringList m_schemas;
    QStringList m_linked;
    std::vector<std::unique_ptr<QTemporaryDir>> m_classicCopies; // detached before they go
};

} // namespace db
