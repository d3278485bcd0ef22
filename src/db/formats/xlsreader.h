#pragma once

#include "format.h"

namespace db::formats {

// Excel workbooks of every generation from BIFF3 on, bare worksheet streams or compound files. A BIFF3
// or BIFF4 file is one sheet, listed under the file's base name; later workbooks list their sheets by
// name. Malformed files fail with 3274 naming the file.
QStringList xlsTables(const QString &file);
std::unique_ptr<Reader> readXlsTable(const QString &file, const QString &table);

} // namespace db::formats
