#pragma once

#include "fieldpairs.h"

#include <functional>

namespace db {
class Database;
}

namespace query {

// What a copy tells its window as it goes.
struct AppendProgress {
    std::function<void(qint64 rows)> started; // the source's rows, before the first is copied
    std::function<void(qint64 row)> rowDone;  // the 0-based place of each source row, once it is done
};

// Appends every row of the source (an SQL text, a table or a saved query) to the destination table, each
// pair setting its destination field to its source field's value, in one transaction. A pair whose
// destination is an auto-increment field is not set: the table numbers its own rows. A row the
// destination refuses (a value it cannot take, a rule it breaks) is skipped. The source's rows are
// fixed when it opens, so a source over the destination itself adds each of its rows once. Returns the
// rows added; raises db::EngineError when the source or the destination cannot be opened, nothing added.
qint64 appendRows(const db::Database &database, const QString &source, const QString &destination,
                  const QList<FieldPair> &pairs, const AppendProgress &progress = {});

// The tables a copy may go to: those of the user (attributes 0), in catalogue order.
QStringList destinationTables(const db::Database &database);

} // namespace query
