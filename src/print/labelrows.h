#pragma once

#include <database.h>
#include <recordset.h>

#include <QString>
#include <QStringList>
#include <QVariant>

namespace print {

// The rows of the label source, read once from the first to the last: a million-row table is never
// held in memory.
class LabelRows
{
public:
    // Opens the master database and the source; db::EngineError when either cannot be opened.
    LabelRows(const QString &masterPath, const QString &source);

    // How many rows the source gives, counted by the database; db::EngineError as above.
    static qint64 count(const QString &masterPath, const QString &source);

    const QStringList &fieldNames() const { return m_fieldNames; }
    bool atEnd() const { return m_records.eof(); }
    QVariant value(int column) const { return m_records.value(column); }
    // The next row; db::EngineError when it cannot be read.
    void next() { m_records.moveNext(); }

private:
    db::Database m_database;
    db::Recordset m_records;
    QStringList m_fieldNames;
};

} // namespace print
