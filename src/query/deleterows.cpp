#include "deleterows.h"

#include <recordset.h>
#include <workspacetransaction.h>

namespace query {

qint64 deleteEveryRow(db::Recordset &rows)
{
    db::WorkspaceTransaction transaction;
    qint64 deleted = 0;
    for (rows.moveFirst(); !rows.eof(); rows.moveNext()) {
        rows.deleteCurrent();
        ++deleted;
    }
    transaction.commit();
    return deleted;
}

} // namespace query
