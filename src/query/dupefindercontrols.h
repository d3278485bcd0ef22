#pragma once

class QLabel;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QWidget;

namespace query {

// The controls of the dupe finder, made and placed by buildDupeFinderControls.
struct DupeFinderControls {
    QWidget *headerBand;       // picHeader
    QLabel *header;            // lblHeader
    QLabel *explanation;       // lblStep
    QWidget *welcomePanel;     // picWizard(0)
    QListWidget *sources;      // List1
    QWidget *duplicatePanel;   // picWizard(1)
    QListWidget *available;    // List2, "Available Fields"
    QListWidget *duplicates;   // List3, "Duplicate Value Fields"
    QPushButton *addDuplicate;    // Command5, ">"
    QPushButton *removeDuplicate; // Command6, "<"
    QWidget *additionalPanel;  // picWizard(2)
    QListWidget *offered;      // List4, "Additional Fields"
    QListWidget *chosen;       // List5, "Additional Query Fields"
    QPushButton *addChosen;    // Command7, ">"
    QPushButton *removeChosen; // Command4, "<"
    QPushButton *addAll;       // Command9, ">>"
    QPushButton *removeAll;    // Command8, "<<"
    QPlainTextEdit *sql;       // Text1, hidden: the finished SQL text
    QPushButton *cancel;       // Command3
    QPushButton *previous;     // Command2
    QPushButton *next;         // Command1
};

// Makes every control of the window, placed, with its name, caption and tool tip, and dresses it as a
// wizard; the window takes its size.
DupeFinderControls buildDupeFinderControls(QWidget *window);

} // namespace query
