#pragma once

#include <QList>

class QComboBox;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QWidget;

namespace query {

// The controls of the calculated field dialog, made and placed by buildCalculatedFieldControls.
struct CalculatedFieldControls {
    QPlainTextEdit *expression;  // Text1
    QList<QPushButton *> keys;   // Command2(index), in the order of keypadKeys()
    QListWidget *tables;         // List1
    QListWidget *fields;         // List2
    QComboBox *values;           // Combo1
    QPushButton *getValues;      // Command4
    QList<QRadioButton *> sorts; // Option1(0) to Option1(2), in the order of SortType
    QLineEdit *fieldName;        // Text2
    QPushButton *ok;             // Command1
    QPushButton *cancel;         // Command3
};

// Makes every control of the window, placed, with its name and caption; the window takes its size.
CalculatedFieldControls buildCalculatedFieldControls(QWidget *window);

} // namespace query
