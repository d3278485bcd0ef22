#pragma once

#include "filestate.h"

namespace db {

// Runs an action statement (INSERT, UPDATE, DELETE, CREATE TABLE, DROP TABLE) and returns the rows it
// affected. A SELECT raises 3065; a read-only handle raises 3027. The statement is all or nothing.
qint64 executeSql(const FileRef &file, const QString &sql);

} // namespace db
