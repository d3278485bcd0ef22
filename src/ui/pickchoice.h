#pragma once

#include "scriptsteps.h"

class QComboBox;

namespace ui {

// Chooses an entry of a combo box as a person does: a click on its arrow opens the list, and once the
// list has been open for a double-click time (the box ignores a release sooner, taking it for the
// opening click's), a click on the entry's row. The step holds when the list has closed again; it fails
// when the list does not open or the entry is not in it by then (the list is closed again).
StepOutcome pickFromCombo(QComboBox *combo, const QString &item);

} // namespace ui
