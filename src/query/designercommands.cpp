#include "designercommands.h"

#include <database.h>
#include <engineerror.h>
#include <sql/lexer.h>

namespace query {

namespace {

const QStringList ProtectedNames = {
    QStringLiteral("prefixlist"),   QStringLiteral("phonebook"),       QStringLiteral("Housing Data"),
    QStringLiteral("Income Data"),  QStringLiteral("Population Data"), QStringLiteral("Summary Data"),
    QStringLiteral("USA"),          QStringLiteral("Codes"),           QString(),
};

} // namespace

bool isProtectedName(const QString &name)
{
    return ProtectedNames.contains(name, Qt::CaseSensitive);
}

QStringList designerTableNames(const db::Database &database)
{
    QStringList names;
    for (const db::QueryDef &query : database.queryDefs().items())
        names << query.name();
    for (const db::TableDef &table : database.tableDefs().items()) {
        if (table.attributes() == 0)
            names << table.name();
    }
    return names;
}

std::optional<QString> intoStatement(const QString &sql, const QString &table)
{
    QList<db::sql::Token> tokens;
    try {
        tokens = db::sql::tokenize(sql);
    } catch (const db::EngineError &) {
        return std::nullopt;
    }
    int depth = 0;
    for (const db::sql::Token &token : tokens) {
        if (token.isSymbol("("))
            ++depth;
        else if (token.isSymbol(")"))
            --depth;
        else if (depth == 0 && token.isWord("FROM"))
            return sql.left(token.position) + QStringLiteral(" INTO [") + table + QLatin1Char(']') +
                   sql.mid(token.position);
    }
    return std::nullopt;
}

QString recordsFoundCaption(qint64 count)
{
    return QString::number(count) + QStringLiteral(" Records found");
}

} // namespace query
