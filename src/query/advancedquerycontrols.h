#pragma once

#include <QList>

class QLabel;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QWidget;

namespace ui {
class CheckList;
class DataGrid;
class DataSource;
class URLLink;
}

namespace query {

// The controls of the advanced query designer, made and placed by buildAdvancedQueryControls.
struct AdvancedQueryControls {
    ui::DataSource *data;      // Data1
    ui::DataGrid *grid;        // DBGrid1
    ui::CheckList *tables;     // List3, "Tables/Query"
    ui::CheckList *fields;     // List1, "Fields"
    ui::CheckList *relations;  // List2, "Relations"
    ui::CheckList *custom;     // List4, "Custom / Calculated Fields"
    QListWidget *sorts;        // List7, hidden: one sort entry per custom entry
    QPlainTextEdit *sql;       // Text2, shown in SQL View
    QRadioButton *designView;  // Option1(0)
    QRadioButton *sqlView;     // Option1(1)
    QPushButton *close;        // Command1
    QPushButton *refresh;      // Command2
    QPushButton *saveQuery;    // Command3
    QPushButton *buildField;   // Command4
    QPushButton *addJoin;      // Command5
    QPushButton *buildTable;   // Command6
    QPushButton *exportFile;   // Command7
    QPushButton *clear;        // Command8
    QPushButton *toTop;        // Command9, "T"
    QPushButton *deleteRows;   // Command10
    QPushButton *append;       // Command11
    QPushButton *up;           // Command28, "^"
    QPushButton *down;         // Command29, "v"
    ui::URLLink *link;         // URLLink1

    // The four lists with check marks, in the order the user meets them.
    QList<ui::CheckList *> checkLists() const { return {tables, fields, relations, custom}; }
};

// Makes every control of the window, placed and tagged for anchoring, with its name, caption and tool tip;
// the window takes its size.
AdvancedQueryControls buildAdvancedQueryControls(QWidget *window);

} // namespace query
