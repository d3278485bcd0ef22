#pragma once

#include <QString>

namespace db::formats {

// Files of the classic desktop engine (Jet and ACE) name their format in the first bytes.
bool isJetFile(const QString &path);

// Copies every user table of a classic engine file, with field types, sizes and rows, and its saved
// queries with their SQL, into a new database file of this engine at target. Throws 3049 when the file
// cannot be read.
void copyJetFile(const QString &jetPath, const QString &target);

} // namespace db::formats
