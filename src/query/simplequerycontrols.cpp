#include "simplequerycontrols.h"

#include <datagrid.h>
#include <datasource.h>
#include <twips.h>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace query {

const char *const PickerPrompts[4] = {"Select County", "Select Zip Code", "Select City", "Select State"};

namespace {

enum class Kind { Frame, Label, TextBox, QueryBox, Picker, Check, Button, Data, Grid };

struct ControlSpec {
    Kind kind;
    const char *name;
    const char *parent; // a frame, or nullptr for the window
    const char *caption;
    int left, top, width, height; // twips
};

// Custom query on the left, pickers in the middle, tick boxes and buttons on the right, the rows below.
const ControlSpec Design[] = {
    {Kind::Frame, "Frame1", nullptr, "Export Table Custom Query", 120, 60, 3900, 3060},
    {Kind::QueryBox, "Text1", "Frame1", "", 120, 300, 3660, 2100},
    {Kind::Button, "Command7", "Frame1", "Execute Query", 120, 2520, 1770, 405},
    {Kind::Button, "Command2", "Frame1", "Test Query", 2010, 2520, 1770, 405},

    {Kind::Frame, "Frame2", nullptr, "Export Table Auto Query", 4140, 60, 3420, 3060},
    {Kind::Label, "Label1", "Frame2", "County", 120, 345, 1140, 255},
    {Kind::Picker, "Combo1", "Frame2", "", 1320, 300, 1980, 315},
    {Kind::Label, "Label2", "Frame2", "Zip Code", 120, 825, 1140, 255},
    {Kind::Picker, "Combo2", "Frame2", "", 1320, 780, 1980, 315},
    {Kind::Label, "Label3", "Frame2", "City", 120, 1305, 1140, 255},
    {Kind::Picker, "Combo3", "Frame2", "", 1320, 1260, 1980, 315},
    {Kind::Label, "Label4", "Frame2", "State", 120, 1785, 1140, 255},
    {Kind::Picker, "Combo4", "Frame2", "", 1320, 1740, 1980, 315},
    {Kind::Label, "Label5", "Frame2", "Table Name", 120, 2565, 1140, 255},
    {Kind::TextBox, "Text2", "Frame2", "", 1320, 2520, 1980, 315},

    {Kind::Check, "Check1", nullptr, "Don't Include County Name", 7680, 180, 3480, 315},
    {Kind::Check, "Check2", nullptr, "Combine First and Last Name", 7680, 600, 3480, 315},
    {Kind::Check, "Check3", nullptr, "Don't Format Phone Numbers", 7680, 1020, 3480, 315},
    {Kind::Check, "Check4", nullptr, "Separate Address Field", 7680, 1440, 3480, 315},
    {Kind::Check, "Check5", nullptr, "Don't Include Spouse Name", 7680, 1860, 3480, 315},
    {Kind::Check, "Check6", nullptr, "Separate Spouse Field", 7680, 2280, 3480, 315},
    {Kind::Check, "Check7", nullptr, "Export all Fields.", 7680, 2700, 3480, 315},

    {Kind::Button, "Command5", nullptr, "Clear Database", 11280, 150, 1800, 405},
    {Kind::Button, "Command4", nullptr, "Test Query", 11280, 690, 1800, 405},
    {Kind::Button, "Command1", nullptr, "Build Table", 11280, 1230, 1800, 405},
    {Kind::Button, "Command3", nullptr, "Export . . .", 11280, 1770, 1800, 405},
    {Kind::Button, "Command6", nullptr, "Close", 11280, 2715, 1800, 405},

    {Kind::Data, "Data1", nullptr, "", 120, 3240, 12960, 330},
    {Kind::Grid, "DBGrid1", nullptr, "", 120, 3630, 12960, 3600},
};

constexpr int WindowWidth = 13200;
constexpr int WindowHeight = 7350;

QWidget *create(const ControlSpec &spec, QWidget *parent)
{
    const QString caption = QLatin1String(spec.caption);
    switch (spec.kind) {
    case Kind::Frame:
        return new QGroupBox(caption, parent);
    case Kind::Label:
        return new QLabel(caption, parent);
    case Kind::TextBox:
        return new QLineEdit(caption, parent);
    case Kind::QueryBox:
        return new QPlainTextEdit(caption, parent);
    case Kind::Picker: {
        auto *picker = new QComboBox(parent);
        picker->setEditable(true);
        picker->setInsertPolicy(QComboBox::NoInsert);
        // Lists can hold thousands of ZIP codes: never measure them all for a size.
        picker->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        return picker;
    }
    case Kind::Check:
        return new QCheckBox(caption, parent);
    case Kind::Button:
        return new QPushButton(caption, parent);
    case Kind::Data:
        return new ui::DataSource(parent);
    case Kind::Grid:
        return new ui::DataGrid(parent);
    }
    return nullptr;
}

template <typename T>
T *find(QWidget *window, const char *name)
{
    return window->findChild<T *>(QLatin1String(name));
}

} // namespace

SimpleQueryControls buildSimpleQueryControls(QWidget *window)
{
    for (const ControlSpec &spec : Design) {
        QWidget *parent = spec.parent ? find<QWidget>(window, spec.parent) : window;
        QWidget *control = create(spec, parent);
        control->setObjectName(QLatin1String(spec.name));
        control->setGeometry(ui::twipsRect(spec.left, spec.top, spec.width, spec.height));
    }
    window->setFixedSize(ui::twipsSize(WindowWidth, WindowHeight));

    SimpleQueryControls c{};
    c.customQuery = find<QPlainTextEdit>(window, "Text1");
    c.executeQuery = find<QPushButton>(window, "Command7");
    c.testCustomQuery = find<QPushButton>(window, "Command2");
    c.county = find<QComboBox>(window, "Combo1");
    c.zip = find<QComboBox>(window, "Combo2");
    c.city = find<QComboBox>(window, "Combo3");
    c.state = find<QComboBox>(window, "Combo4");
    c.tableName = find<QLineEdit>(window, "Text2");
    for (const char *name : {"Check1", "Check2", "Check3", "Check4", "Check5", "Check6", "Check7"})
        c.boxes << find<QCheckBox>(window, name);
    c.clearDatabase = find<QPushButton>(window, "Command5");
    c.testQuery = find<QPushButton>(window, "Command4");
    c.buildTable = find<QPushButton>(window, "Command1");
    c.exportTable = find<QPushButton>(window, "Command3");
    c.close = find<QPushButton>(window, "Command6");
    c.data = find<ui::DataSource>(window, "Data1");
    c.grid = find<ui::DataGrid>(window, "DBGrid1");

    c.testCustomQuery->setEnabled(false); // until the custom query is edited
    c.exportTable->setEnabled(false);     // the export wizard is not part of the program yet
    c.grid->setDataSource(c.data);
    return c;
}

} // namespace query
