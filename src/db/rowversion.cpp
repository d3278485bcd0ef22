#include "rowversion.h"

#include "sqlite.h"

#include <sqlite3.h>

namespace db {

RowVersion RowVersion::read(Connection &connection, const QString &table, qint64 key)
{
    RowVersion version;
    Statement s = connection.cached(QStringLiteral("SELECT * FROM %1 WHERE _rowid_ = ?").arg(quoteName(table)));
    s.bindInt(1, key);
    if (!s.step())
        return version;
    version.m_exists = true;
    sqlite3_stmt *h = s.handle();
    for (int i = 0; i < s.columnCount(); ++i) {
        const int type = sqlite3_column_type(h, i);
        QByteArray value(1, char(type));
        switch (type) {
        case SQLITE_INTEGER: {
            const sqlite3_int64 n = sqlite3_column_int64(h, i);
            value.append(reinterpret_cast<const char *>(&n), sizeof n);
            break;
        }
        case SQLITE_FLOAT: {
            const double x = sqlite3_column_double(h, i);
            value.append(reinterpret_cast<const char *>(&x), sizeof x);
            break;
        }
        case SQLITE_TEXT:
        case SQLITE_BLOB: {
            const void *bytes = type == SQLITE_TEXT ? static_cast<const void *>(sqlite3_column_text(h, i))
                                                    : sqlite3_column_blob(h, i);
            value.append(static_cast<const char *>(bytes), sqlite3_column_bytes(h, i));
            break;
        }
        default:
            break;
        }
        version.m_values << value;
    }
    return version;
}

} // namespace db
