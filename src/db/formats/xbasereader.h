#pragma once

#include "format.h"

namespace db::formats {

// Opens a dBASE or FoxPro table (any version byte, memos from the .dbt or .fpt beside it). Only the
// header is read here; records are decoded one by one as they are asked for, deleted ones skipped.
// 3274 naming the file for a header that is not an xBase header or does not fit the file.
std::unique_ptr<Reader> readXBaseTable(const QString &path);

} // namespace db::formats
