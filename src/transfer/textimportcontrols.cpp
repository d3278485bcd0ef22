/*
 * Builds the text import wizard's window from a table of control rows and returns typed pointers
 * to its controls. The window holds a header band, four page panels, a preview grid and a button
 * row. makeControl gives ui::buildControls a read-only QTableWidget for the grid row and
 * borderless panels for frames whose names begin with "pic". buildTextImportControls then collects
 * the pages and the delimiter options into index-ordered lists, adds a single-shot timer, and sets
 * the access-key buddies and the default states.
 */
#include "textimportcontrols.h"

#include <controldesign.h>
#include <twips.h>
#include <wizardpanels.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTimer>

namespace transfer {

namespace {

using ui::ControlKind;

// Pages 1 to 3 share the rectangle 0, 1080, 8400 by 4200 below the header. picWizard(0) covers 0,
// 0, 8400 by 5280, header area included. The buttons sit at y 5460, below every page.
const ui::ControlDesign Design[] = {
    {"picHeader", ControlKind::Frame, nullptr, "", 0, 0, 8400, 1080},
    {"lblHeader", ControlKind::Label, "picHeader", "", 240, 120, 6840, 285},
    {"lblStep", ControlKind::Label, "picHeader", "", 480, 420, 6720, 600},
    {"imgWizard(0)", ControlKind::Label, "picHeader", "", 7440, 120, 720, 720},

    {"picWizard(1)", ControlKind::Frame, nullptr, "", 0, 1080, 8400, 4200},
    {"Label1", ControlKind::Label, "picWizard(1)", "Import &From:", 480, 600, 1500, 285},
    {"txtFrom", ControlKind::TextBox, "picWizard(1)", "", 1980, 560, 5280, 315},
    {"cmdFrom", ControlKind::Button, "picWizard(1)", "...", 7380, 540, 480, 360},

    {"picWizard(2)", ControlKind::Frame, nullptr, "", 0, 1080, 8400, 4200},
    {"fraDelimiter", ControlKind::Frame, "picWizard(2)", "Choose the delimiter that seperates your fields:", 120, 60,
     8160, 660},
    {"optDelimiter(0)", ControlKind::Option, "fraDelimiter", "&Tab", 120, 300, 1200, 285},
    {"optDelimiter(1)", ControlKind::Option, "fraDelimiter", "S&emicolon", 1380, 300, 1500, 285},
    {"optDelimiter(2)", ControlKind::Option, "fraDelimiter", "&Comma", 2940, 300, 1200, 285},
    {"optDelimiter(3)", ControlKind::Option, "fraDelimiter", "&Space", 4200, 300, 1200, 285},
    {"optDelimiter(4)", ControlKind::Option, "fraDelimiter", "&Other", 5460, 300, 1200, 285},
    {"txtOther", ControlKind::TextBox, "fraDelimiter", "", 6720, 280, 600, 315},
    {"chkFirstRow", ControlKind::Check, "picWizard(2)", "&First Row Contains Field Names", 120, 780, 3600, 285},
    {"Label2", ControlKind::Label, "picWizard(2)", "Text &Qualifier:", 4200, 790, 1500, 285},
    {"cboQualifier", ControlKind::Picker, "picWizard(2)", "", 5760, 760, 1200, 315},
    {"Label3", ControlKind::Label, "picWizard(2)",
     "You can specify information about each of the fields you are importing. Select fields in the area below. "
     "You can then modify field information in the 'Field Options' area.",
     120, 1140, 8160, 480},
    {"fraOptions", ControlKind::Frame, "picWizard(2)", "Field Options", 120, 1620, 8160, 660},
    {"Label4", ControlKind::Label, "fraOptions", "Field Name:", 120, 300, 1200, 285},
    {"txtField", ControlKind::TextBox, "fraOptions", "", 1320, 270, 2880, 315},
    {"Label5", ControlKind::Label, "fraOptions", "Data Type:", 4440, 300, 1200, 285},
    {"cboType", ControlKind::Picker, "fraOptions", "", 5640, 270, 2280, 315},
    {"flxPreview", ControlKind::Grid, "picWizard(2)", "", 120, 2340, 8160, 1800},

    {"picWizard(3)", ControlKind::Frame, nullptr, "", 0, 1080, 8400, 4200},
    {"Label6", ControlKind::Label, "picWizard(3)", "Table Name:", 480, 600, 1500, 285},
    {"txtName", ControlKind::TextBox, "picWizard(3)", "", 1980, 560, 4200, 315},
    {"chkFix", ControlKind::Check, "picWizard(3)", "&Automatically Fix Invalid Field Names", 1980, 1080, 4800, 285},
    {"lblPercent", ControlKind::Label, "picWizard(3)", "", 1980, 1800, 4200, 285},

    {"picWizard(0)", ControlKind::Frame, nullptr, "", 0, 0, 8400, 5280},
    {"imgWizard(1)", ControlKind::Label, "picWizard(0)", "", 240, 240, 720, 720},
    {"lblTitle", ControlKind::Label, "picWizard(0)", "Text Import Wizard", 1200, 240, 6960, 420},
    {"lblWelcome", ControlKind::Label, "picWizard(0)",
     "The Text Import Wizard makes it easy to import Text files to Prospectra format. This Wizard guides you "
     "through the steps to import data from tab, space, semi-colon or custom delimited ASCII text files.",
     1200, 780, 6960, 1200},

    {"cmdCancel", ControlKind::Button, nullptr, "&Cancel", 240, 5460, 1215, 405},
    {"cmdPrevious", ControlKind::Button, nullptr, "< &Previous", 4440, 5460, 1215, 405},
    {"cmdNext", ControlKind::Button, nullptr, "&Next >", 5760, 5460, 1215, 405},
    {"cmdFinish", ControlKind::Button, nullptr, "&Finish", 7080, 5460, 1215, 405},
};

constexpr int WindowWidth = 8400;
// The buttons end at 5460 + 405 = 5865, leaving 195 of the 6060 height as a bottom margin.
constexpr int WindowHeight = 6060;
// One second, the interval the single-shot tmrUnload timer waits after being started.
constexpr int UnloadMs = 1000;

// Pages and the header band are plain panels; the preview is a grid of its own cells, not bound to data.
QWidget *makeControl(const ui::ControlDesign &row, QWidget *parent)
{
    // flxPreview is the only Grid row, so this branch makes exactly one control.
    if (row.kind == ControlKind::Grid) {
        auto *grid = new QTableWidget(parent);
        grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
        // Users can select a run of adjacent cells, for example a column of the preview, but not
        // scattered cells.
        grid->setSelectionMode(QAbstractItemView::ContiguousSelection);
        grid->horizontalHeader()->hide();
        grid->verticalHeader()->hide();
        return grid;
    }
    // This matches picHeader and picWizard(0) to picWizard(3). fraDelimiter and fraOptions are
    // frames too, but their names start with "fra", so they fall through to null and are built as
    // titled frames.
    if (row.kind == ControlKind::Frame && QLatin1String(row.name).startsWith(QLatin1String("pic"))) {
        auto *panel = new QFrame(parent);
        panel->setFrameShape(QFrame::NoFrame);
        return panel;
    }
    return nullptr;
}

} // namespace

TextImportControls buildTextImportControls(QWidget *window)
{
    ui::buildControls(window, Design, makeControl);
    ui::dressWizard(window);
    window->setFixedSize(ui::twipsSize(WindowWidth, WindowHeight));

    TextImportControls c{};
    // The loop bound 4 must equal the number of picWizard(n) rows, so that pages[i] is
    // picWizard(i) and pages[0] is the welcome panel.
    for (int i = 0; i < 4; ++i)
        c.pages << ui::control<QWidget>(window, QStringLiteral("picWizard(%1)").arg(i).toLatin1().constData());
    c.headerBand = ui::control<QWidget>(window, "picHeader");
    c.header = ui::control<QLabel>(window, "lblHeader");
    c.explanation = ui::control<QLabel>(window, "lblStep");
    c.source = ui::control<QLineEdit>(window, "txtFrom");
    c.browse = ui::control<QPushButton>(window, "cmdFrom");
    // delimiters[i] is optDelimiter(i): 0 Tab, 1 Semicolon, 2 Comma, 3 Space, 4 Other. Option 4
    // pairs with the txtOther box beside it.
    for (int i = 0; i < 5; ++i)
        c.delimiters << ui::control<QRadioButton>(window, QStringLiteral("optDelimiter(%1)").arg(i).toLatin1().constData());
    c.other = ui::control<QLineEdit>(window, "txtOther");
    c.firstRow = ui::control<QCheckBox>(window, "chkFirstRow");
    c.qualifier = ui::control<QComboBox>(window, "cboQualifier");
    c.fieldName = ui::control<QLineEdit>(window, "txtField");
    c.fieldType = ui::control<QComboBox>(window, "cboType");
    c.preview = ui::control<QTableWidget>(window, "flxPreview");
    c.tableName = ui::control<QLineEdit>(window, "txtName");
    c.fix = ui::control<QCheckBox>(window, "chkFix");
    c.percent = ui::control<QLabel>(window, "lblPercent");
    c.cancel = ui::control<QPushButton>(window, "cmdCancel");
    c.previous = ui::control<QPushButton>(window, "cmdPrevious");
    c.next = ui::control<QPushButton>(window, "cmdNext");
    c.finish = ui::control<QPushButton>(window, "cmdFinish");

    // The timer is parented to the window, so Qt deletes it with the window. Its object name lets
    // it be found by name like the designed controls.
    c.unload = new QTimer(window);
    c.unload->setObjectName(QStringLiteral("tmrUnload"));
    c.unload->setInterval(UnloadMs);
    // Once started, the timer fires only once after UnloadMs and does not repeat.
    c.unload->setSingleShot(true);
    // The labels' access keys lead to their boxes; the note wraps over its two lines.
    ui::control<QLabel>(window, "Label1")->setBuddy(c.source);
    ui::control<QLabel>(window, "Label2")->setBuddy(c.qualifier);
    ui::control<QLabel>(window, "Label3")->setWordWrap(true);
    // Fixing invalid field names starts switched on.
    c.fix->setChecked(true);
    // A default QPushButton reacts to Enter only inside a QDialog.
    c.finish->setDefault(true);
    return c;
}

} // namespace transfer
