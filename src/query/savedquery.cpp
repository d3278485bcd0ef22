#include "savedquery.h"

#include <database.h>
#include <engineerror.h>

namespace query {

QuerySave saveNamedQuery(const db::Database &database, const QString &name, const QString &sql)
{
    try {
        if (database.queryDefs().contains(name) || database.tableDefs().contains(name))
            return {QuerySave::Exists, {}};
        database.createQueryDef(name, sql);
        return {QuerySave::Saved, {}};
    } catch (const db::EngineError &error) {
        const bool refused = error.number() == int(db::Err::InvalidName);
        return {refused ? QuerySave::Refused : QuerySave::Failed, error.description()};
    }
}

QString wizardSaveMessage(const QuerySave &save)
{
    switch (save.outcome) {
    case QuerySave::Saved:
        return QStringLiteral("Query created successfully!");
    case QuerySave::Exists:
        return QStringLiteral("Query already exists please delete old query first!");
    case QuerySave::Refused:
    case QuerySave::Failed:
        break;
    }
    return save.engineMessage;
}

} // namespace query
