/*
 * Adds one level to the shared depth, refusing with 3075 once maxNesting are open, and counts it
 * so the destructor gives it back.
 */
#include "nesting.h"

#include "engineerror.h"

namespace db::sql {

void Nesting::deepen()
{
    if (m_depth >= maxNesting)
        throw EngineError(Err::SyntaxInExpression,
                          QStringLiteral("Syntax error in query expression: expression too deeply nested "
                                         "(more than %1 levels).")
                              .arg(maxNesting));
    ++m_depth;
    ++m_levels;
}

} // namespace db::sql
