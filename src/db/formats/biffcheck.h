#pragma once

#include <QString>

namespace db::formats {

// Whether an xls file's records can be trusted: every text they hold (cell labels, sheet and format
// names) lies inside its record, as the length before it says, and every sheet's extent and cell lie
// where a sheet can have them (65,536 rows, 256 columns). freexl takes lengths on trust, reading past a record when one
// lies, and makes room for the whole extent a sheet claims, so a file is checked before freexl sees
// it. A workbook stream that cannot be found fails too.
bool biffRecordsFit(const QString &file);

} // namespace db::formats
