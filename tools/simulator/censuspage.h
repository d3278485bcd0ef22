#pragma once

#include "censusfigures.h"
#include "geocodefaults.h"
#include "misbehaviour.h"

#include <QByteArray>
#include <QList>

namespace simulator
{

// A census page's figure cell opens with this; its value runs to the next "</td>". Label and heading
// cells never use it.
inline constexpr char figureCellOpening[] = "<td align=right>";

// The request values that name a tract, as received.
struct TractRequest {
    QString msa, state, county, tract;
};

// A census page: a table with one row per figure, a label cell then a figure cell, so figure n is the
// page's n-th figure cell. `fault` (a reserved tract code) breaks the content; of the server's page
// faults, HugePage and Garbage apply.
QByteArray renderCensusPage(CensusPage page, const TractRequest &request, const QList<CensusFigure> &figures,
                            CensusFault fault, PageFault serverFault);

} // namespace simulator
