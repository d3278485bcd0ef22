#pragma once

#include <QString>

#include <optional>

namespace db {
class Workspace;
}

namespace dbutil {

// The text shown when a path is not a database file name.
inline const QString MdbOnly = QStringLiteral(".MDB file only");

// A database file's path as the utility takes it: ".MDB" appended to a file name without a dot; nothing
// when the name ends in anything but ".mdb" (any case). Only the file name is looked at, since folders
// may hold dots.
std::optional<QString> databasePath(const QString &path);

// True when both paths name one file (links and "." or ".." resolved); an empty path names no file.
bool sameFile(const QString &a, const QString &b);

// True when the file can be opened for reading; folders, missing files and unreadable ones give false.
bool isFileThere(const QString &path);

// Removes a database file with its journal files. A file this program holds open is left alone (3045),
// and a file that stays raises 3051.
void removeDatabaseFile(db::Workspace &workspace, const QString &path);

} // namespace dbutil
