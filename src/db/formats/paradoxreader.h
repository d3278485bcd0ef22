#pragma once

#include "format.h"

#include <QString>

#include <memory>

namespace db::formats {

// Whether the file begins as a Paradox table (keyed or not, version 3.0 to 7) does: what listing a folder
// needs, from the first bytes alone. A file passing this may still be damaged further on.
bool looksLikeParadoxTable(const QString &path);

// The rows of the table at path (a ".db" file), its memos and blobs taken from the .mb file beside it.
// Reads and checks the header only; each data block is read as the rows reach it, following the blocks'
// chain. A file that is no such table, or whose header, blocks or memo pointers do not fit the file,
// raises 3274 naming the file; an encrypted table 3031.
std::unique_ptr<Reader> readParadoxTable(const QString &path);

} // namespace db::formats
