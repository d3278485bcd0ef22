#pragma once

#include <QString>

namespace db {

// Refuses what cannot be an engine database before anything reads it: no path or a folder (3044), a
// missing file (3024), and a FIFO, device or socket, which a read would wait on forever, or an empty file
// (3049). Creating a database goes through its own path and never comes here.
void requireDatabaseFile(const QString &path);

// Deletes a database file together with the journal files SQLite may have left beside it; missing ones
// are no error. The caller makes sure no connection holds the file.
void removeDatabaseFiles(const QString &path);

} // namespace db
