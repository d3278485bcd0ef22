#pragma once

#include <array>

class QFrame;
class QLabel;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QWidget;

namespace ui {
class CheckList;
}

namespace query {

// The controls of the find unmatched wizard, made and placed by buildFindUnmatchedControls.
struct FindUnmatchedControls {
    QFrame *header;        // picHeader: lblHeader, lblStep and a picture
    QLabel *headerLine;    // lblHeader
    QLabel *explanation;   // lblStep
    // picWizard(0) the welcome panel, (1) the second source, (2) the pairing, (3) the result fields
    std::array<QFrame *, 4> panels;
    QListWidget *firstSources;  // List1
    QListWidget *secondSources; // List2
    QListWidget *firstFields;   // List3
    QListWidget *secondFields;  // List4
    QPushButton *pair;          // Command4, "<==>"
    QLabel *pairing;            // Label1
    ui::CheckList *resultFields; // List5
    QPlainTextEdit *sql;        // Text1, hidden until the query is saved
    QPushButton *cancel;        // Command3
    QPushButton *previous;      // Command2
    QPushButton *next;          // Command1
};

// Makes every control of the window with its name and caption, dressed as a wizard; the window takes
// its size.
FindUnmatchedControls buildFindUnmatchedControls(QWidget *window);

} // namespace query
