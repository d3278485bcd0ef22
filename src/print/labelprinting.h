#pragma once

#include "labelrun.h"

class QWidget;

namespace print {

// Prints every row of the run's label source as labels, sheet after sheet, after the checks in this
// order: a usable stock, a source with rows, the margins' notices, whether the labels fit the page
// (asked), then the print dialog. True when the pages were printed; every refusal is told to the user.
bool printLabels(QWidget *parent, const LabelRun &run);

// What the user is told when there is nothing to print.
QString noRowsMessage();

} // namespace print
