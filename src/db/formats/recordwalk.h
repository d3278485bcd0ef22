#pragma once

#include <QString>

namespace db::formats {

// Whether a file of little-endian records (a two-byte type, a two-byte body length, the body) runs
// whole from its start to a record of the given end type: a file cut short ends inside a record or
// before its end record. Lotus worksheets and bare BIFF sheets are laid out so.
bool recordsReachEnd(const QString &file, quint16 endType);

} // namespace db::formats
