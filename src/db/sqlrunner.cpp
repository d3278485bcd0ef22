#include "sqlrunner.h"

#include "engineerror.h"
#include "catalogue.h"
#include "sqlentry.h"

namespace db {

qint64 executeSql(const FileRef &file, const QString &sql)
{
    if (!file)
        raise(Err::ObjectInvalid);
    Catalogue &catalogue = file.catalogue();
    const SqlPlan plan = planSql(sql, catalogue);
    if (plan.kind == SqlKind::Select) {
        // A SELECT is never executed, but one that is no valid statement reports that first.
        try {
            prepareUserSql(file.connection(), plan.sqlite);
        } catch (const EngineError &e) {
            if (e.number() == Err::SyntaxInExpression)
                throw;
        }
        raise(Err::CannotExecuteSelect);
    }
    file.requireWritable();
    // The catalogue's own tables and SQLite's change only through the catalogue.
    if (const TableSchema *t = catalogue.table(plan.target);
        (t && t->isSystem()) || isCatalogueTableName(plan.target) ||
        plan.target.startsWith(QLatin1String("sqlite_"), Qt::CaseInsensitive))
        raise(Err::ReadOnly);
    switch (plan.kind) {
    case SqlKind::CreateTable:
        catalogue.createTable(plan.createTable);
        return 0;
    case SqlKind::DropTable: {
        const TableSchema *t = catalogue.table(plan.dropTable);
        if (!t || t->isSystem())
            raise(Err::TableDoesNotExist, plan.dropTable);
        catalogue.dropTable(t->name);
        return 0;
    }
    default: {
        Connection &c = file.connection();
        Statement s = prepareUserSql(c, plan.sqlite);
        s.exec();
        return c.changes();
    }
    }
}

} // namespace db
