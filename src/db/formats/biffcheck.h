#pragma once

#include <QString>

namespace db::formats {

// Whether every text an xls file's records hold (cell labels, sheet and format names) lies inside its
// record, as the length before it says. freexl takes such a length on trust and reads past the record
// when it lies, so a file is checked before freexl sees it; a workbook stream that cannot be found
// fails too.
bool biffTextsFit(const QString &file);

} // namespace db::formats
