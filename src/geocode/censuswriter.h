#pragma once

#include "censuspage.h"

namespace db
{
class Recordset;
}

namespace geocode
{

// Adds one row to an open census table record set (a dynaset over the page's table): the mapped values and
// `Tract / BNA Code` = tract. The row is added whole or not at all; failures are db::EngineError for the
// run to show: a table lacking one of the columns gives 3265 naming the table and the column (checked
// before anything is written), and a value or row the engine refuses is dropped with the engine's error.
void appendCensusRow(db::Recordset &table, CensusPage page, const QList<CensusValue> &values,
                     const QString &tract);

} // namespace geocode
