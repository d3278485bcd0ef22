#pragma once

#include <QList>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;
class QTimer;
class QWidget;

namespace transfer {

// The controls of the text import wizard, made and placed by buildTextImportControls.
struct TextImportControls {
    QList<QWidget *> pages;          // picWizard(0) to picWizard(3)
    QWidget *headerBand;             // picHeader
    QLabel *header;                  // lblHeader
    QLabel *explanation;             // lblStep
    QLineEdit *source;               // txtFrom
    QPushButton *browse;             // cmdFrom
    QList<QRadioButton *> delimiters; // optDelimiter(0) to (4): Tab, Semicolon, Comma, Space, Other
    QLineEdit *other;                // txtOther
    QCheckBox *firstRow;             // chkFirstRow
    QComboBox *qualifier;            // cboQualifier
    QLineEdit *fieldName;            // txtField
    QComboBox *fieldType;            // cboType
    QTableWidget *preview;           // flxPreview
    QLineEdit *tableName;            // txtName
    QCheckBox *fix;                  // chkFix
    QLabel *percent;                 // lblPercent
    QPushButton *cancel;             // cmdCancel
    QPushButton *previous;           // cmdPrevious
    QPushButton *next;               // cmdNext
    QPushButton *finish;             // cmdFinish
    QTimer *unload;                  // tmrUnload
};

// Makes every control of the window, placed, with its name and caption, dressed as a wizard; the window
// takes its size.
TextImportControls buildTextImportControls(QWidget *window);

} // namespace transfer
