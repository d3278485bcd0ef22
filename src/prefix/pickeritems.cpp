/*
 * Lists a picker's entries from one snapshot query on the master database: "*" first, then each
 * value of the source column that is neither Null nor empty.
 */
#include "pickeritems.h"

#include <database.h>

namespace prefix {

QStringList pickerItems(const db::Database &master, const PickerSource &source)
{
    QStringList items{AnyValue};
    db::Recordset rows = master.openRecordset(source.sql, db::RecordsetType::Snapshot);
    const int column = rows.fieldIndex(source.column);
    for (; !rows.eof(); rows.moveNext()) {
        const QVariant value = rows.value(column);
        if (!value.isNull() && !value.toString().isEmpty())
            items << value.toString();
    }
    return items;
}

} // namespace prefix
