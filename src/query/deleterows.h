#pragma once

#include <QtGlobal>

namespace db {
class Recordset;
}

namespace query {

// Deletes every row of the record set from its first to the end in one transaction, all or none;
// returns how many went. Throws db::EngineError.
qint64 deleteEveryRow(db::Recordset &rows);

} // namespace query
