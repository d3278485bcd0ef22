#pragma once

#include "ast.h"

namespace db::sql {

// A compact, fully parenthesised rendering of a tree, for tests and diagnostics:
// (+ (col fn) (text ' ')) or (select (items ...) (from ...) ...).
QString dump(const Expr &e);
QString dump(const Select &s);
QString dump(const Statement &s);

} // namespace db::sql
