/*
 * Opens the master database and a forward-only recordset over the label source, and keeps the
 * source's column names in column order. count opens a database of its own only to count the
 * source's rows.
 */
#include "labelrows.h"

#include <engine.h>

namespace print {

namespace {

db::Database openMaster(const QString &masterPath)
{
    return db::Engine::instance().defaultWorkspace().openDatabase(masterPath);
}

} // namespace

// m_database is declared before m_records, so it is opened first and the recordset is opened from
// it.
LabelRows::LabelRows(const QString &masterPath, const QString &source)
    : m_database(openMaster(masterPath)),
      m_records(m_database.openRecordset(source, db::RecordsetType::ForwardOnly))
{
    for (int i = 0; i < m_records.fieldCount(); ++i)
        m_fieldNames << m_records.column(i).name;
}

qint64 LabelRows::count(const QString &masterPath, const QString &source)
{
    return openMaster(masterPath).countRows(source);
}

} // namespace print
