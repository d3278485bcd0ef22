#pragma once

#include <parameters.h>

class QWidget;

namespace ui {

// Asks through the dialogs service for each value a query needs as it runs, the parameter's name as the
// prompt; an input box left empty or cancelled cancels the query.
db::ParameterProvider askParameters(QWidget *parent);

} // namespace ui
