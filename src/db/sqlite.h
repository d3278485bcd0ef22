#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QVariant>

#include "sqliteerror.h"

#include <memory>

struct sqlite3;
struct sqlite3_stmt;

namespace db {

class Connection;

// A prepared statement borrowed from a connection's cache; reset and cleared when it goes out of scope.
class Statement
{
public:
    Statement() = default;
    Statement(Connection *connection, sqlite3_stmt *stmt, bool cached);
    Statement(Statement &&other) noexcept;
    Statement &operator=(Statement &&other) noexcept;
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;
    ~Statement();

    sqlite3_stmt *handle() const { return m_stmt; }

    // Binding is 1-based as in SQLite. A null QVariant binds NULL.
    void bind(int index, const QVariant &value);
    void bindText(int index, const QString &text);
    void bindInt(int index, qint64 value);
    void bindNull(int index);
    void bindAll(const QVariantList &values); // parameters 1..n in order

    bool step(); // true while a row is available; throws on error
    void exec(); // steps to completion
    void reset();

    int columnCount() const;
    bool isNull(int col) const;
    qint64 columnInt(int col) const;
    double columnDouble(int col) const;
    QString columnText(int col) const;
    QString columnName(int col) const;
    QVariant columnValue(int col) const; // natural SQLite type

private:
    void release();

    Connection *m_connection = nullptr;
    sqlite3_stmt *m_stmt = nullptr;
    bool m_cached = false;
};

// One SQLite connection with its statement cache.
class Connection
{
public:
    enum class Mode { ReadWrite, ReadOnly, Create };
    Connection(const QString &path, Mode mode);
    ~Connection();
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    sqlite3 *handle() const { return m_db; }
    const QString &path() const { return m_path; }

    // Prepared once and kept; the returned statement is reset when released.
    Statement cached(const QString &sql);
    // Prepared for one use.
    Statement prepare(const QString &sql);

    void exec(const QString &sql); // one or more statements, no results
    qint64 scalarInt(const QString &sql);
    qint64 changes() const;
    qint64 lastInsertRowId() const;
    bool inTransaction() const;

    // Throws the engine error that matches the connection's last SQLite error.
    [[noreturn]] void fail(int rc) const;
    void setConstraintNamer(ConstraintNamer namer);

private:
    friend class Statement;
    void giveBack(sqlite3_stmt *stmt);

    sqlite3 *m_db = nullptr;
    QString m_path;
    QHash<QString, sqlite3_stmt *> m_cache;
    ConstraintNamer m_namer;
};

// SQL text helpers: identifiers in double quotes, text literals in single quotes (quotes doubled).
QString quoteName(const QString &name);
QString quoteText(const QString &text);

// RAII transaction on a connection: a savepoint rolled back unless commit() is called.
class Transaction
{
public:
    explicit Transaction(Connection &connection);
    ~Transaction();
    void commit();

private:
    Connection &m_connection;
    QString m_name;
    bool m_done = false;
};

} // namespace db
