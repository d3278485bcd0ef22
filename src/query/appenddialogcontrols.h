#pragma once

class QComboBox;
class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;
class QWidget;

namespace query {

// The controls of the append dialog, made and placed by buildAppendDialogControls.
struct AppendDialogControls {
    QLabel *destinationLabel;    // Label1
    QComboBox *destination;      // Combo1
    QListWidget *sources;        // List1
    QListWidget *destinations;   // List2
    QListWidget *pairs;          // List3
    QPushButton *pairOne;        // Command6 ">"
    QPushButton *pairByName;     // Command1 ">>"
    QPushButton *unpairOne;      // Command3 "<"
    QPushButton *unpairAll;      // Command2 "<<"
    QPushButton *ok;             // Command4
    QPushButton *cancel;         // Command5
    QProgressBar *progress;      // ProgressBar1
};

extern const char *const DestinationPrompt;

// Makes every control of the window, placed, with its name and caption; the window takes its size.
AppendDialogControls buildAppendDialogControls(QWidget *window);

} // namespace query
