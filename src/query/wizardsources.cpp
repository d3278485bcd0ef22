#include "wizardsources.h"

#include <database.h>
#include <dialogs.h>
#include <engine.h>
#include <engineerror.h>

#include <QListWidget>

namespace query {

QStringList wizardSourceNames(const db::Database &database)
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

db::Database openWizardSources(const QString &masterPath, QListWidget *sources, QWidget *window)
{
    db::Database database;
    try {
        database = db::Engine::instance().defaultWorkspace().openDatabase(masterPath);
        sources->addItems(wizardSourceNames(database));
    } catch (const db::EngineError &error) {
        ui::Dialogs::instance().notice(window, error.description());
    }
    return database;
}

} // namespace query
