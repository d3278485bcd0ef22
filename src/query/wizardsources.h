#pragma once

#include <QStringList>

namespace db {
class Database;
}

namespace query {

// The source list of the query and export wizards: every plain table (attributes 0) in catalogue order,
// then every saved query.
QStringList wizardSourceNames(const db::Database &database);

} // namespace query
