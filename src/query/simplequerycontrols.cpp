#include "simplequerycontrols.h"

#include <controldesign.h>
#include <datagrid.h>
#include <datasource.h>
#include <twips.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace query {

const char *const PickerPrompts[4] = {"Select County", "Select Zip Code", "Select City", "Select State"};

namespace {

using ui::ControlKind;

// Custom query on the left, pickers in the middle, tick boxes and buttons on the right, the rows below.
const ui::ControlDesign Design[] = {
    {"Frame1", ControlKind::Frame, nullptr, "Export Table Custom Query", 120, 60, 3900, 3060},
    {"Text1", ControlKind::TextArea, "Frame1", "", 120, 300, 3660, 2100},
    {"Command7", ControlKind::Button, "Frame1", "Execute Query", 120, 2520, 1770, 405},
    {"Command2", ControlKind::Button, "Frame1", "Test Query", 2010, 2520, 1770, 405},

    {"Frame2", ControlKind::Frame, nullptr, "Export Table Auto Query", 4140, 60, 3420, 3060},
    {"Label1", ControlKind::Label, "Frame2", "County", 120, 345, 1140, 255},
    {"Combo1", ControlKind::Picker, "Frame2", "", 1320, 300, 1980, 315},
    {"Label2", ControlKind::Label, "Frame2", "Zip Code", 120, 825, 1140, 255},
    {"Combo2", ControlKind::Picker, "Frame2", "", 1320, 780, 1980, 315},
    {"Label3", ControlKind::Label, "Frame2", "City", 120, 1305, 1140, 255},
    {"Combo3", ControlKind::Picker, "Frame2", "", 1320, 1260, 1980, 315},
    {"Label4", ControlKind::Label, "Frame2", "State", 120, 1785, 1140, 255},
    {"Combo4", ControlKind::Picker, "Frame2", "", 1320, 1740, 1980, 315},
    {"Label5", ControlKind::Label, "Frame2", "Table Name", 120, 2565, 1140, 255},
    {"Text2", ControlKind::TextBox, "Frame2", "", 1320, 2520, 1980, 315},

    {"Check1", ControlKind::Check, nullptr, "Don't Include County Name", 7680, 180, 3480, 315},
    {"Check2", ControlKind::Check, nullptr, "Combine First and Last Name", 7680, 600, 3480, 315},
    {"Check3", ControlKind::Check, nullptr, "Don't Format Phone Numbers", 7680, 1020, 3480, 315},
    {"Check4", ControlKind::Check, nullptr, "Separate Address Field", 7680, 1440, 3480, 315},
    {"Check5", ControlKind::Check, nullptr, "Don't Include Spouse Name", 7680, 1860, 3480, 315},
    {"Check6", ControlKind::Check, nullptr, "Separate Spouse Field", 7680, 2280, 3480, 315},
    {"Check7", ControlKind::Check, nullptr, "Export all Fields.", 7680, 2700, 3480, 315},

    {"Command5", ControlKind::Button, nullptr, "Clear Database", 11280, 150, 1800, 405},
    {"Command4", ControlKind::Button, nullptr, "Test Query", 11280, 690, 1800, 405},
    {"Command1", ControlKind::Button, nullptr, "Build Table", 11280, 1230, 1800, 405},
    {"Command3", ControlKind::Button, nullptr, "Export . . .", 11280, 1770, 1800, 405},
    {"Command6", ControlKind::Button, nullptr, "Close", 11280, 2715, 1800, 405},

    {"Data1", ControlKind::Data, nullptr, "", 120, 3240, 12960, 330},
    {"DBGrid1", ControlKind::Grid, nullptr, "", 120, 3630, 12960, 3600},
};

constexpr int WindowWidth = 13200;
constexpr int WindowHeight = 7350;

} // namespace

SimpleQueryControls buildSimpleQueryControls(QWidget *window)
{
    ui::buildControls(window, Design);
    window->setFixedSize(ui::twipsSize(WindowWidth, WindowHeight));

    SimpleQueryControls c{};
    c.customQuery = ui::control<QPlainTextEdit>(window, "Text1");
    c.executeQuery = ui::control<QPushButton>(window, "Command7");
    c.testCustomQuery = ui::control<QPushButton>(window, "Command2");
    c.county = ui::control<QComboBox>(window, "Combo1");
    c.zip = ui::control<QComboBox>(window, "Combo2");
    c.city = ui::control<QComboBox>(window, "Combo3");
    c.state = ui::control<QComboBox>(window, "Combo4");
    c.tableName = ui::control<QLineEdit>(window, "Text2");
    for (const char *name : {"Check1", "Check2", "Check3", "Check4", "Check5", "Check6", "Check7"})
        c.boxes << ui::control<QCheckBox>(window, name);
    c.clearDatabase = ui::control<QPushButton>(window, "Command5");
    c.testQuery = ui::control<QPushButton>(window, "Command4");
    c.buildTable = ui::control<QPushButton>(window, "Command1");
    c.exportTable = ui::control<QPushButton>(window, "Command3");
    c.close = ui::control<QPushButton>(window, "Command6");
    c.data = ui::control<ui::DataSource>(window, "Data1");
    c.grid = ui::control<ui::DataGrid>(window, "DBGrid1");

    c.testCustomQuery->setEnabled(false); // until the custom query is edited
    c.grid->setDataSource(c.data);
    return c;
}

} // namespace query
