#pragma once

class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QWidget;

namespace transfer {

// The controls of the export wizard, made and placed by buildExportWizardControls.
struct ExportWizardControls {
    QWidget *headerBand;     // picHeader
    QLabel *header;          // lblHeader
    QLabel *explanation;     // lblStep
    QWidget *welcomePanel;   // picWizard(0)
    QLabel *title;           // lblTitle
    QLabel *welcome;         // Label5
    QLabel *prompt;          // lblPrompt
    QListWidget *sources;    // List1
    QLabel *status;          // Label8
    QLabel *detail;          // Label9
    QProgressBar *progress;  // ProgressBar1
    QWidget *fieldPanel;     // picWizard(1)
    QListWidget *offered;    // List2, "Source Fields"
    QListWidget *chosen;     // List3, "Export Fields"
    QPushButton *addChosen;  // Command5, ">"
    QPushButton *addAll;     // Command4, ">>"
    QPushButton *removeChosen; // Command6, "<"
    QPushButton *removeAll;  // Command7, "<<"
    QWidget *typePanel;      // picWizard(2)
    QListWidget *types;      // List4, "File Type"
    QWidget *filePanel;      // picWizard(3)
    QLineEdit *fileName;     // Text1, "Export Filename"
    QPushButton *browse;     // Command8
    QPushButton *cancel;     // Command1
    QPushButton *previous;   // Command3
    QPushButton *next;       // Command2
};

// Makes every control of the window, placed, with its name, caption and tool tip, and dresses it as a
// wizard; the window takes its size.
ExportWizardControls buildExportWizardControls(QWidget *window);

} // namespace transfer
