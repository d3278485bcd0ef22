#include "dupesources.h"

#include <database.h>

namespace query {

QStringList dupeFinderSources(const db::Database &database)
{
    QStringList names;
    for (const db::TableDef &table : database.tableDefs().items()) {
        if (table.attributes() == 0)
            names << table.name();
    }
    for (const db::QueryDef &query : database.queryDefs().items())
        names << query.name();
    return names;
}

} // namespace query
