#pragma once

#include <QString>
#include <QWidget>

#include <functional>
#include <span>

namespace ui {

// The kinds of control a window's design table can hold.
enum class ControlKind {
    Grid,     // DataGrid
    Data,     // DataSource; the caption is its caption
    Frame,    // QGroupBox
    Picker,   // editable QComboBox that never adds typed text as an entry; the caption is its edit text
    Button,   // QPushButton
    Label,    // QLabel
    TextBox,  // QLineEdit
    TextArea, // QPlainTextEdit
    Option,   // QRadioButton
    Check,    // QCheckBox
    RichText, // QTextEdit
    Link,     // URLLink; a caption replaces its default text
    List,        // QListWidget, one entry selected at a time
    CheckList,   // ui::CheckList, entries with check marks
    MultiList,   // QListWidget in which several entries can be selected
    ProgressBar, // QProgressBar without a text
    Tree,        // QTreeWidget of one column, no header; the caption is ignored
    Report,      // QTreeWidget as a flat list of rows with a header; the caption names the columns, "|" between
    DropDown,    // QComboBox that cannot be typed in
};

// One control of a window as designed. A window keeps its controls in a static table of these, in
// creation order (the order anchoring records them in); the tab order follows their places.
struct ControlDesign {
    const char *name;
    ControlKind kind;
    const char *parent; // a frame made by an earlier row, or nullptr for the window
    const char *caption;
    int left, top, width, height; // twips, in the parent's coordinates
    const char *tag = "";         // how the control follows the window's size (see anchoring.h)
    const char *toolTip = "";
    bool hidden = false;
};

// A window's own control for a row, or nullptr to take the shared kind. Lets a window make a subclass or
// dress a control (a picture) without the table growing columns only it needs.
using ControlFactory = std::function<QWidget *(const ControlDesign &design, QWidget *parent)>;

// A new control of the kind with the caption, as a design row makes it.
QWidget *createControl(ControlKind kind, const QString &caption, QWidget *parent);

// Makes every row's control on the window: named, tagged, with its tool tip, placed, hidden if designed so;
// then sets the tab order to the window's reading order.
void buildControls(QWidget *window, std::span<const ControlDesign> design,
                   const ControlFactory &factory = {});

// A control built by buildControls, found by name anywhere under the window; nullptr when there is no
// such control of that class.
template <typename T>
T *control(const QWidget *window, const char *name)
{
    return window->findChild<T *>(QLatin1String(name));
}

} // namespace ui
