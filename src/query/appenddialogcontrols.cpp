#include "appenddialogcontrols.h"

#include <controldesign.h>
#include <twips.h>

#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>

namespace query {

const char *const DestinationPrompt = "Select Destination Table";

namespace {

using ui::ControlKind;

// The destination on top; source fields, destination fields, the buttons that pair them and the pairs
// from left to right; the progress bar and OK / Cancel at the foot.
const ui::ControlDesign Design[] = {
    {"Label1", ControlKind::Label, nullptr, "Destination Table", 120, 165, 1800, 255},
    {"Combo1", ControlKind::Picker, nullptr, DestinationPrompt, 1980, 120, 3600, 315},
    {"List1", ControlKind::List, nullptr, "", 120, 600, 2160, 3180},
    {"List2", ControlKind::List, nullptr, "", 2400, 600, 2160, 3180},
    {"Command6", ControlKind::Button, nullptr, ">", 4680, 840, 615, 405},
    {"Command1", ControlKind::Button, nullptr, ">>", 4680, 1380, 615, 405},
    {"Command3", ControlKind::Button, nullptr, "<", 4680, 2220, 615, 405},
    {"Command2", ControlKind::Button, nullptr, "<<", 4680, 2760, 615, 405},
    {"List3", ControlKind::List, nullptr, "", 5400, 600, 2880, 3180},
    {"ProgressBar1", ControlKind::ProgressBar, nullptr, "", 120, 3990, 5160, 300, "", "", true},
    {"Command4", ControlKind::Button, nullptr, "OK", 5400, 3930, 1335, 405},
    {"Command5", ControlKind::Button, nullptr, "Cancel", 6945, 3930, 1335, 405},
};

constexpr int WindowWidth = 8400;
constexpr int WindowHeight = 4500;

} // namespace

AppendDialogControls buildAppendDialogControls(QWidget *window)
{
    ui::buildControls(window, Design);
    window->setFixedSize(ui::twipsSize(WindowWidth, WindowHeight));

    AppendDialogControls c{};
    c.destinationLabel = ui::control<QLabel>(window, "Label1");
    c.destination = ui::control<QComboBox>(window, "Combo1");
    c.sources = ui::control<QListWidget>(window, "List1");
    c.destinations = ui::control<QListWidget>(window, "List2");
    c.pairs = ui::control<QListWidget>(window, "List3");
    c.pairOne = ui::control<QPushButton>(window, "Command6");
    c.pairByName = ui::control<QPushButton>(window, "Command1");
    c.unpairOne = ui::control<QPushButton>(window, "Command3");
    c.unpairAll = ui::control<QPushButton>(window, "Command2");
    c.ok = ui::control<QPushButton>(window, "Command4");
    c.cancel = ui::control<QPushButton>(window, "Command5");
    c.progress = ui::control<QProgressBar>(window, "ProgressBar1");
    return c;
}

} // namespace query
