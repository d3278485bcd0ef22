#pragma once

#include <QString>

namespace db {
class Database;
}

namespace query {

// How storing a named query went.
struct QuerySave {
    enum Outcome {
        Saved,
        Exists,  // a table or saved query holds the name, in any letter case; nothing written
        Refused, // the engine refused the name (too long, a "]"); nothing written
        Failed,  // the file could not be written; nothing written
    };
    Outcome outcome;
    QString engineMessage; // the engine's description, for Refused and Failed
};

// Stores sql under name in the database unless the name is taken. Never throws.
QuerySave saveNamedQuery(const db::Database &database, const QString &name, const QString &sql);

// The wizards' answer to a save: their fixed texts for Saved and Exists, the engine's for the rest.
QString wizardSaveMessage(const QuerySave &save);

} // namespace query
