#include "sqlrunner.h"

#include "engineerror.h"
#include "sqlentry.h"

namespace db {

qint64 executeSql(const FileRef &file, const QString &sql)
{
    if (!file)
        raise(Err::ObjectInvalid);
    Catalogue &catalogue = file.catalogue();
    const SqlPlan plan = planSql(sql, catalogue);
    if (plan.kind == SqlKind::Select)
        raise(Err::CannotExecuteSelect);
    file.requireWritable();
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
        Statement s = c.prepare(plan.sqlite);
        s.exec();
        return c.changes();
    }
    }
}

} // namespace db
