#pragma once

#include <QString>
#include <QVariant>

#include <sqlite3.h>

// A plain SQLite connection beside the engine: how another tool sees and writes the same file.
class RawSqlite
{
public:
    explicit RawSqlite(const QString &path)
    {
        sqlite3_open_v2(path.toUtf8().constData(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        sqlite3_busy_timeout(m_db, 2000);
    }
    ~RawSqlite() { sqlite3_close_v2(m_db); }
    RawSqlite(const RawSqlite &) = delete;
    RawSqlite &operator=(const RawSqlite &) = delete;

    // The statement's result code; the extended code and message of a failure are kept.
    int exec(const QString &sql)
    {
        char *message = nullptr;
        const int rc = sqlite3_exec(m_db, sql.toUtf8().constData(), nullptr, nullptr, &message);
        m_message = message ? QString::fromUtf8(message) : QString();
        sqlite3_free(message);
        m_extended = rc == SQLITE_OK ? SQLITE_OK : sqlite3_extended_errcode(m_db);
        return rc;
    }
    // The first column of the first row, or an invalid QVariant.
    QVariant scalar(const QString &sql)
    {
        sqlite3_stmt *stmt = nullptr;
        QVariant result;
        if (sqlite3_prepare_v2(m_db, sql.toUtf8().constData(), -1, &stmt, nullptr) == SQLITE_OK &&
            sqlite3_step(stmt) == SQLITE_ROW) {
            switch (sqlite3_column_type(stmt, 0)) {
            case SQLITE_INTEGER:
                result = qint64(sqlite3_column_int64(stmt, 0));
                break;
            case SQLITE_NULL:
                result = QVariant();
                break;
            default:
                result = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0)));
            }
        }
        sqlite3_finalize(stmt);
        return result;
    }
    int extendedCode() const { return m_extended; }
    const QString &message() const { return m_message; }

private:
    sqlite3 *m_db = nullptr;
    int m_extended = SQLITE_OK;
    QString m_message;
};
