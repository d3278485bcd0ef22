#pragma once

#include <QString>
#include <QVariant>

namespace ui {

// How a stored value reads as text wherever rows are shown or printed: Null is empty, dates in the
// locale's short form, Yes/No as True/False, binaries without text.
QString cellText(const QVariant &value);

} // namespace ui
