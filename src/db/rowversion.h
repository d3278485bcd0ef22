#pragma once

#include <QByteArrayList>
#include <QString>

namespace db {

class Connection;

// The stored values of one row as read at one moment, so that an edit can tell whether another user
// changed or deleted the row since.
class RowVersion
{
public:
    static RowVersion read(Connection &connection, const QString &table, qint64 key);

    bool exists() const { return m_exists; }
    bool operator==(const RowVersion &other) const = default;

private:
    bool m_exists = false;
    QByteArrayList m_values; // each value's storage class and bytes, compared exactly
};

} // namespace db
