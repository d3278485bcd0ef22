#include "calculatedfieldcontrols.h"

#include "keypad.h"

#include <controldesign.h>
#include <twips.h>

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

#include <vector>

namespace query {

namespace {

using ui::ControlKind;

// The expression across the top, the keypad below it on the left, the lists, values, sort and name on
// the right.
const ui::ControlDesign Design[] = {
    {"Text1", ControlKind::TextArea, nullptr, "", 120, 120, 7560, 1000},
    {"Label1", ControlKind::Label, nullptr, "Table / Query", 2520, 1240, 2400, 255},
    {"List1", ControlKind::List, nullptr, "", 2520, 1500, 2400, 1500},
    {"Label2", ControlKind::Label, nullptr, "Field List", 5040, 1240, 2640, 255},
    {"List2", ControlKind::List, nullptr, "", 5040, 1500, 2640, 1500},
    {"Combo1", ControlKind::Picker, nullptr, "", 2520, 3120, 2400, 315},
    {"Command4", ControlKind::Button, nullptr, "Get from Field", 5040, 3090, 1800, 375},
    {"Frame1", ControlKind::Frame, nullptr, "Sort Type", 2520, 3540, 2400, 1080},
    {"Option1(0)", ControlKind::Option, "Frame1", "Ascending", 120, 240, 2160, 255},
    {"Option1(1)", ControlKind::Option, "Frame1", "Descending", 120, 510, 2160, 255},
    {"Option1(2)", ControlKind::Option, "Frame1", "None", 120, 780, 2160, 255},
    {"Label3", ControlKind::Label, nullptr, "Field Name", 5040, 3540, 2640, 255},
    {"Text2", ControlKind::TextBox, nullptr, "", 5040, 3800, 2640, 315},
    {"Command1", ControlKind::Button, nullptr, "OK", 5040, 4245, 1260, 375},
    {"Command3", ControlKind::Button, nullptr, "Cancel", 6420, 4245, 1260, 375},
};

// The keypad: three keys a row under the expression.
constexpr int KeyLeft = 120;
constexpr int KeyTop = 1240;
constexpr int KeyWidth = 760;
constexpr int KeyHeight = 375;
constexpr int KeyStep = 790;
constexpr int KeyRowStep = 480;
constexpr int KeysPerRow = 3;

constexpr int WindowWidth = 7800;
constexpr int WindowHeight = 4740;

QByteArray keyName(const KeypadKey &key)
{
    return "Command2(" + QByteArray::number(key.index) + ')';
}

std::vector<ui::ControlDesign> design()
{
    static const std::vector<QByteArray> keyNames = [] {
        std::vector<QByteArray> names;
        for (const KeypadKey &key : keypadKeys())
            names.push_back(keyName(key));
        return names;
    }();
    std::vector<ui::ControlDesign> rows(std::begin(Design), std::end(Design));
    int place = 0;
    for (const KeypadKey &key : keypadKeys()) {
        rows.push_back({keyNames[place].constData(), ControlKind::Button, nullptr, key.caption,
                        KeyLeft + place % KeysPerRow * KeyStep, KeyTop + place / KeysPerRow * KeyRowStep,
                        KeyWidth, KeyHeight});
        ++place;
    }
    return rows;
}

} // namespace

CalculatedFieldControls buildCalculatedFieldControls(QWidget *window)
{
    ui::buildControls(window, design());
    window->setFixedSize(ui::twipsSize(WindowWidth, WindowHeight));

    CalculatedFieldControls c{};
    c.expression = ui::control<QPlainTextEdit>(window, "Text1");
    for (const KeypadKey &key : keypadKeys())
        c.keys << ui::control<QPushButton>(window, keyName(key).constData());
    c.tables = ui::control<QListWidget>(window, "List1");
    c.fields = ui::control<QListWidget>(window, "List2");
    c.values = ui::control<QComboBox>(window, "Combo1");
    c.getValues = ui::control<QPushButton>(window, "Command4");
    for (const char *name : {"Option1(0)", "Option1(1)", "Option1(2)"})
        c.sorts << ui::control<QRadioButton>(window, name);
    c.fieldName = ui::control<QLineEdit>(window, "Text2");
    c.ok = ui::control<QPushButton>(window, "Command1");
    c.cancel = ui::control<QPushButton>(window, "Command3");
    return c;
}

} // namespace query
