/*
 * Lays out the print window from a fixed table of controls placed in twips, then looks up each
 * control by name to fill PrintWindowControls. The field lists and the "+" and "-" buttons occupy
 * the same area as the source list. The entries with the final true are exactly the controls that
 * showFieldChoice shows later.
 */
#include "printwindowcontrols.h"

#include <controldesign.h>
#include <twips.h>

#include <QFont>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

namespace print {

namespace {

using ui::ControlKind;

// The heading on top; the source list, or in its place the field lists with "+" and "-" between them;
// the three buttons at the foot.
const ui::ControlDesign Design[] = {
    {"Label1", ControlKind::Label, nullptr, "Select Query/Table", 120, 120, 5160, 315},
    {"List1", ControlKind::List, nullptr, "", 120, 525, 5160, 2415},
    {"List2", ControlKind::List, nullptr, "", 120, 525, 2280, 2415, "", "", true},
    {"Command4", ControlKind::Button, nullptr, "+", 2520, 1140, 360, 375, "", "", true},
    {"Command5", ControlKind::Button, nullptr, "-", 2520, 1740, 360, 375, "", "", true},
    {"List3", ControlKind::List, nullptr, "", 3000, 525, 2280, 2415, "", "", true},
    {"Command1", ControlKind::Button, nullptr, "Print List", 120, 3105, 1095, 375},
    {"Command3", ControlKind::Button, nullptr, "Print Labels or Form letters", 1335, 3105, 2730, 375},
    {"Command2", ControlKind::Button, nullptr, "Cancel", 4185, 3105, 1095, 375},
};

// In twips like the positions in Design: 5400 by 3600 twips is 3.75 by 2.5 inches, which twipsSize
// turns into the fixed pixel size.
constexpr int WindowWidth = 5400;
constexpr int WindowHeight = 3600;
constexpr int HeadingSize = 12;

} // namespace

PrintWindowControls buildPrintWindowControls(QWidget *window)
{
    ui::buildControls(window, Design);
    window->setFixedSize(ui::twipsSize(WindowWidth, WindowHeight));

    PrintWindowControls c{};
    c.heading = ui::control<QLabel>(window, "Label1");
    // Starts from the label's own font and changes only its size and weight, so the family stays
    // as built.
    QFont heading = c.heading->font();
    heading.setPointSize(HeadingSize);
    heading.setBold(true);
    c.heading->setFont(heading);
    c.sources = ui::control<QListWidget>(window, "List1");
    c.fields = ui::control<QListWidget>(window, "List2");
    c.chosen = ui::control<QListWidget>(window, "List3");
    c.add = ui::control<QPushButton>(window, "Command4");
    c.remove = ui::control<QPushButton>(window, "Command5");
    c.printList = ui::control<QPushButton>(window, "Command1");
    c.labels = ui::control<QPushButton>(window, "Command3");
    c.cancel = ui::control<QPushButton>(window, "Command2");
    // Nothing is selected yet, so all three start disabled; chooseSource and showButtons enable
    // them as selections are made.
    c.add->setEnabled(false);
    c.remove->setEnabled(false);
    c.printList->setEnabled(false);
    return c;
}

} // namespace print
