#include "joindialogcontrols.h"

#include <controldesign.h>
#include <twips.h>

#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

namespace query {

namespace {

using ui::ControlKind;

// Each table above its fields, the join kinds below with their captions set as tables are chosen.
const ui::ControlDesign Design[] = {
    {"Label1", ControlKind::Label, nullptr, "Table1", 120, 120, 4260, 255},
    {"List1", ControlKind::List, nullptr, "", 120, 390, 4260, 1500},
    {"Label2", ControlKind::Label, nullptr, "Table2", 4620, 120, 4260, 255},
    {"List2", ControlKind::List, nullptr, "", 4620, 390, 4260, 1500},
    {"Label3", ControlKind::Label, nullptr, "Join Field1", 120, 2010, 4260, 255},
    {"List3", ControlKind::List, nullptr, "", 120, 2280, 4260, 1500},
    {"Label4", ControlKind::Label, nullptr, "Join Field 2", 4620, 2010, 4260, 255},
    {"List4", ControlKind::List, nullptr, "", 4620, 2280, 4260, 1500},
    {"Option1(0)", ControlKind::Option, nullptr, "", 120, 3900, 8760, 285},
    {"Option1(1)", ControlKind::Option, nullptr, "", 120, 4230, 8760, 285},
    {"Option1(2)", ControlKind::Option, nullptr, "", 120, 4560, 8760, 285},
    {"Command1", ControlKind::Button, nullptr, "OK", 6240, 5010, 1260, 375},
    {"Command2", ControlKind::Button, nullptr, "Cancel", 7620, 5010, 1260, 375},
};

constexpr int WindowWidth = 9000;
constexpr int WindowHeight = 5520;

} // namespace

JoinDialogControls buildJoinDialogControls(QWidget *window)
{
    ui::buildControls(window, Design);
    window->setFixedSize(ui::twipsSize(WindowWidth, WindowHeight));

    JoinDialogControls c{};
    for (const char *name : {"List1", "List2"})
        c.tables << ui::control<QListWidget>(window, name);
    for (const char *name : {"List3", "List4"})
        c.fields << ui::control<QListWidget>(window, name);
    for (const char *name : {"Option1(0)", "Option1(1)", "Option1(2)"})
        c.kinds << ui::control<QRadioButton>(window, name);
    c.ok = ui::control<QPushButton>(window, "Command1");
    c.cancel = ui::control<QPushButton>(window, "Command2");
    return c;
}

} // namespace query
