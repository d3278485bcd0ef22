#include "attachedfiles.h"

#include "engineerror.h"
#include "formats/externaltables.h"
#include "formats/format.h"
#include "formats/jetfile.h"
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
                linkExternal(a);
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
    for (const QString &copy : std::as_const(m_linked)) {
        try {
            m_connection.exec(QStringLiteral("DROP TABLE IF EXISTS temp.") + quoteName(copy));
        } catch (const EngineError &) {
        }
    }
    m_linked.clear();
}

void AttachedFiles::linkExternal(const sql::Attachment &a)
{
    formats::linkExternalTable(m_connection, QStringLiteral("temp.") + quoteName(a.schema), a.connect, a.path, a.table);
    m_linked << a.schema;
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
