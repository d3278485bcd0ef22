#pragma once

#include "sql/translator.h"
#include "sqlite.h"

namespace db {

// Other engine files a statement names, attached to the connection while this object lives. SQLite
// attaches only outside a transaction, so make it before any Transaction of the same statement.
class AttachedFiles
{
public:
    AttachedFiles(Connection &connection, const QList<sql::Attachment> &files);
    ~AttachedFiles();
    AttachedFiles(const AttachedFiles &) = delete;
    AttachedFiles &operator=(const AttachedFiles &) = delete;

    // Attaches one more file under a schema name of the caller's.
    void attach(const QString &schema, const QString &path);

private:
    void detachAll();

    Connection &m_connection;
    QStringList m_schemas;
};

} // namespace db
