#include "spoolreader.h"

namespace retrieval {

SpoolReader::SpoolReader(const QString &path, qint64 maxBytes)
    : m_open(m_reader.open(path, maxBytes))
{
}

std::optional<QString> SpoolReader::next()
{
    if (!m_open)
        return std::nullopt;
    return m_reader.next();
}

} // namespace retrieval
