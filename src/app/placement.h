#pragma once

class QWidget;

namespace app {

// Puts a window at the centre of another (the main window); at the screen's centre without one.
void centreOn(QWidget *window, const QWidget *over);

} // namespace app
