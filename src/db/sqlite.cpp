/*
 * Wraps SQLite's C interface in a connection and a statement class that raise the engine's
 * numbered errors. A Connection opens the file, registers the dialect's functions and external
 * tables on the handle, and owns a cache of persistent statements keyed by SQL text. cached()
 * lends a handle out as a Statement that only resets it on release; prepare() makes a Statement
 * that finalizes its handle. SQLite failures in these methods are thrown through Connection::fail.
 * Transaction uses uniquely named savepoints, so one can open inside another.
 */
#include "sqlite.h"

#include "formats/externaltables.h"

#include "sql/functions.h"
#include "sqliteerror.h"
#include "valuecodec.h"

#include <sqlite3.h>

namespace db {

// ---- Statement ------------------------------------------------------------------------------

Statement::Statement(Connection *connection, sqlite3_stmt *stmt, bool cached)
    : m_connection(connection), m_stmt(stmt), m_cached(cached)
{
}

Statement::Statement(Statement &&other) noexcept
    : m_connection(other.m_connection), m_stmt(other.m_stmt), m_cached(other.m_cached)
{
    other.m_stmt = nullptr;
}

Statement &Statement::operator=(Statement &&other) noexcept
{
    if (this != &other) {
        // The handle held before is released first, so it is neither leaked nor left un-reset in
        // the cache.
        release();
        m_connection = other.m_connection;
        m_stmt = other.m_stmt;
        m_cached = other.m_cached;
        other.m_stmt = nullptr;
    }
    return *this;
}

Statement::~Statement()
{
    release();
}

void Statement::release()
{
    if (!m_stmt)
        return;
    // A cached handle stays owned by the connection's cache, which finalizes it. Here it is only
    // reset and unbound, so the next borrower starts clean and sqlite3_stmt_busy reads false for
    // it.
    if (m_cached) {
        sqlite3_reset(m_stmt);
        sqlite3_clear_bindings(m_stmt);
    } else {
        sqlite3_finalize(m_stmt);
    }
    m_stmt = nullptr;
}

void Statement::bind(int index, const QVariant &value)
{
    if (value.isNull() || !value.isValid()) {
        bindNull(index);
        return;
    }
    switch (value.typeId()) {
    case QMetaType::Bool:
        // True binds -1 and false binds 0.
        bindInt(index, value.toBool() ? -1 : 0);
        return;
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UChar:
        bindInt(index, value.toLongLong());
        return;
    case QMetaType::Double:
    case QMetaType::Float:
        sqlite3_bind_double(m_stmt, index, value.toDouble());
        return;
    case QMetaType::QByteArray: {
        const QByteArray bytes = value.toByteArray();
        // SQLITE_TRANSIENT makes SQLite copy the bytes, which is needed because the local array is
        // freed on return.
        sqlite3_bind_blob64(m_stmt, index, bytes.constData(), bytes.size(), SQLITE_TRANSIENT);
        return;
    }
    case QMetaType::QDateTime:
        bindText(index, formatStoredDate(value.toDateTime()));
        return;
    default:
        // Types not listed, such as QString or QDate, bind as the text QVariant::toString gives.
        bindText(index, value.toString());
    }
}

void Statement::bindText(int index, const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    sqlite3_bind_text64(m_stmt, index, utf8.constData(), utf8.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
}

void Statement::bindInt(int index, qint64 value)
{
    sqlite3_bind_int64(m_stmt, index, value);
}

void Statement::bindAll(const QVariantList &values)
{
    for (int i = 0; i < values.size(); ++i)
        bind(i + 1, values[i]);
}

void Statement::bindNull(int index)
{
    sqlite3_bind_null(m_stmt, index);
}

bool Statement::step()
{
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    // The statement is reset before the error is thrown, so a cached handle can be borrowed again.
    sqlite3_reset(m_stmt);
    m_connection->fail(rc);
}

void Statement::exec()
{
    while (step()) {
    }
}

void Statement::reset()
{
    sqlite3_reset(m_stmt);
}

int Statement::columnCount() const
{
    return sqlite3_column_count(m_stmt);
}

bool Statement::isNull(int col) const
{
    return sqlite3_column_type(m_stmt, col) == SQLITE_NULL;
}

qint64 Statement::columnInt(int col) const
{
    return sqlite3_column_int64(m_stmt, col);
}

double Statement::columnDouble(int col) const
{
    return sqlite3_column_double(m_stmt, col);
}

QString Statement::columnText(int col) const
{
    const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, col));
    // The length comes from sqlite3_column_bytes after the text call, so text with embedded NUL
    // bytes is kept whole.
    return QString::fromUtf8(text, sqlite3_column_bytes(m_stmt, col));
}

QString Statement::columnName(int col) const
{
    return QString::fromUtf8(sqlite3_column_name(m_stmt, col));
}

