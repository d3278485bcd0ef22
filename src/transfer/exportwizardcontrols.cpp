#include "exportwizardcontrols.h"

#include <controldesign.h>
#include <twips.h>
#include <wizardpanels.h>

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>

namespace transfer {

namespace {

using ui::ControlKind;

// The header band over the step panels; the welcome panel covers both and also holds the result page.
const ui::ControlDesign Design[] = {
    {"picHeader", ControlKind::Frame, nullptr, "", 0, 0, 7440, 1380},
    {"lblHeader", ControlKind::Label, "picHeader", "", 240, 120, 5880, 285},
    {"lblStep", ControlKind::Label, "picHeader", "", 480, 420, 5760, 900},
    {"imgWizard(0)", ControlKind::Label, "picHeader", "", 6480, 120, 720, 720},

    {"picWizard(1)", ControlKind::Frame, nullptr, "", 0, 1380, 7440, 3000},
    {"Label1", ControlKind::Label, "picWizard(1)", "Source Fields", 240, 120, 3000, 255},
    {"List2", ControlKind::MultiList, "picWizard(1)", "", 240, 390, 3000, 2460},
    {"Command5", ControlKind::Button, "picWizard(1)", ">", 3420, 600, 600, 375, "",
     "Click to add selected fields to export table."},
    {"Command4", ControlKind::Button, "picWizard(1)", ">>", 3420, 1080, 600, 375, "",
     "Click to add all fields to export table"},
    {"Command6", ControlKind::Button, "picWizard(1)", "<", 3420, 1680, 600, 375, "",
     "Click to remove selected fields from export table"},
    {"Command7", ControlKind::Button, "picWizard(1)", "<<", 3420, 2160, 600, 375, "",
     "Click to remove all fields from export table."},
    {"Label2", ControlKind::Label, "picWizard(1)", "Export Fields", 4200, 120, 3000, 255},
    {"List3", ControlKind::MultiList, "picWizard(1)", "", 4200, 390, 3000, 2460},

    {"picWizard(2)", ControlKind::Frame, nullptr, "", 0, 1380, 7440, 3000},
    {"Label3", ControlKind::Label, "picWizard(2)", "File Type", 1200, 120, 5040, 255},
    {"List4", ControlKind::List, "picWizard(2)", "", 1200, 390, 5040, 2460},

    {"picWizard(3)", ControlKind::Frame, nullptr, "", 0, 1380, 7440, 3000},
    {"Label4", ControlKind::Label, "picWizard(3)", "Export Filename", 480, 900, 5000, 255},
    {"Text1", ControlKind::TextBox, "picWizard(3)", "", 480, 1200, 4920, 315},
    {"Command8", ControlKind::Button, "picWizard(3)", "Browse. . .", 5580, 1155, 1380, 405},

    {"picWizard(0)", ControlKind::Frame, nullptr, "", 0, 0, 7440, 4320},
    {"imgWizard(1)", ControlKind::Label, "picWizard(0)", "", 240, 240, 720, 720},
    {"lblTitle", ControlKind::Label, "picWizard(0)", "Export Data Wizard", 1200, 240, 6000, 420},
    {"Label5", ControlKind::Label, "picWizard(0)",
     "The Export Data Wizard makes it easy to export the data you need from Prospectra. This Wizard guides "
     "you through the steps to export data into several different types of  data files.",
     1200, 780, 6000, 780},
    {"lblPrompt", ControlKind::Label, "picWizard(0)",
     "Please Select the table or Query you would like to export.", 1200, 1620, 6000, 480},
    {"List1", ControlKind::List, "picWizard(0)", "", 1200, 2160, 6000, 2040, "",
     "Choose the table you want to export."},
    {"Label8", ControlKind::Label, "picWizard(0)", "", 1200, 1080, 6000, 480, "", "", true},
    {"Label9", ControlKind::Label, "picWizard(0)", "", 1200, 1680, 6000, 1080, "", "", true},
    {"ProgressBar1", ControlKind::ProgressBar, "picWizard(0)", "", 1200, 3000, 6000, 300, "", "", true},

    {"Command1", ControlKind::Button, nullptr, "Cancel", 240, 4500, 1215, 405},
    {"Command3", ControlKind::Button, nullptr, "Previous", 4560, 4500, 1215, 405},
    {"Command2", ControlKind::Button, nullptr, "Next>>", 5985, 4500, 1215, 405},
};

constexpr int WindowWidth = 7440;
constexpr int WindowHeight = 5100;

void enlarge(QLabel *label, int extraPoints)
{
    QFont font = label->font();
    if (font.pointSize() > 0)
        font.setPointSize(font.pointSize() + extraPoints);
    label->setFont(font);
    label->setWordWrap(true);
}

} // namespace

ExportWizardControls buildExportWizardControls(QWidget *window)
{
    ui::buildWizardControls(window, Design);
    window->setFixedSize(ui::twipsSize(WindowWidth, WindowHeight));

    ExportWizardControls c{};
    c.headerBand = ui::control<QWidget>(window, "picHeader");
    c.header = ui::control<QLabel>(window, "lblHeader");
    c.explanation = ui::control<QLabel>(window, "lblStep");
    c.welcomePanel = ui::control<QWidget>(window, "picWizard(0)");
    c.title = ui::control<QLabel>(window, "lblTitle");
    c.welcome = ui::control<QLabel>(window, "Label5");
    c.prompt = ui::control<QLabel>(window, "lblPrompt");
    c.sources = ui::control<QListWidget>(window, "List1");
    c.status = ui::control<QLabel>(window, "Label8");
    c.detail = ui::control<QLabel>(window, "Label9");
    c.progress = ui::control<QProgressBar>(window, "ProgressBar1");
    c.fieldPanel = ui::control<QWidget>(window, "picWizard(1)");
    c.offered = ui::control<QListWidget>(window, "List2");
    c.chosen = ui::control<QListWidget>(window, "List3");
    c.addChosen = ui::control<QPushButton>(window, "Command5");
    c.addAll = ui::control<QPushButton>(window, "Command4");
    c.removeChosen = ui::control<QPushButton>(window, "Command6");
    c.removeAll = ui::control<QPushButton>(window, "Command7");
    c.typePanel = ui::control<QWidget>(window, "picWizard(2)");
    c.types = ui::control<QListWidget>(window, "List4");
    c.filePanel = ui::control<QWidget>(window, "picWizard(3)");
    c.fileName = ui::control<QLineEdit>(window, "Text1");
    c.browse = ui::control<QPushButton>(window, "Command8");
    c.cancel = ui::control<QPushButton>(window, "Command1");
    c.previous = ui::control<QPushButton>(window, "Command3");
    c.next = ui::control<QPushButton>(window, "Command2");

    c.welcome->setWordWrap(true);
    enlarge(c.status, 6);
    enlarge(c.detail, 2);
    // Only Browse sets the target: typed text would show a name the export ignores.
    c.fileName->setReadOnly(true);
    return c;
}

} // namespace transfer
