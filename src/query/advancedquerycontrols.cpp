#include "advancedquerycontrols.h"

#include <checklist.h>
#include <controldesign.h>
#include <datagrid.h>
#include <datasource.h>
#include <twips.h>
#include <urllink.h>

#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

namespace query {

namespace {

using ui::ControlKind;

// The rows on top, stretching with the window; below them the Tables/Query list stretching to the right,
// the other lists and the buttons following the right and bottom edges. The SQL text box lies over the
// lists and is shown in SQL View only.
const ui::ControlDesign Design[] = {
    {"Data1", ControlKind::Data, nullptr, "", 120, 60, 12720, 330},
    {"DBGrid1", ControlKind::Grid, nullptr, "", 120, 420, 12720, 3840, "sXY"},

    {"Label1", ControlKind::Label, nullptr, "Tables/Query", 120, 4380, 2520, 255, "rY"},
    {"List3", ControlKind::CheckList, nullptr, "", 120, 4650, 2520, 2760, "rysx"},
    {"Label2", ControlKind::Label, nullptr, "Dbl Click to Remove", 120, 7440, 2520, 255, "rY"},

    {"Label3", ControlKind::Label, nullptr, "Fields", 2760, 4380, 2760, 255, "rXY"},
    {"List1", ControlKind::CheckList, nullptr, "", 2760, 4650, 2760, 3045, "rXY"},
    {"Command9", ControlKind::Button, nullptr, "T", 5580, 4650, 375, 375, "rXY", "Move Selected to Top"},
    {"Command28", ControlKind::Button, nullptr, "^", 5580, 5085, 375, 375, "rXY", "Move Selected up One"},
    {"Command29", ControlKind::Button, nullptr, "v", 5580, 5520, 375, 375, "rXY", "Move Selected down One"},

    {"Label4", ControlKind::Label, nullptr, "Relations", 6060, 4380, 3000, 255, "rXY"},
    {"List2", ControlKind::CheckList, nullptr, "", 6060, 4650, 3000, 1170, "rXY"},
    {"Label5", ControlKind::Label, nullptr, "Dbl Click to remove join", 6060, 5850, 3000, 255, "rXY"},
    {"Label6", ControlKind::Label, nullptr, "Custom / Calculated Fields", 6060, 6150, 3000, 255, "rXY"},
    {"List4", ControlKind::CheckList, nullptr, "", 6060, 6420, 3000, 1020, "rXY"},
    {"Label7", ControlKind::Label, nullptr, "Dbl Click to remove custom field", 6060, 7440, 3000, 255, "rXY"},
    {"List7", ControlKind::List, nullptr, "", 6060, 6420, 3000, 1020, "", "", true},

    {"Command2", ControlKind::Button, nullptr, "Refresh", 9180, 4380, 1800, 405, "rXY"},
    {"Command3", ControlKind::Button, nullptr, "Save Query", 11040, 4380, 1800, 405, "rXY"},
    {"Command4", ControlKind::Button, nullptr, "Build Field", 9180, 4845, 1800, 405, "rXY"},
    {"Command5", ControlKind::Button, nullptr, "Add Join", 11040, 4845, 1800, 405, "rXY"},
    {"Command6", ControlKind::Button, nullptr, "Build Table From Query", 9180, 5310, 3660, 405, "rXY"},
    {"Command10", ControlKind::Button, nullptr, "Delete From Table", 9180, 5775, 1800, 405, "rXY"},
    {"Command11", ControlKind::Button, nullptr, "Append to Table", 11040, 5775, 1800, 405, "rXY"},
    {"Command7", ControlKind::Button, nullptr, "Export to file", 9180, 6240, 1800, 405, "rXY"},
    {"Command8", ControlKind::Button, nullptr, "Clear", 11040, 6240, 1800, 405, "rXY"},
    {"Option1(0)", ControlKind::Option, nullptr, "Design View", 9180, 6750, 1800, 300, "rXY"},
    {"Option1(1)", ControlKind::Option, nullptr, "SQL View", 11040, 6750, 1800, 300, "rXY"},
    {"URLLink1", ControlKind::Link, nullptr, "", 9180, 7620, 3660, 285, "rXY"},
    {"Command1", ControlKind::Button, nullptr, "Close", 11040, 7110, 1800, 405, "rXY"},

    {"Text2", ControlKind::TextArea, nullptr, "", 120, 4380, 8940, 3315, "rYsX", "", true},
};

constexpr int WindowWidth = 12960;
constexpr int WindowHeight = 8040;

} // namespace

AdvancedQueryControls buildAdvancedQueryControls(QWidget *window)
{
    ui::buildControls(window, Design);
    window->resize(ui::twipsSize(WindowWidth, WindowHeight));

    AdvancedQueryControls c{};
    c.data = ui::control<ui::DataSource>(window, "Data1");
    c.grid = ui::control<ui::DataGrid>(window, "DBGrid1");
    c.tables = ui::control<ui::CheckList>(window, "List3");
    c.fields = ui::control<ui::CheckList>(window, "List1");
    c.relations = ui::control<ui::CheckList>(window, "List2");
    c.custom = ui::control<ui::CheckList>(window, "List4");
    c.sorts = ui::control<QListWidget>(window, "List7");
    c.sql = ui::control<QPlainTextEdit>(window, "Text2");
    c.designView = ui::control<QRadioButton>(window, "Option1(0)");
    c.sqlView = ui::control<QRadioButton>(window, "Option1(1)");
    c.close = ui::control<QPushButton>(window, "Command1");
    c.refresh = ui::control<QPushButton>(window, "Command2");
    c.saveQuery = ui::control<QPushButton>(window, "Command3");
    c.buildField = ui::control<QPushButton>(window, "Command4");
    c.addJoin = ui::control<QPushButton>(window, "Command5");
    c.buildTable = ui::control<QPushButton>(window, "Command6");
    c.exportFile = ui::control<QPushButton>(window, "Command7");
    c.clear = ui::control<QPushButton>(window, "Command8");
    c.toTop = ui::control<QPushButton>(window, "Command9");
    c.deleteRows = ui::control<QPushButton>(window, "Command10");
    c.append = ui::control<QPushButton>(window, "Command11");
    c.up = ui::control<QPushButton>(window, "Command28");
    c.down = ui::control<QPushButton>(window, "Command29");
    c.link = ui::control<ui::URLLink>(window, "URLLink1");

    c.designView->setChecked(true);
    c.grid->setDataSource(c.data);
    return c;
}

} // namespace query
