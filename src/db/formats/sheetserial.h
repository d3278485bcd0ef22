#pragma once

#include <QDateTime>

#include <optional>

namespace db::formats {

// A date as the spreadsheet formats count it: days since 1899-12-30 plus the fraction of the day, with
// the 1900 system's phantom 29 February (serial 60), so 1900-03-01 is 61. Nothing before 1900-01-01,
// which these serials cannot show.
std::optional<double> sheetSerial(const QDateTime &when);

} // namespace db::formats
