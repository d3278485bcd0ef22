/*
 * Builds the import wizard's window from one table of control rows and returns typed pointers to
 * the controls the wizard drives. Each Design row gives a control's name, kind, parent name,
 * caption and rectangle, and some rows add a tool tip and a trailing flag.
 * buildImportWizardControls hands the table to ui::buildControls, with makePanel as the hook for
 * captionless frames, then dresses the window and fixes its size. Afterwards it looks up every
 * control by its object name, so the lookup names and the Design names must stay identical. The
 * page frames fraSource, fraTables, fraBuild, fraAppend and fraRun occupy overlapping rectangles
 * under the header band.
 */
#include "importwizardcontrols.h"

#include <controldesign.h>
#include <datagrid.h>
#include <datasource.h>
#include <tabcolumns.h>
#include <twips.h>
#include <wizardpanels.h>

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>

namespace transfer
{

namespace
{

using ui::ControlKind;

// The header band over the pages; the welcome panel covers both. The two field pages lay a grid over
// "No Preview Available", which shows when the grid is hidden.
const ui::ControlDesign Design[] = {
    {"picHeader", ControlKind::Frame, nullptr, "", 0, 0, 9000, 1140},
    {"lblHeader", ControlKind::Label, "picHeader", "", 240, 120, 7320, 285},
    {"lblStep", ControlKind::Label, "picHeader", "", 480, 420, 7200, 690},
    {"imgWizard(0)", ControlKind::Label, "picHeader", "", 8040, 120, 720, 720},

    {"fraSource", ControlKind::Frame, nullptr, "Source Data", 240, 1320, 8520, 1260},
    {"lblSourcePath", ControlKind::Label, "fraSource", "Source file:", 240, 360, 6600, 255},
    {"txtSourcePath", ControlKind::TextBox, "fraSource", "", 240, 660, 6600, 315, "",
     "Choose the file you wish to import from.... "},
    {"cmdSetSource", ControlKind::Button, "fraSource", "Browse. . .", 6960, 615, 1380, 405, "",
     "Browse computer for import file. . ."},

    {"fraTables", ControlKind::Frame, nullptr, "Source / Destination Table", 240, 1320, 8520, 6120},
    {"lblSourceTables", ControlKind::Label, "fraTables", "Select Source Table", 240, 300, 3960, 255},
    {"lstTables", ControlKind::List, "fraTables", "", 240, 600, 3960, 4620, "",
     "Choose the table you wish to import"},
    {"lblDestinations", ControlKind::Label, "fraTables", "Select Destination Table", 4320, 300, 3960, 255},
    {"List2", ControlKind::List, "fraTables", "", 4320, 600, 3960, 4620, "",
     "Choose your desination table.  Choose New Table for a new table."},
    {"lblTableName", ControlKind::Label, "fraTables", "Import Table Name", 240, 5400, 1800, 255, "", "",
     true},
    {"Text1", ControlKind::TextBox, "fraTables", "", 2160, 5360, 6120, 315, "", "", true},

    {"fraBuild", ControlKind::Frame, nullptr, "Field Selection", 240, 1200, 8520, 6240},
    {"lblBuildOffered", ControlKind::Label, "fraBuild", "Source Table", 240, 270, 3480, 255},
    {"List5", ControlKind::MultiList, "fraBuild", "", 240, 540, 3480, 2100, "",
     "Select the fieds you wish to import."},
    {"cmdBuildAll", ControlKind::Button, "fraBuild", ">>", 3900, 540, 720, 330, "",
     "Add all the field(s) to the output table"},
    {"cmdBuildAdd", ControlKind::Button, "fraBuild", ">", 3900, 920, 720, 330, "",
     "Add selected field(s) to output table"},
    {"cmdBuildRemove", ControlKind::Button, "fraBuild", "<", 3900, 1300, 720, 330, "",
     "Remove selected field(s) from output table."},
    {"cmdBuildRemoveAll", ControlKind::Button, "fraBuild", "<<", 3900, 1680, 720, 330, "",
     "Remove all fields from output table."},
    {"lblBuildChosen", ControlKind::Label, "fraBuild", "Output Table", 4800, 270, 3480, 255},
    {"List6", ControlKind::MultiList, "fraBuild", "", 4800, 540, 3480, 2100, "",
     "Add / Remove fields from output table."},
    {"optStructure", ControlKind::Option, "fraBuild", "Import Structure only", 240, 2700, 3480, 285},
    {"optData", ControlKind::Option, "fraBuild", "Import Structure and Data", 4800, 2700, 3480, 285},
    {"lblBuildPreview", ControlKind::Label, "fraBuild", "Output Table Preview", 240, 3060, 8040, 255},
    {"lblBuildNoPreview", ControlKind::Label, "fraBuild", "No Preview Available", 240, 3330, 8040, 2760},
    {"grdBuild", ControlKind::Grid, "fraBuild", "", 240, 3330, 8040, 2760},

    {"fraAppend", ControlKind::Frame, nullptr, "Field Selection", 240, 1200, 8520, 6240},
    {"lblAppendSources", ControlKind::Label, "fraAppend", "Source Table Fields", 240, 270, 2400, 255},
    {"lstFields", ControlKind::List, "fraAppend", "", 240, 540, 2400, 2400, "",
     "A List of field names in SourceTtable  that do not match any Destination Table field names."},
    {"lblAppendDestinations", ControlKind::Label, "fraAppend", "Destination Table Fields", 2760, 270, 2400,
     255},
    {"List3", ControlKind::List, "fraAppend", "", 2760, 540, 2400, 2400, "",
     "A List of field names in Destination Table  that do not match any Source Table field names."},
    {"cmdPairAll", ControlKind::Button, "fraAppend", ">>", 5280, 540, 600, 330, "",
     "Add all fields where field names match."},
    {"cmdPairOne", ControlKind::Button, "fraAppend", ">", 5280, 920, 600, 330, "",
     "Add the selected field from source and destination table."},
    {"cmdUnpairOne", ControlKind::Button, "fraAppend", "<", 5280, 1300, 600, 330, "",
     "Remove the selected field(s) from output table."},
    {"cmdUnpairAll", ControlKind::Button, "fraAppend", "<<", 5280, 1680, 600, 330, "",
     "Remove all fields from output table."},
    {"lblPairs", ControlKind::Label, "fraAppend", "Output Table", 6000, 30, 2280, 255},
    {"lblPairSource", ControlKind::Label, "fraAppend", "Source", 6000, 270, 1140, 255},
    {"lblPairDestination", ControlKind::Label, "fraAppend", "Destination", 7140, 270, 1140, 255},
    {"List4", ControlKind::List, "fraAppend", "", 6000, 540, 2280, 2400},
    {"lblAppendPreview", ControlKind::Label, "fraAppend", "Output Table Preview", 240, 3060, 8040, 255},
    {"lblAppendNoPreview", ControlKind::Label, "fraAppend", "No Preview Available", 240, 3330, 8040, 2760},
    {"grdAppend", ControlKind::Grid, "fraAppend", "", 240, 3330, 8040, 2760},

    {"fraRun", ControlKind::Frame, nullptr, "Importing Data . . .", 240, 1320, 8520, 6120},
    {"Label3", ControlKind::Label, "fraRun", "", 240, 600, 8040, 1800},
    {"ProgressBar1", ControlKind::ProgressBar, "fraRun", "", 240, 2640, 8040, 300},

    {"picWizard(0)", ControlKind::Frame, nullptr, "", 0, 0, 9000, 7560},
    {"imgWizard(1)", ControlKind::Label, "picWizard(0)", "", 240, 240, 720, 720},
    {"lblTitle", ControlKind::Label, "picWizard(0)", "Import Data Wizard", 1200, 240, 7560, 420},
    {"lblWelcome", ControlKind::Label, "picWizard(0)",
     "The Import Data Wizard makes it easy to import data files into Prospectra format. This Wizard guides "
     "you "
     "through the steps to import data from several different types of  data files.",
     1200, 780, 7560, 780},
    {"lblPrompt", ControlKind::Label, "picWizard(0)", "Please Select the type of file you wish to import.",
     1200, 1620, 7560, 300},
    {"List1", ControlKind::List, "picWizard(0)", "", 1200, 2000, 7560, 5400, "",
     "Choose the type of file you want to import."},

    {"datPreview", ControlKind::Data, nullptr, "", 0, 0, 1200, 300, "", "", true},
    {"cmdCancel", ControlKind::Button, nullptr, "Cancel", 240, 7680, 1215, 405},
    {"cmdClear", ControlKind::Button, nullptr, "Clear All", 1560, 7680, 1215, 405, "", "", true},
    {"cmdPrevious", ControlKind::Button, nullptr, "<< Previous", 6000, 7680, 1320, 405},
    {"cmdNext", ControlKind::Button, nullptr, "Next >>", 7440, 7680, 1320, 405},
    {"cmdDoIt", ControlKind::Button, nullptr, "Next>>", 7440, 7680, 1320, 405, "", "", true},
};

// Matches the width of picHeader and picWizard(0), so both bands span the whole window.
constexpr int WindowWidth = 9000;
// lblPairDestination's left edge less List4's.
constexpr int PairDestinationColumn = 7140 - 6000;
// The welcome panel is 7560 high and the button row starts at 7680 with height 405, ending at
// 8085; 8280 leaves a margin of 195 below the buttons.
constexpr int WindowHeight = 8280;

// The wizard's own bands are plain panels; its pages are titled frames.
QWidget *makePanel(const ui::ControlDesign &row, QWidget *parent)
{
    // Only picHeader and picWizard(0) pass this test, because they are frames with empty captions.
    // Captioned frames such as fraSource, and every non-frame row, get null back and are left to
    // ui::buildControls. The test dereferences caption, so every row must carry a caption string,
    // even an empty one.
    if (row.kind != ControlKind::Frame || *row.caption) return nullptr;
    auto *panel = new QFrame(parent);
    // With no frame shape the band draws no border, unlike the titled page frames.
    panel->setFrameShape(QFrame::NoFrame);
    return panel;
}

} // namespace

ImportWizardControls buildImportWizardControls(QWidget *window)
{
    // This must run before any ui::control lookup below, because those lookups find controls by
    // the object names that this call gives them.
    ui::buildControls(window, Design, makePanel);
    ui::dressWizard(window);
    // The Design figures are in twips; ui::twipsSize converts 9000 by 8280 to the window's fixed
    // pixel size, so the window cannot be resized.
    window->setFixedSize(ui::twipsSize(WindowWidth, WindowHeight));

    // Value-initialised, so every pointer starts null before the lookups fill it in.
    ImportWizardControls c{};
    c.headerBand = ui::control<QWidget>(window, "picHeader");
    c.header = ui::control<QLabel>(window, "lblHeader");
    c.explanation = ui::control<QLabel>(window, "lblStep");
    c.welcomePanel = ui::control<QWidget>(window, "picWizard(0)");
    c.types = ui::control<QListWidget>(window, "List1");
    // The four page frames below share nearly the same rectangle: fraSource and fraRun start at y
    // 1320, fraBuild and fraAppend at 1200, and fraTables at 1320.
    c.sourcePage = ui::control<QWidget>(window, "fraSource");
    c.sourcePath = ui::control<QLineEdit>(window, "txtSourcePath");
    c.browse = ui::control<QPushButton>(window, "cmdSetSource");
    c.tablesPage = ui::control<QWidget>(window, "fraTables");
    c.sourceTables = ui::control<QListWidget>(window, "lstTables");
    c.destinations = ui::control<QListWidget>(window, "List2");
    c.tableNameLabel = ui::control<QLabel>(window, "lblTableName");
    c.tableName = ui::control<QLineEdit>(window, "Text1");
    c.buildPage = ui::control<QWidget>(window, "fraBuild");
    c.buildOffered = ui::control<QListWidget>(window, "List5");
    c.buildChosen = ui::control<QListWidget>(window, "List6");
    c.buildAddAll = ui::control<QPushButton>(window, "cmdBuildAll");
    c.buildAdd = ui::control<QPushButton>(window, "cmdBuildAdd");
    c.buildRemove = ui::control<QPushButton>(window, "cmdBuildRemove");
    c.buildRemoveAll = ui::control<QPushButton>(window, "cmdBuildRemoveAll");
    c.structureOnly = ui::control<QRadioButton>(window, "optStructure");
    c.structureAndData = ui::control<QRadioButton>(window, "optData");
    c.buildPreview = ui::control<ui::DataGrid>(window, "grdBuild");
    c.appendPage = ui::control<QWidget>(window, "fraAppend");
    c.appendSources = ui::control<QListWidget>(window, "lstFields");
    c.appendDestinations = ui::control<QListWidget>(window, "List3");
    // List4 shows each source and destination pair on one row, laid out with the tab columns set
    // just below.
    c.pairs = ui::control<QListWidget>(window, "List4");
    // Each pair lines up under the "Source" and "Destination" headings.
    ui::showTabColumns(c.pairs, {0, PairDestinationColumn});
    c.pairAll = ui::control<QPushButton>(window, "cmdPairAll");
    c.pairOne = ui::control<QPushButton>(window, "cmdPairOne");
    c.unpairOne = ui::control<QPushButton>(window, "cmdUnpairOne");
    c.unpairAll = ui::control<QPushButton>(window, "cmdUnpairAll");
    c.appendPreview = ui::control<ui::DataGrid>(window, "grdAppend");
    // datPreview is a Data row with the trailing flag and no parent, so it is a child of the
    // window itself rather than of either field page.
    c.preview = ui::control<ui::DataSource>(window, "datPreview");
    c.runPage = ui::control<QWidget>(window, "fraRun");
    c.status = ui::control<QLabel>(window, "Label3");
    c.progress = ui::control<QProgressBar>(window, "ProgressBar1");
    c.cancel = ui::control<QPushButton>(window, "cmdCancel");
    c.clearAll = ui::control<QPushButton>(window, "cmdClear");
    c.previous = ui::control<QPushButton>(window, "cmdPrevious");
    c.next = ui::control<QPushButton>(window, "cmdNext");
    // cmdDoIt has the same rectangle as cmdNext (7440, 7680, 1320 by 405) and carries the trailing
    // flag, as do cmdClear, datPreview, lblTableName and Text1.
    c.action = ui::control<QPushButton>(window, "cmdDoIt");

    // optStructure and optData share the parent fraBuild, so Qt's auto-exclusive radio buttons
    // leave optStructure unchecked once optData is checked.
    c.structureAndData->setChecked(true);
    // Label3 is 1800 high, so long status text wraps onto several lines instead of being cut off.
    c.status->setWordWrap(true);
    // The "No Preview Available" labels fill the same 8040 by 2760 area as the grids, so centring
    // puts the text in the middle of that empty preview area.
    for (QLabel *none : {ui::control<QLabel>(window, "lblBuildNoPreview"),
                         ui::control<QLabel>(window, "lblAppendNoPreview")})
        none->setAlignment(Qt::AlignCenter);
    // Both grids read the one datPreview source, so the build page and the append page show
    // whatever that single source currently holds.
    c.buildPreview->setDataSource(c.preview);
    c.appendPreview->setDataSource(c.preview);
    return c;
}

} // namespace transfer
