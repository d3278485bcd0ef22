/*
 * Appends one census page's row to its open table record set, checking every column before the
 * edit starts so that a missing column fails without leaving a half-made record.
 */
#include "censuswriter.h"

#include "engineerror.h"
#include "recordset.h"

namespace geocode
{

namespace
{

const QString TractColumn = QStringLiteral("Tract / BNA Code");

void requireColumn(const db::Recordset &table, const QString &tableName, const QString &column)
{
    if (table.fieldIndex(column) < 0)
        throw db::EngineError(
            db::Err::ItemNotFound,
            QStringLiteral("The census table '%1' has no column '%2'.").arg(tableName, column));
}

} // namespace

void appendCensusRow(db::Recordset &table, CensusPage page, const QList<CensusValue> &values,
                     const QString &tract)
{
    const QString &tableName = censusPageLayout(page).table;
    for (const CensusValue &value : values)
        requireColumn(table, tableName, value.column);
    requireColumn(table, tableName, TractColumn);

    table.addNew();
    try {
        for (const CensusValue &value : values)
            table.setValue(value.column, value.value);
        table.setValue(TractColumn, tract);
        table.update();
    } catch (const db::EngineError &) {
        // Leave the record set ready for the next page rather than mid-edit.
        try {
            // A failure of the cancel itself is swallowed so that the rethrow below passes on the
            // engine's first error, not the cancel's.
            table.cancelUpdate();
        } catch (const db::EngineError &) {
        }
        throw;
    }
}

} // namespace geocode
