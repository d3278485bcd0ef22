#pragma once

#include "ast.h"

namespace db::sql {

// Parses one statement of the program's SQL dialect into its tree. Syntax faults raise the classic
// engine's errors: 3075 in an expression (with the text from the fault on), 3131 in FROM, 3129 for a text
// that is no statement, 3141 for a SELECT whose punctuation is off.
Statement parse(const QString &sql);

} // namespace db::sql
