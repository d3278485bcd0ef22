#include "attachedfiles.h"

#include "engineerror.h"

#include <QFile>
#include <QFileInfo>

namespace db {

AttachedFiles::AttachedFiles(Connection &connection, const QList<sql::Attachment> &files) : m_connection(connection)
{
    try {
        for (const sql::Attachment &a : files)
            attach(a.schema, a.path);
    } catch (...) {
        detachAll();
        throw;
    }
}

AttachedFiles::~AttachedFiles()
{
    detachAll();
}

void AttachedFiles::detachAll()
{
    for (const QString &schema : std::as_const(m_schemas)) {
        try {
            m_connection.exec(QStringLiteral("DETACH DATABASE ") + quoteName(schema));
        } catch (const EngineError &) {
        }
    }
    m_schemas.clear();
}

void AttachedFiles::attach(const QString &schema, const QString &path)
{
    if (!QFileInfo(path).isFile())
        raise(Err::FileNotFound, path);
    QFile file(path);
    if (file.open(QIODevice::ReadOnly) && !file.read(16).startsWith("SQLite format 3"))
        raise(Err::NotADatabase, path);
    Statement s = m_connection.prepare(QStringLiteral("ATTACH DATABASE ? AS ") + quoteName(schema));
    s.bindText(1, path);
    s.exec();
    m_schemas << schema;
}

} // namespace db
