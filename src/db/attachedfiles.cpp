#include "attachedfiles.h"

#include "engineerror.h"
#include "formats/format.h"
#include "formats/jetfile.h"
#include "formats/tablecopy.h"
#include "valuecodec.h"

#include <QFile>
#include <QFileInfo>

namespace db {

AttachedFiles::AttachedFiles(Connection &connection, const QList<sql::Attachment> &files) : m_connection(connection)
{
    try {
        for (const sql::Attachment &a : files) {
            if (a.connect.isEmpty())
                attach(a.schema, a.path);
            else
                copyExternal(a);
        }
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
    for (const QString &copy : std::as_const(m_copies)) {
        try {
            m_connection.exec(QStringLiteral("DROP TABLE IF EXISTS temp.") + quoteName(copy));
        } catch (const EngineError &) {
        }
    }
    m_copies.clear();
}

void AttachedFiles::copyExternal(const sql::Attachment &a)
{
    std::unique_ptr<formats::Reader> reader = formats::formatFor(a.connect).read(a.path, a.table);
    QStringList columns;
    for (const formats::Column &c : reader->columns())
        columns << quoteName(c.name) + ' ' + declaredType(c.type, c.size) +
                       (isTextType(c.type) ? QStringLiteral(" COLLATE NOCASE") : QString());
    m_connection.exec(QStringLiteral("CREATE TEMP TABLE %1 (%2)").arg(quoteName(a.schema), columns.join(QStringLiteral(", "))));
    m_copies << a.schema;
    formats::fillTable(m_connection, QStringLiteral("temp.") + quoteName(a.schema), *reader);
}

void AttachedFiles::attach(const QString &schema, const QString &path)
{
    if (!QFileInfo(path).isFile())
        raise(Err::FileNotFound, path);
    QFile file(path);
    QString attached = path;
    if (file.open(QIODevice::ReadOnly) && !file.read(16).startsWith("SQLite format 3")) {
        // A classic engine file is read through a copy of ours, made for this statement.
        if (!formats::isJetFile(path))
            raise(Err::NotADatabase, path);
        auto copy = std::make_unique<QTemporaryDir>();
        attached = copy->filePath(QStringLiteral("copy.mdb"));
        formats::copyJetFile(path, attached);
        m_classicCopies.push_back(std::move(copy));
    }
    Statement s = m_connection.prepare(QStringLiteral("ATTACH DATABASE ? AS ") + quoteName(schema));
    s.bindText(1, attached);
    s.exec();
    m_schemas << schema;
}

} // namespace db
