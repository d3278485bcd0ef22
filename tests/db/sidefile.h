#pragma once

#include <QString>
#include <QVariant>

#include <sqlite3.h>

// A second, plain SQLite connection on a database file: what any other program sees of it and how it
// changes rows behind the engine's back.
class SideFile
{
public:
    explicit SideFile(const QString &path)
    {
        sqlite3_open_v2(path.toUtf8().constData(), &m_db, SQLITE_OPEN_READWRITE, nullptr);
        sqlite3_busy_timeout(m_db, 2000);
    }
    ~SideFile() { sqlite3_close_v2(m_db); }
    SideFile(const SideFile &) = delete;
    SideFile &operator=(const SideFile &) = delete;

    bool exec(const QString &sql) { return sqlite3_exec(m_db, sql.toUtf8().constData(), nullptr, nullptr, nullptr) == SQLITE_OK; }

    // The first column of the first row in SQLite's own type; invalid without a row.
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
            case SQLITE_FLOAT:
                result = sqlite3_column_double(stmt, 0);
                break;
            case SQLITE_NULL:
                result = QVariant(QMetaType(QMetaType::QString));
                break;
            default:
                result = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0)));
            }
        }
        sqlite3_finalize(stmt);
        return result;
    }

private:
    sqlite3 *m_db = nullptr;
};
