#include "attachedfiles.h"

#include "engineerror.h"
#include "formats/format.h"
#include "formats/jetfile.h"
#include "formats/tablecopy.h"
#include "password.h"
#include "valuecodec.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>

namespace db {

AttachedFiles::AttachedFiles(Connection &connection, const QList<sql::Attachment> &files) : m_connection(connection)
{
    try {
        for (const sql::Attachment &a : files) {
            if (a.connect.isEmpty()) {
                attach(a.schema, a.path);
                requirePassword(a.schema, a.password);
            } else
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

// A connect text ends its pwd at the next ';', so a password holding one cannot be named there; such a
// file is opened with the password given on its own (Workspace::openDatabase) instead.
void AttachedFiles::requirePassword(const QString &schema, const QString &password)
{
    const QString catalogue = quoteName(schema) + QStringLiteral(".sqlite_master");
    if (m_connection.scalarInt(QStringLiteral("SELECT count(*) FROM %1 WHERE type = 'table' AND name = 'PSysDatabase'")
                                   .arg(catalogue)) == 0)
        return; // not made by this engine: no password to ask for
    PasswordDigest digest;
    Statement s = m_connection.prepare(QStringLiteral("SELECT lower(key), value FROM %1.PSysDatabase").arg(quoteName(schema)));
    while (s.step()) {
        const QString key = s.columnText(0);
        if (key == QLatin1String("passwordsalt"))
            digest.salt = s.columnText(1);
        else if (key == QLatin1String("passwordhash"))
            digest.hash = s.columnText(1);
        else if (key == QLatin1String("passwordrounds"))
            digest.rounds = s.columnText(1).toInt();
    }
    if (digest.hash.isEmpty())
        return;
    if (password.isEmpty())
        raise(Err::BadPassword);
    // Passwords already accepted are known by their quick fingerprint only, so a file named by every
    // statement pays the slow digest once. A new password brings a new salt.
    static QHash<QString, QByteArray> accepted;
    const QByteArray fingerprint = quickFingerprint(password, digest.salt);
    if (accepted.value(digest.salt) == fingerprint)
        return;
    if (!verifyPassword(password, digest))
        raise(Err::BadPassword);
    accepted.insert(digest.salt, fingerprint);
}

} // namespace db
