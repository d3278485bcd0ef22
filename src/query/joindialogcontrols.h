#pragma once

#include <QList>

class QListWidget;
class QPushButton;
class QRadioButton;
class QWidget;

namespace query {

// The controls of the join dialog, made and placed by buildJoinDialogControls.
struct JoinDialogControls {
    QList<QListWidget *> tables;  // List1 "Table1", List2 "Table2"
    QList<QListWidget *> fields;  // List3 "Join Field1", List4 "Join Field 2"
    QList<QRadioButton *> kinds;  // Option1(0) to Option1(2), in the order of JoinKind
    QPushButton *ok;              // Command1
    QPushButton *cancel;          // Command2
};

// Makes every control of the window, placed, with its name and caption; the window takes its size.
JoinDialogControls buildJoinDialogControls(QWidget *window);

} // namespace query
