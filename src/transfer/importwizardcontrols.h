#pragma once

class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QWidget;

namespace ui
{
class DataGrid;
class DataSource;
} // namespace ui

namespace transfer
{

// The controls of the import data wizard, made and placed by buildImportWizardControls.
struct ImportWizardControls {
    QWidget *headerBand;             // picHeader
    QLabel *header;                  // lblHeader
    QLabel *explanation;             // lblStep
    QWidget *welcomePanel;           // picWizard(0)
    QListWidget *types;              // List1
    QWidget *sourcePage;             // fraSource, "Source Data"
    QLineEdit *sourcePath;           // txtSourcePath
    QPushButton *browse;             // cmdSetSource
    QWidget *tablesPage;             // fraTables, "Source / Destination Table"
    QListWidget *sourceTables;       // lstTables
    QListWidget *destinations;       // List2
    QLabel *tableNameLabel;          // lblTableName, "Import Table Name"
    QLineEdit *tableName;            // Text1
    QWidget *buildPage;              // fraBuild, "Field Selection"
    QListWidget *buildOffered;       // List5, "Source Table"
    QListWidget *buildChosen;        // List6, "Output Table"
    QPushButton *buildAddAll;        // cmdBuildAll, ">>"
    QPushButton *buildAdd;           // cmdBuildAdd, ">"
    QPushButton *buildRemove;        // cmdBuildRemove, "<"
    QPushButton *buildRemoveAll;     // cmdBuildRemoveAll, "<<"
    QRadioButton *structureOnly;     // optStructure
    QRadioButton *structureAndData;  // optData
    ui::DataGrid *buildPreview;      // grdBuild
    QWidget *appendPage;             // fraAppend, "Field Selection"
    QListWidget *appendSources;      // lstFields, "Source Table Fields"
    QListWidget *appendDestinations; // List3, "Destination Table Fields"
    QListWidget *pairs;              // List4, "Output Table"
    QPushButton *pairAll;            // cmdPairAll, ">>"
    QPushButton *pairOne;            // cmdPairOne, ">"
    QPushButton *unpairOne;          // cmdUnpairOne, "<"
    QPushButton *unpairAll;          // cmdUnpairAll, "<<"
    ui::DataGrid *appendPreview;     // grdAppend
    ui::DataSource *preview;         // datPreview
    QWidget *runPage;                // fraRun, "Importing Data . . ."
    QLabel *status;                  // Label3
    QProgressBar *progress;          // ProgressBar1
    QPushButton *cancel;             // cmdCancel
    QPushButton *clearAll;           // cmdClear
    QPushButton *previous;           // cmdPrevious
    QPushButton *next;               // cmdNext, "Next >>"
    QPushButton *action;             // cmdDoIt
};

// Makes every control of the window, placed, with its name, caption and tool tip, and dresses it as a
// wizard; the window takes its size.
ImportWizardControls buildImportWizardControls(QWidget *window);

} // namespace transfer
