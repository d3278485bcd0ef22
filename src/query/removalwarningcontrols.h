#pragma once

class QLabel;
class QPushButton;
class QWidget;

namespace query {

// The controls of the removal warning, made and placed by buildRemovalWarningControls.
struct RemovalWarningControls {
    QLabel *name;        // Label3
    QPushButton *remove; // Command1
    QPushButton *keep;   // Command2
};

// Makes every control of the window, placed, with its name and caption; the window takes its size.
RemovalWarningControls buildRemovalWarningControls(QWidget *window);

} // namespace query
