#pragma once

class QLabel;
class QListWidget;
class QPushButton;
class QWidget;

namespace print {

// The controls of the print window, made and placed by buildPrintWindowControls.
struct PrintWindowControls {
    QLabel *heading;         // Label1
    QListWidget *sources;    // List1: tables and saved queries
    QListWidget *fields;     // List2: the source's fields
    QListWidget *chosen;     // List3: the fields to print
    QPushButton *add;        // Command4 "+"
    QPushButton *remove;     // Command5 "-"
    QPushButton *printList;  // Command1 "Print List", then "Finish"
    QPushButton *labels;     // Command3 "Print Labels or Form letters"
    QPushButton *cancel;     // Command2
};

// Makes every control of the window in its first state (the source list shown), placed, with its name
// and caption; the window takes its size.
PrintWindowControls buildPrintWindowControls(QWidget *window);

} // namespace print
