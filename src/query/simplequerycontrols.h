#pragma once

#include <QList>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QWidget;

namespace ui {
class DataGrid;
class DataSource;
}

namespace query {

// The controls of the simple query window, made and placed by buildSimpleQueryControls.
struct SimpleQueryControls {
    QPlainTextEdit *customQuery;  // Text1
    QPushButton *executeQuery;    // Command7
    QPushButton *testCustomQuery; // Command2
    QComboBox *county;            // Combo1
    QComboBox *zip;               // Combo2
    QComboBox *city;              // Combo3
    QComboBox *state;             // Combo4
    QLineEdit *tableName;         // Text2
    QList<QCheckBox *> boxes;     // Check1 to Check7
    QPushButton *clearDatabase;   // Command5
    QPushButton *testQuery;       // Command4
    QPushButton *buildTable;      // Command1
    QPushButton *exportTable;     // Command3
    QPushButton *close;           // Command6
    ui::DataSource *data;         // Data1
    ui::DataGrid *grid;           // DBGrid1

    // The four pickers in the order of their prompts.
    QList<QComboBox *> pickers() const { return {county, zip, city, state}; }
};

// The picker prompts, Combo1 to Combo4.
extern const char *const PickerPrompts[4];

// Makes every control of the window, placed, with its name and caption; the window takes its size.
SimpleQueryControls buildSimpleQueryControls(QWidget *window);

} // namespace query
