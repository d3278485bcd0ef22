#pragma once

#include <QList>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTextEdit;
class QWidget;

namespace ui {
class DataGrid;
class DataSource;
class TextHolder;
} // namespace ui

namespace app {

// The main window's controls. Runs and other windows reach the main window's state through these.
struct MainControls {
    ui::DataGrid *grid1;             // DBGrid1: the list table
    ui::DataSource *data1;           // Data1, hidden
    ui::DataGrid *grid2;             // DBGrid2: the prefix list table
    ui::DataSource *data2;           // Data2, its caption shows the record count
    QGroupBox *frame1;               // "Prefix List"
    QGroupBox *frame2;               // list table picker, New and Refresh
    QGroupBox *frame3;               // mirror of the status window's lines
    QComboBox *listPicker;           // Combo1
    QComboBox *prefixPicker;         // Combo2
    QPushButton *newTable;           // Command7
    QPushButton *refresh;            // Command1
    QPushButton *import;             // Command2
    QPushButton *exportList;         // Command4
    QPushButton *print;              // Command5
    QPushButton *retrieve;           // cmdGetPhonNumbers
    QPushButton *geocode;            // Command6
    QPushButton *editPrefixes;       // Command3
    QLineEdit *areaCode;             // txtAC
    QLineEdit *prefix;               // txtPRE
    QRadioButton *autoMode;          // Option1(1)
    QRadioButton *manualMode;        // Option1(0)
    QCheckBox *autoGeocode;          // Check1
    QLabel *busyMark;                // Image4
    QLabel *recordCount;             // Label3
    QLabel *runCounter;              // Label4
    QLabel *statusLine1;             // Label1
    QLabel *statusLine2;             // Label2
    QLabel *trayOwner;               // Picture1: holds the program icon
    QLabel *errorIcon;               // Image1
    QList<QLabel *> connectionIcons; // Image2(0..2)
    QList<QLabel *> requestIcons;    // Image3(0..2)
    ui::TextHolder *transferState;   // Text1
    ui::TextHolder *directoryUrl;    // txtURL
    ui::TextHolder *requestUrl;      // Text3
    ui::TextHolder *page;            // txtPAGE
    ui::TextHolder *suffix;          // Text2
    QTextEdit *textBuffer;           // RichTextBox1
};

// Creates every control on the window's central widget at its designed place, with its tag.
MainControls buildMainControls(QWidget *central);

} // namespace app
