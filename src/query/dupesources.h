#pragma once

#include <QStringList>

namespace db {
class Database;
}

namespace query {

// The sources the dupe finder offers: every plain table (attributes 0) in catalogue order, then every saved query.
QStringList dupeFinderSources(const db::Database &database);

} // namespace query
