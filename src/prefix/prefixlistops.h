#pragma once

#include <database.h>
#include <engineerror.h>

#include <functional>

namespace prefix {

// The query whose rows Append reads could not be opened or has no NPA and NXX columns.
class QueryRefused : public db::EngineError
{
public:
    using db::EngineError::EngineError;
};

// Called with the running count after each row.
using Progress = std::function<void(qint64 count)>;

// The changes made to one prefix list table of the master database. Each runs in one transaction of the
// engine's workspace: it changes every row or, when it fails, none (the engine's error is thrown).
// A name that is not a user table of the database is refused with 3078 before anything is read.
class PrefixListOps
{
public:
    PrefixListOps(db::Database master, QString table);

    // Adds a row for every row of the query, in its order: ac = NPA, pre = NXX, done = False. Pairs
    // already listed are added again. Returns the number added. QueryRefused when the query fails.
    qint64 append(const QString &query, const Progress &progress = {});

    // The number of rows in the table.
    qint64 count() const;

    // Deletes every row, one by one; returns the number deleted.
    qint64 clear(const Progress &progress = {});

    // Makes every row ready for retrieval again: XX and page empty, done False. A row or field that
    // cannot take its value is skipped; the other columns keep their values.
    void reset();

private:
    db::Recordset openTable(db::RecordsetType type) const;

    db::Database m_master;
    QString m_table;
};

} // namespace prefix
