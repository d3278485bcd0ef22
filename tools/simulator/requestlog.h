#pragma once

#include "httpmessage.h"

#include <QHash>
#include <QList>

namespace simulator
{

// What the server was asked: a count per path, and the decoded queries of the latest requests (a
// bounded number, so a server running inside the program for a long retrieval does not grow without
// end).
class RequestLog
{
public:
    static constexpr qsizetype keptQueries = 10000;

    void record(const HttpRequest &request);
    void clear();

    // Requests for `path`; every request when `path` is empty.
    int count(const QString &path = QString()) const;
    // Decoded queries of the kept requests for `path` (all paths when empty), oldest first.
    QList<QueryMap> queries(const QString &path = QString()) const;

private:
    struct Entry {
        QString path;
        QueryMap query;
    };
    QHash<QString, int> m_counts;
    int m_total = 0;
    QList<Entry> m_entries;
};

} // namespace simulator
