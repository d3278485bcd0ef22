#include "findunmatchedcontrols.h"

#include <checklist.h>
#include <controldesign.h>
#include <twips.h>
#include <wizardpanels.h>

#include <QFrame>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

namespace query {

namespace {

using ui::ControlKind;

// The welcome panel fills the window above the buttons; the other panels lie under the header band, one
// shown at a time.
const ui::ControlDesign Design[] = {
    {"picHeader", ControlKind::Frame, nullptr, "", 0, 0, 7800, 1260},
    {"lblHeader", ControlKind::Label, "picHeader", "", 240, 90, 6360, 510},
    {"lblStep", ControlKind::Label, "picHeader", "", 240, 630, 6360, 570},
    {"imgWizard(0)", ControlKind::Label, "picHeader", "", 6840, 270, 720, 720},

    {"picWizard(0)", ControlKind::Frame, nullptr, "", 0, 0, 7800, 4620},
    {"imgWizard(1)", ControlKind::Label, "picWizard(0)", "", 240, 240, 720, 720},
    {"lblTitle", ControlKind::Label, "picWizard(0)", "Find Unmatched Wizard", 1200, 240, 6360, 450},
    {"lblWelcome", ControlKind::Label, "picWizard(0)",
     "The Unmatched Wizard makes it easy to find records of a table the does not match any records of another "
     "table.",
     1200, 780, 6360, 660},
    {"lblPrompt", ControlKind::Label, "picWizard(0)",
     "Which table or query contains records you want displayed in the results.", 1200, 1500, 6360, 480},
    {"List1", ControlKind::List, "picWizard(0)", "", 1200, 2040, 6360, 2400},

    {"picWizard(1)", ControlKind::Frame, nullptr, "", 0, 1260, 7800, 3360},
    {"List2", ControlKind::List, "picWizard(1)", "", 1200, 180, 5400, 3000},

    {"picWizard(2)", ControlKind::Frame, nullptr, "", 0, 1260, 7800, 3360},
    {"List3", ControlKind::List, "picWizard(2)", "", 240, 180, 3060, 2400},
    {"Command4", ControlKind::Button, "picWizard(2)", "<==>", 3480, 1170, 840, 405},
    {"List4", ControlKind::List, "picWizard(2)", "", 4500, 180, 3060, 2400},
    {"Label1", ControlKind::Label, "picWizard(2)", "", 240, 2700, 7320, 540},

    {"picWizard(3)", ControlKind::Frame, nullptr, "", 0, 1260, 7800, 3360},
    {"List5", ControlKind::CheckList, "picWizard(3)", "", 1200, 180, 5400, 3000},
    {"Text1", ControlKind::TextArea, "picWizard(3)", "", 1200, 180, 5400, 3000, "", "", true},

    {"Command3", ControlKind::Button, nullptr, "Cancel", 240, 4740, 1320, 405},
    {"Command2", ControlKind::Button, nullptr, "<<Previous", 4800, 4740, 1320, 405},
    {"Command1", ControlKind::Button, nullptr, "Next>>", 6240, 4740, 1320, 405},
};

constexpr int WindowWidth = 7800;
constexpr int WindowHeight = 5340;

} // namespace

FindUnmatchedControls buildFindUnmatchedControls(QWidget *window)
{
    ui::buildWizardControls(window, Design);
    window->resize(ui::twipsSize(WindowWidth, WindowHeight));

    FindUnmatchedControls c{};
    c.header = ui::control<QFrame>(window, "picHeader");
    c.headerLine = ui::control<QLabel>(window, "lblHeader");
    c.explanation = ui::control<QLabel>(window, "lblStep");
    for (int i = 0; i < int(c.panels.size()); ++i)
        c.panels[i] = window->findChild<QFrame *>(QStringLiteral("picWizard(%1)").arg(i));
    c.firstSources = ui::control<QListWidget>(window, "List1");
    c.secondSources = ui::control<QListWidget>(window, "List2");
    c.firstFields = ui::control<QListWidget>(window, "List3");
    c.secondFields = ui::control<QListWidget>(window, "List4");
    c.pair = ui::control<QPushButton>(window, "Command4");
    c.pairing = ui::control<QLabel>(window, "Label1");
    c.resultFields = ui::control<ui::CheckList>(window, "List5");
    c.sql = ui::control<QPlainTextEdit>(window, "Text1");
    c.cancel = ui::control<QPushButton>(window, "Command3");
    c.previous = ui::control<QPushButton>(window, "Command2");
    c.next = ui::control<QPushButton>(window, "Command1");

    // The header lines of the later steps are long; they wrap in the band rather than being cut.
    c.headerLine->setWordWrap(true);
    c.pairing->setWordWrap(true);
    c.sql->setReadOnly(true);
    return c;
}

} // namespace query
