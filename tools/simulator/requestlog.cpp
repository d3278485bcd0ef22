/*
 * Counts requests per path and in total, and keeps the path and decoded query of the latest
 * keptQueries requests in arrival order.
 */
#include "requestlog.h"

namespace simulator
{

void RequestLog::record(const HttpRequest &request)
{
    ++m_counts[request.path];
    ++m_total;
    // The oldest entry is dropped before appending, so at most keptQueries are kept. The counts
    // are never trimmed, so count() can exceed queries().size().
    if (m_entries.size() >= keptQueries) m_entries.removeFirst();
    m_entries.append({request.path, request.query});
}

void RequestLog::clear()
{
    m_counts.clear();
    m_total = 0;
    m_entries.clear();
}

int RequestLog::count(const QString &path) const
{
    // An empty path gives the total. A path never recorded gives 0, the default of value().
    return path.isEmpty() ? m_total : m_counts.value(path);
}

QList<QueryMap> RequestLog::queries(const QString &path) const
{
    QList<QueryMap> result;
    for (const Entry &entry : m_entries)
        if (path.isEmpty() || entry.path == path) result.append(entry.query);
    return result;
}

} // namespace simulator