QVariant Statement::columnValue(int col) const
{
    switch (sqlite3_column_type(m_stmt, col)) {
    case SQLITE_INTEGER:
        // Values keep SQLite's storage class: integers come back as qint64, reals as double, and
        // NULL as an invalid QVariant.
        return QVariant(qint64(sqlite3_column_int64(m_stmt, col)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(m_stmt, col));
    case SQLITE_TEXT:
        return QVariant(columnText(col));
    case SQLITE_BLOB: {
        const auto *data = static_cast<const char *>(sqlite3_column_blob(m_stmt, col));
        return QVariant(QByteArray(data, sqlite3_column_bytes(m_stmt, col)));
    }
    default:
        return QVariant();
    }
}

// ---- Connection -----------------------------------------------------------------------------

Connection::Connection(const QString &path, Mode mode) : m_path(path)
{
    int flags = SQLITE_OPEN_NOMUTEX; // each connection is used by one thread
    switch (mode) {
    case Mode::ReadWrite:
        flags |= SQLITE_OPEN_READWRITE;
        break;
    case Mode::ReadOnly:
        flags |= SQLITE_OPEN_READONLY;
        break;
    case Mode::Create:
        flags |= SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
        break;
    }
    // On failure SQLite may still hand back a handle, so its extended code and message are read
    // before it is closed. Without a handle, rc is used with no message.
    const int rc = sqlite3_open_v2(path.toUtf8().constData(), &m_db, flags, nullptr);
    if (rc != SQLITE_OK) {
        const int code = m_db ? sqlite3_extended_errcode(m_db) : rc;
        const QString message = m_db ? QString::fromUtf8(sqlite3_errmsg(m_db)) : QString();
        sqlite3_close_v2(m_db);
        m_db = nullptr;
        throw mapSqliteError(code, message, path);
    }
    // Extended codes let mapSqliteError tell constraint kinds apart, such as UNIQUE from NOT NULL.
    sqlite3_extended_result_codes(m_db, 1);
    sql::registerDialectFunctions(m_db);
    formats::registerExternalTables(m_db);
    // A locked file is retried for up to 5000 ms before SQLITE_BUSY surfaces and is mapped to
    // FileInUse.
    sqlite3_busy_timeout(m_db, 5000);
}

Connection::~Connection()
{
    for (sqlite3_stmt *stmt : std::as_const(m_cache))
        sqlite3_finalize(stmt);
    sqlite3_close_v2(m_db);
}

void Connection::setConstraintNamer(ConstraintNamer namer)
{
    m_namer = std::move(namer);
}

Statement Connection::cached(const QString &sql)
{
    auto it = m_cache.find(sql);
    if (it == m_cache.end()) {
        sqlite3_stmt *stmt = nullptr;
        const QByteArray utf8 = sql.toUtf8();
        // SQLITE_PREPARE_PERSISTENT marks the handle for long reuse; it is then stored under its
        // SQL text.
        const int rc = sqlite3_prepare_v3(m_db, utf8.constData(), int(utf8.size()), SQLITE_PREPARE_PERSISTENT,
                                          &stmt, nullptr);
        if (rc != SQLITE_OK)
            fail(rc);
        it = m_cache.insert(sql, stmt);
    } else if (sqlite3_stmt_busy(it.value())) {
        return prepare(sql); // the cached copy is still stepping elsewhere
    }
    return Statement(this, it.value(), true);
}

Statement Connection::prepare(const QString &sql)
{
    sqlite3_stmt *stmt = nullptr;
    const QByteArray utf8 = sql.toUtf8();
    const int rc = sqlite3_prepare_v2(m_db, utf8.constData(), int(utf8.size()), &stmt, nullptr);
    if (rc != SQLITE_OK)
        fail(rc);
    // SQLite returns a null handle with SQLITE_OK for text holding only whitespace or comments.
    if (!stmt) // empty text
        throw EngineError(Err::InvalidStatement, errorDescription(Err::InvalidStatement));
    return Statement(this, stmt, false);
}

void Connection::exec(const QString &sql)
{
    char *error = nullptr;
    const int rc = sqlite3_exec(m_db, sql.toUtf8().constData(), nullptr, nullptr, &error);
    // SQLite's own error text is freed unread; fail takes the message from the connection instead.
    sqlite3_free(error);
    if (rc != SQLITE_OK)
        fail(rc);
}

qint64 Connection::scalarInt(const QString &sql)
{
    Statement stmt = prepare(sql);
    return stmt.step() ? stmt.columnInt(0) : 0;
}

qint64 Connection::changes() const
{
    return sqlite3_changes64(m_db);
}

qint64 Connection::lastInsertRowId() const
{
    return sqlite3_last_insert_rowid(m_db);
}

bool Connection::inTransaction() const
{
    // Autocommit is off while any transaction or savepoint is open.
    return !sqlite3_get_autocommit(m_db);
}

void Connection::fail(int rc) const
{
    const int code = m_db ? sqlite3_extended_errcode(m_db) : rc;
    // An extended code of 0 falls back to the rc passed in.
    throw mapSqliteError(code ? code : rc, QString::fromUtf8(sqlite3_errmsg(m_db)), m_path, m_namer);
}

// ---- helpers --------------------------------------------------------------------------------

QString quoteName(const QString &name)
{
    QString quoted = name;
    // Quotes inside are doubled, so the name a"b becomes "a""b".
    quoted.replace('"', QLatin1String("\"\""));
    return '"' + quoted + '"';
}

QString quoteText(const QString &text)
{
    QString quoted = text;
    quoted.replace('\'', QLatin1String("''"));
    return '\'' + quoted + '\'';
}

Transaction::Transaction(Connection &connection) : m_connection(connection)
{
    static int counter = 0;
    // A counter shared by every Transaction gives each savepoint its own name (tx1, tx2 and so
    // on), so nested transactions on one connection release or roll back the right one.
    m_name = QStringLiteral("tx%1").arg(++counter);
    m_connection.exec(QStringLiteral("SAVEPOINT ") + m_name);
}

Transaction::~Transaction()
{
    if (m_done)
        return;
    try {
        // ROLLBACK TO undoes the changes but leaves the savepoint open, so RELEASE must follow to
        // remove it. Errors are swallowed because a destructor may run during unwinding.
        m_connection.exec(QStringLiteral("ROLLBACK TO ") + m_name + QStringLiteral("; RELEASE ") + m_name);
    } catch (...) {
    }
}

void Transaction::commit()
{
    // If RELEASE throws, m_done stays false and the destructor rolls back instead.
    m_connection.exec(QStringLiteral("RELEASE ") + m_name);
    m_done = true;
}

} // namespace db
