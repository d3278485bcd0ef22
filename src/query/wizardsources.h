#pragma once

#include <QStringList>

class QListWidget;
class QWidget;

namespace db {
class Database;
}

namespace query {

// The source list of the query and export wizards: every plain table (attributes 0) in catalogue order,
// then every saved query.
QStringList wizardSourceNames(const db::Database &database);

// A wizard's load: opens the master file, which the wizard keeps open while it lives, and fills the
// source list. A file that cannot be opened shows the engine's message over the window and leaves the
// list empty (the database returned is then not open).
db::Database openWizardSources(const QString &masterPath, QListWidget *sources, QWidget *window);

} // namespace query
