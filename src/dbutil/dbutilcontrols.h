#pragma once

#include <QList>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTreeWidget;
class QWidget;

namespace dbutil {

// The controls of the utility window, made and placed by buildUtilityControls.
struct UtilityControls {
    QGroupBox *background;    // picBackGround, white, with the background picture
    QLabel *backgroundPicture; // imgBackGround
    QGroupBox *structure;     // fraStructure, the main panel
    QList<QLabel *> fileSpec; // lblDBFileSpec(0..5)
    QPushButton *close;       // cmdClose
    QPushButton *exit;        // cmdExit
    QPushButton *hierarchyHeader; // cmdDummy
    QTreeWidget *hierarchy;   // tvwHierarchy
    QTreeWidget *properties;  // lvwProperties
    QPlainTextEdit *sql;      // txtSQL

    QGroupBox *newShell;       // fraNewDBShell
    QLineEdit *newName;        // txtDBNewName
    QPushButton *browseNewName; // cmdGetDBNewName
    QLineEdit *newPassword;    // txtDBNewPassword
    QPushButton *createShell;  // cmdCreateDB
    QPushButton *cancelShell;  // cmdCreateDBShellCancel

    QList<QGroupBox *> panels; // every panel the window shows one of, the main panel first
};

// Makes every control of the utility window on the client widget, placed, with names, captions and tool
// tips, and dresses them (pictures, the path labels' colour, the masked password).
UtilityControls buildUtilityControls(QWidget *client);

} // namespace dbutil
