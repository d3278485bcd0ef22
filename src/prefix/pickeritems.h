#pragma once

#include "prefixqueries.h"

#include <QStringList>

namespace db {
class Database;
}

namespace prefix {

// The entries of a picker list: "*", then the source column of each row in the order the engine gives
// them, without empty and Null values. Engine errors propagate as db::EngineError.
QStringList pickerItems(const db::Database &master, const PickerSource &source);

} // namespace prefix
