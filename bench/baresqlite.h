#pragma once

#include "checksum.h"

#include <QString>
#include <QStringList>

struct sqlite3;
struct sqlite3_stmt;

// SQLite used directly, as the references use it: no engine in between.
namespace bench {

// SQL names in double quotes (no name here holds one), joined by ", ".
QString quotedNames(const QStringList &names);

// A database file opened with the journal settings the engine uses (WAL, synchronous=NORMAL).
class BareDatabase
{
public:
    explicit BareDatabase(const QString &path);
    ~BareDatabase();
    BareDatabase(const BareDatabase &) = delete;
    BareDatabase &operator=(const BareDatabase &) = delete;

    bool isOpen() const { return m_db != nullptr; }
    sqlite3 *handle() const { return m_db; }

    // Runs one or more statements; false, with SQLite's message on standard error, when one fails.
    bool exec(const QString &sql) const;

private:
    sqlite3 *m_db = nullptr;
};

// One prepared statement; a failure is told on standard error and leaves failed() set.
class BareStatement
{
public:
    BareStatement(const BareDatabase &database, const QString &sql);
    ~BareStatement();
    BareStatement(const BareStatement &) = delete;
    BareStatement &operator=(const BareStatement &) = delete;

    void bindText(int index, const QString &text); // 1-based, copied
    void bindInt(int index, qint64 value);
    bool next();    // true while a row is there
    void execute(); // steps to the end, then resets for the next binding
    void reset();

    QString text(int column) const;
    qint64 integer(int column) const;
    sqlite3_stmt *handle() const { return m_stmt; }
    bool failed() const { return m_failed; }

private:
    void fail(const char *step);

    sqlite3 *m_db = nullptr;
    sqlite3_stmt *m_stmt = nullptr;
    bool m_failed = false;
};

// The rows a SELECT gives, each value with its storage class, summed in sorted order so that the same
// rows in any order give the same checksum.
struct RowSet {
    qint64 rows = 0;
    Checksum checksum;
    bool failed = false; // the SELECT could not run
};
RowSet sortedRows(const BareDatabase &database, const QString &select);

} // namespace bench
