#pragma once

#include "schema.h"

namespace db::sql {

// The field a DDL type word makes: TEXT(n), LONG, COUNTER, DATE/TIME, YES/NO and the rest. size is the
// parenthesised size, or -1. Throws 3259 for a word that names no type.
FieldSchema fieldFromTypeWord(const QString &word, int size);

} // namespace db::sql
