/*
 * Wraps the SQLite C API for the benchmark references. BareDatabase opens a file with a busy
 * timeout and the WAL journal, and BareStatement prepares one statement against that database's
 * raw handle, so the BareDatabase must outlive every BareStatement made from it. A statement does
 * not throw on failure: it prints at most one message to standard error and sets a flag that
 * callers read with failed() after their loop. sortedRows turns a SELECT into a count and a
 * Checksum that do not depend on row order.
 */
#include "baresqlite.h"

#include <QByteArrayList>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>

namespace bench {

QString quotedNames(const QStringList &names)
{
    QStringList quoted;
    for (const QString &name : names)
        quoted << QLatin1Char('"') + name + QLatin1Char('"');
    return quoted.join(QStringLiteral(", "));
}

BareDatabase::BareDatabase(const QString &path)
{
    // sqlite3_open can hand back a handle even when it fails, so the handle is closed and nulled,
    // which leaves isOpen() false.
    if (sqlite3_open(path.toUtf8().constData(), &m_db) != SQLITE_OK) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(path), m_db ? sqlite3_errmsg(m_db) : "cannot open");
        sqlite3_close(m_db);
        m_db = nullptr;
        return;
    }
    sqlite3_busy_timeout(m_db, 5000);
    exec(QStringLiteral("PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL"));
}

BareDatabase::~BareDatabase()
{
    sqlite3_close(m_db);
}

bool BareDatabase::exec(const QString &sql) const
{
    char *message = nullptr;
    // On failure SQLite allocates the message, so it must be released with sqlite3_free.
    if (sqlite3_exec(m_db, sql.toUtf8().constData(), nullptr, nullptr, &message) == SQLITE_OK)
        return true;
    std::fprintf(stderr, "bare SQLite: %s in %s\n", message ? message : "error", qPrintable(sql));
    sqlite3_free(message);
    return false;
}

BareStatement::BareStatement(const BareDatabase &database, const QString &sql)
    : m_db(database.handle())
{
    // When preparing fails, m_stmt stays null, so next() returns false at once and finalizing it
    // does nothing.
    if (sqlite3_prepare_v2(m_db, sql.toUtf8().constData(), -1, &m_stmt, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "bare SQLite: %s in %s\n", sqlite3_errmsg(m_db), qPrintable(sql));
        m_failed = true;
    }
}

BareStatement::~BareStatement()
{
    sqlite3_finalize(m_stmt);
}

void BareStatement::fail(const char *step)
{
    if (!m_failed)
        std::fprintf(stderr, "bare SQLite %s: %s\n", step, sqlite3_errmsg(m_db));
    m_failed = true;
}

void BareStatement::bindText(int index, const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    if (sqlite3_bind_text(m_stmt, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT) != SQLITE_OK)
        fail("bind");
}

void BareStatement::bindInt(int index, qint64 value)
{
    if (sqlite3_bind_int64(m_stmt, index, value) != SQLITE_OK)
        fail("bind");
}

bool BareStatement::next()
{
    if (!m_stmt)
        return false;
    const int result = sqlite3_step(m_stmt);
    if (result == SQLITE_ROW)
        return true;
    // SQLITE_DONE is a normal end; any other result marks the statement failed.
    if (result != SQLITE_DONE)
        fail("step");
    return false;
}

void BareStatement::execute()
{
    // Steps until done or error; sqlite3_reset keeps the bindings, so the caller can rebind only
    // what changes.
    while (next()) {
    }
    reset();
}

void BareStatement::reset()
{
    sqlite3_reset(m_stmt);
}

QString BareStatement::text(int column) const
{
    const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, column));
    // The byte count is read after sqlite3_column_text so that it measures the UTF-8 form.
    return QString::fromUtf8(text, sqlite3_column_bytes(m_stmt, column));
}

qint64 BareStatement::integer(int column) const
{
    return sqlite3_column_int64(m_stmt, column);
}

RowSet sortedRows(const BareDatabase &database, const QString &select)
{
    BareStatement statement(database, select);
    sqlite3_stmt *stmt = statement.handle();
    QByteArrayList rows;
    while (statement.next()) {
        QByteArray row;
        for (int c = 0; c < sqlite3_column_count(stmt); ++c) {
            const int type = sqlite3_column_type(stmt, c);
            // The storage class digit comes first, so integer 1 gives "11:1" and text '1' gives
            // "31:1".
            row += char('0' + type);
            if (type == SQLITE_NULL)
                continue;
            // Numbers by their text too: one storage class byte tells 1 from '1'.
            const auto *bytes = static_cast<const char *>(type == SQLITE_BLOB ? sqlite3_column_blob(stmt, c)
                                                                           : sqlite3_column_text(stmt, c));
            const int size = sqlite3_column_bytes(stmt, c);
            // The length prefix stops neighbouring values from running into each other.
            row += QByteArray::number(size) + ':';
            row.append(bytes, size);
        }
        rows << row;
    }
    RowSet set;
    set.failed = statement.failed();
    // Sorting the encoded rows makes the checksum ignore the order in which the SELECT returned
    // them.
    std::sort(rows.begin(), rows.end());
    for (const QByteArray &row : rows) {
        // Each row's length goes in before its bytes, which keeps row boundaries apart.
        set.checksum.addInt(row.size());
        set.checksum.addBytes(row.constData(), std::size_t(row.size()));
    }
    set.rows = rows.size();
    return set;
}

} // namespace bench
