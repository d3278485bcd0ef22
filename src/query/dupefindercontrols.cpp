#include "dupefindercontrols.h"

#include <controldesign.h>
#include <twips.h>
#include <wizardpanels.h>

#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>

namespace query {

namespace {

using ui::ControlKind;

// The header band over the step panels; the welcome panel covers both. The buttons stay below.
const ui::ControlDesign Design[] = {
    {"picHeader", ControlKind::Frame, nullptr, "", 0, 0, 7440, 960},
    {"lblHeader", ControlKind::Label, "picHeader", "", 240, 120, 5880, 285},
    {"lblStep", ControlKind::Label, "picHeader", "", 480, 420, 5640, 480},
    {"imgWizard(0)", ControlKind::Label, "picHeader", "", 6480, 120, 720, 720},

    {"picWizard(1)", ControlKind::Frame, nullptr, "", 0, 960, 7440, 3360},
    {"Label1", ControlKind::Label, "picWizard(1)", "Available Fields", 240, 180, 3000, 255},
    {"List2", ControlKind::List, "picWizard(1)", "", 240, 450, 3000, 2760},
    {"Command5", ControlKind::Button, "picWizard(1)", ">", 3420, 1200, 600, 375},
    {"Command6", ControlKind::Button, "picWizard(1)", "<", 3420, 1740, 600, 375},
    {"Label2", ControlKind::Label, "picWizard(1)", "Duplicate Value Fields", 4200, 180, 3000, 255},
    {"List3", ControlKind::List, "picWizard(1)", "", 4200, 450, 3000, 2760},

    {"picWizard(2)", ControlKind::Frame, nullptr, "", 0, 960, 7440, 3360},
    {"Label3", ControlKind::Label, "picWizard(2)", "Additional Fields", 240, 180, 3000, 255},
    {"List4", ControlKind::MultiList, "picWizard(2)", "", 240, 450, 3000, 2760},
    {"Command7", ControlKind::Button, "picWizard(2)", ">", 3420, 780, 600, 375, "",
     "Click to add selected fields  to query."},
    {"Command4", ControlKind::Button, "picWizard(2)", "<", 3420, 1260, 600, 375, "",
     "Click to remove selected fields from query."},
    {"Command9", ControlKind::Button, "picWizard(2)", ">>", 3420, 1980, 600, 375, "",
     "Click to add all additional fields to query."},
    {"Command8", ControlKind::Button, "picWizard(2)", "<<", 3420, 2460, 600, 375, "",
     "Click to remove all fields from query."},
    {"Label4", ControlKind::Label, "picWizard(2)", "Additional Query Fields", 4200, 180, 3000, 255},
    {"List5", ControlKind::MultiList, "picWizard(2)", "", 4200, 450, 3000, 2760},
    {"Text1", ControlKind::TextArea, "picWizard(2)", "", 240, 450, 6960, 2760, "", "", true},

    {"picWizard(0)", ControlKind::Frame, nullptr, "", 0, 0, 7440, 4320},
    {"imgWizard(1)", ControlKind::Label, "picWizard(0)", "", 240, 240, 720, 720},
    {"lblTitle", ControlKind::Label, "picWizard(0)", "Find Dupes Wizard", 1200, 240, 6000, 420},
    {"lblWelcome", ControlKind::Label, "picWizard(0)",
     "The Find Dupes Wizard makes it easy to find duplicate records in your data. This Wizard guides you "
     "through the steps to find duplicate records in your database file.",
     1200, 780, 6000, 780},
    {"lblPrompt", ControlKind::Label, "picWizard(0)",
     "Please Select the table or Query that may contain duplicate field values.", 1200, 1620, 6000, 480},
    {"List1", ControlKind::List, "picWizard(0)", "", 1200, 2160, 6000, 2040},

    {"Command3", ControlKind::Button, nullptr, "Cancel", 240, 4500, 1215, 405},
    {"Command2", ControlKind::Button, nullptr, "<<Previous", 4560, 4500, 1215, 405},
    {"Command1", ControlKind::Button, nullptr, "Next>>", 5985, 4500, 1215, 405},
};

constexpr int WindowWidth = 7440;
constexpr int WindowHeight = 5100;

} // namespace

DupeFinderControls buildDupeFinderControls(QWidget *window)
{
    ui::buildWizardControls(window, Design);
    window->setFixedSize(ui::twipsSize(WindowWidth, WindowHeight));

    DupeFinderControls c{};
    c.headerBand = ui::control<QWidget>(window, "picHeader");
    c.header = ui::control<QLabel>(window, "lblHeader");
    c.explanation = ui::control<QLabel>(window, "lblStep");
    c.welcomePanel = ui::control<QWidget>(window, "picWizard(0)");
    c.sources = ui::control<QListWidget>(window, "List1");
    c.duplicatePanel = ui::control<QWidget>(window, "picWizard(1)");
    c.available = ui::control<QListWidget>(window, "List2");
    c.duplicates = ui::control<QListWidget>(window, "List3");
    c.addDuplicate = ui::control<QPushButton>(window, "Command5");
    c.removeDuplicate = ui::control<QPushButton>(window, "Command6");
    c.additionalPanel = ui::control<QWidget>(window, "picWizard(2)");
    c.offered = ui::control<QListWidget>(window, "List4");
    c.chosen = ui::control<QListWidget>(window, "List5");
    c.addChosen = ui::control<QPushButton>(window, "Command7");
    c.removeChosen = ui::control<QPushButton>(window, "Command4");
    c.addAll = ui::control<QPushButton>(window, "Command9");
    c.removeAll = ui::control<QPushButton>(window, "Command8");
    c.sql = ui::control<QPlainTextEdit>(window, "Text1");
    c.cancel = ui::control<QPushButton>(window, "Command3");
    c.previous = ui::control<QPushButton>(window, "Command2");
    c.next = ui::control<QPushButton>(window, "Command1");
    return c;
}

} // namespace query
