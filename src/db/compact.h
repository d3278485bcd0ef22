#pragma once

#include <QString>

namespace db {

// Checks a database file and compacts it: the file is rewritten without its free pages into a new
// file beside it, which replaces it only when it was written and checked whole. The file must not be
// in use by anyone (3045). A missing file raises 3024, a file that is no database of this engine or
// fails its integrity check 3049, a failed write 3051; in each case the file is left as it was.
void compactDatabase(const QString &path);

} // namespace db
