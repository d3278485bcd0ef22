#pragma once

#include "biffrecords.h"

namespace db::formats::biff {

class SharedStrings;

// The cell formats every file carries (indexes of its XF records): 0 to 14 are the styles a reader
// expects, 15 the plain cell, then dates without and with a time of day.
enum CellFormat : int { PlainCell = 15, DateCell = 16, DateTimeCell = 17 };

// The records before the cells: for BIFF3/4 the worksheet's own head; for BIFF5/8 the workbook's
// globals (with the shared strings for BIFF8) followed by the sheet's head. sheetName names the sheet
// in a workbook; rows counts the name row.
QByteArray fileHead(Version version, const QString &sheetName, qint64 rows, int columns,
                    const SharedStrings *strings);

// The records after the cells.
QByteArray fileTail(Version version);

} // namespace db::formats::biff
