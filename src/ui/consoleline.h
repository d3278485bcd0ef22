#pragma once

#include <QString>

namespace ui {

// Writes one line to standard output at once (UTF-8, flushed), so a scripted run's trace reads in
// order with whatever else the program prints. Line breaks inside the text are shown as "\n".
void printLine(const QString &text);

} // namespace ui
