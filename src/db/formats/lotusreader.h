#pragma once

#include "format.h"

namespace db::formats {

// Lotus 1-2-3 worksheet files (WK1, WK3, WK4), read through libwps with code page 850 as the labels'
// default. A WK1 file is one sheet, listed under the file's base name; later files list their sheets
// by name. A file libwps cannot read fails with 3274 naming the file.
QStringList lotusTables(const QString &file);
std::unique_ptr<Reader> readLotusTable(const QString &file, const QString &table);

} // namespace db::formats
