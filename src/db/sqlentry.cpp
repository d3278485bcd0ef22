#include "sqlentry.h"

#include "catalogue.h"
#include "engineerror.h"
#include "sql/lexer.h"

namespace db {

Statement prepareUserSql(Connection &connection, const QString &sqlite)
{
    try {
        return connection.prepare(sqlite);
    } catch (const EngineError &e) {
        // What SQLite cannot prepare and the error mapping cannot name is a fault of the text itself.
        if (e.number() != Err::ReservedError)
            throw;
        raise(Err::SyntaxInExpression, e.description());
    }
}

bool looksLikeQuery(const QString &source)
{
    const QList<sql::Token> tokens = sql::tokenize(source);
    const sql::Token &first = tokens.first();
    return first.isWord("SELECT") || first.isWord("TRANSFORM") || first.isWord("PARAMETERS") || first.isSymbol("(");
}

SqlPlan planSql(const QString &sql, const Catalogue &catalogue)
{
    SqlPlan plan;
    static_cast<sql::Translation &>(plan) = sql::translate(sql, catalogue);
    plan.sqlite = plan.sql;
    // A tail that names a select-list alias needs the select list beside the key.
    QStringList keys;
    for (const sql::KeyedSource &source : plan.keyedSources)
        keys << source.key;
    const QString key = keys.join(QStringLiteral(", "));
    plan.keyList = plan.keyedUsesAlias ? key + QStringLiteral(", ") + plan.keyedColumns : key;
    return plan;
}

} // namespace db
