/*
 * Builds the main window's controls from a fixed design table and gathers them into a MainControls
 * record. ui::buildControls makes each entry in order, asking createMainControl first. That
 * factory turns hidden text boxes into TextHolder objects and the names listed in Pictures into
 * centred labels drawing their icon, and returns null for the rest. buildMainControls then looks
 * each control up by its design name, ties each grid to its data source and starts in Manual mode.
 * Names used in the lookups must match the design entries exactly.
 */
#include "maincontrols.h"

#include "programicons.h"

#include <controldesign.h>
#include <datagrid.h>
#include <datasource.h>
#include <textholder.h>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTextEdit>

namespace app {

namespace {

using ui::ControlKind;

// The design: list grid top left, its picker and the status lines below it, the prefix list frame at the
// right with the command buttons under it, transfer icons between them. Order is creation order.
// Pictures are labels (see Pictures); a hidden text box holds a run's working text (see createMainControl).
const ui::ControlDesign Design[] = {
    {"DBGrid1", ControlKind::Grid, nullptr, "", 120, 120, 7905, 3555, "sXY"},
    {"Data1", ControlKind::Data, nullptr, "", 120, 3435, 7905, 240, "", "", true},
    {"Label3", ControlKind::Label, nullptr, "", 120, 3735, 2400, 255, "rY"},
    {"Label4", ControlKind::Label, nullptr, "", 2640, 3735, 3000, 255, "rY"},
    {"Text1", ControlKind::TextBox, nullptr, "Waiting for user input. . .", 5760, 3720, 2265, 285, "rY", "",
     true},
    {"Frame2", ControlKind::Frame, nullptr, "", 120, 4035, 7905, 735, "rYsX"},
    {"Combo1", ControlKind::Picker, "Frame2", "", 120, 270, 5175, 315, "sX"},
    {"Command7", ControlKind::Button, "Frame2", "New. . .", 5415, 240, 1110, 375, "rX"},
    {"Command1", ControlKind::Button, "Frame2", "Refresh", 6675, 240, 1110, 375, "rX"},
    {"Frame3", ControlKind::Frame, nullptr, "", 120, 4815, 7305, 900, "rYsX"},
    {"Label1", ControlKind::Label, "Frame3", "", 120, 180, 7065, 315, "sX"},
    {"Label2", ControlKind::Label, "Frame3", "", 120, 525, 7065, 315, "sX"},
    {"Image1", ControlKind::Label, nullptr, "", 7545, 5025, 480, 480, "rY"},
    {"Image2(0)", ControlKind::Label, nullptr, "", 7545, 5025, 480, 480, "rXY", "", true},
    {"Image2(1)", ControlKind::Label, nullptr, "", 7545, 5025, 480, 480, "rY", "", true},
    {"Image2(2)", ControlKind::Label, nullptr, "", 7545, 5025, 480, 480, "rY", "", true},
    {"Image3(0)", ControlKind::Label, nullptr, "", 7545, 5025, 480, 480, "rY", "", true},
    {"Image3(1)", ControlKind::Label, nullptr, "", 7545, 5025, 480, 480, "rY", "", true},
    {"Image3(2)", ControlKind::Label, nullptr, "", 7545, 5025, 480, 480, "rY", "", true},
    {"Frame1", ControlKind::Frame, nullptr, "Prefix List", 8145, 60, 3405, 4800, "sYrX"},
    {"Data2", ControlKind::Data, "Frame1", "", 120, 240, 3165, 315},
    {"DBGrid2", ControlKind::Grid, "Frame1", "", 120, 585, 3165, 1710, "sY"},
    {"Combo2", ControlKind::Picker, "Frame1", "", 120, 2370, 3165, 315, "rY"},
    {"lblAC", ControlKind::Label, "Frame1", "Area Code:", 120, 2790, 1050, 255, "rY"},
    {"txtAC", ControlKind::TextBox, "Frame1", "", 1185, 2745, 540, 315, "rY"},
    {"lblPRE", ControlKind::Label, "Frame1", "Prefix:", 1800, 2790, 600, 255, "rY"},
    {"txtPRE", ControlKind::TextBox, "Frame1", "", 2415, 2745, 540, 315, "rY"},
    {"Option1(1)", ControlKind::Option, "Frame1", "Auto", 120, 3165, 900, 255, "rY"},
    {"Option1(0)", ControlKind::Option, "Frame1", "Manual", 1080, 3165, 1050, 255, "rY"},
    {"Check1", ControlKind::Check, "Frame1", "Auto Geocode", 120, 3495, 1800, 255, "rY"},
    {"Command3", ControlKind::Button, "Frame1", "Edit Prefix List", 120, 3870, 1905, 375, "rY"},
    {"Image4", ControlKind::Label, "Frame1", "", 2625, 3810, 480, 480, "rY", "", true},
    {"Command2", ControlKind::Button, nullptr, "Import", 8145, 4935, 1095, 375, "rXY"},
    {"Command4", ControlKind::Button, nullptr, "Export", 9300, 4935, 1095, 375, "rXY"},
    {"Command5", ControlKind::Button, nullptr, "Print", 10455, 4935, 1095, 375, "rXY"},
    {"cmdGetPhonNumbers", ControlKind::Button, nullptr, "Retrieve", 8145, 5355, 1650, 375, "rXY",
     "Retrieve List from internet"},
    {"Command6", ControlKind::Button, nullptr, "Geocode", 9900, 5355, 1650, 375, "rXY",
     "Geocode List via Internet"},
    {"Picture1", ControlKind::Label, nullptr, "", 0, 0, 480, 480, "", "", true},
    {"txtURL", ControlKind::TextBox, nullptr, "", 0, 0, 2400, 285, "", "", true},
    {"Text3", ControlKind::TextBox, nullptr, "", 0, 0, 2400, 285, "", "", true},
    {"txtPAGE", ControlKind::TextBox, nullptr, "", 0, 0, 600, 285, "", "", true},
    {"Text2", ControlKind::TextBox, nullptr, "", 0, 0, 600, 285, "", "", true},
    {"RichTextBox1", ControlKind::RichText, nullptr, "", 0, 0, 2400, 1200, "", "", true},
};

// Turns each TransferIcon value into a plain function, since PictureDesign::draw takes no
// argument. For example, transferPicture<TransferIcon::Error> returns
// transferIcon(TransferIcon::Error).
template <TransferIcon Icon>
QPixmap transferPicture()
{
    return transferIcon(Icon);
}

// Pairs a design name with the function that draws its picture; the name is compared with
// ControlDesign::name.
struct PictureDesign {
    const char *name;
    // Called each time a matching label is created.
    QPixmap (*draw)();
};

// The labels that show a picture, and what each shows.
const PictureDesign Pictures[] = {
    {"Image1", transferPicture<TransferIcon::Error>},
    {"Image2(0)", transferPicture<TransferIcon::Connection0>},
    {"Image2(1)", transferPicture<TransferIcon::Connection1>},
    {"Image2(2)", transferPicture<TransferIcon::Connection2>},
    {"Image3(0)", transferPicture<TransferIcon::Request0>},
    {"Image3(1)", transferPicture<TransferIcon::Request1>},
    {"Image3(2)", transferPicture<TransferIcon::Request2>},
    {"Image4", busyMarkPicture},
    {"Picture1", programIcon},
};

// Hidden text boxes are tested first, so a hidden box never becomes a picture. Text1, txtURL,
// Text3, txtPAGE and Text2 all become TextHolders whose starting text is their caption, so Text1
// starts with Waiting for user input. . .
QWidget *createMainControl(const ui::ControlDesign &design, QWidget *parent)
{
    if (design.kind == ControlKind::TextBox && design.hidden) // a run's working text: kept, never shown
        return new ui::TextHolder(QLatin1String(design.caption), parent);
    // A linear search using qstrcmp, so a name must match exactly, including the index in
    // parentheses: Image2(1) draws Connection1.
    for (const PictureDesign &p : Pictures) {
        if (qstrcmp(p.name, design.name) == 0) {
            auto *picture = new QLabel(parent);
            // The picture is set at creation, so each hidden Image2 and Image3 label already holds
            // its icon while it starts hidden.
            picture->setPixmap(p.draw());
            picture->setAlignment(Qt::AlignCenter);
            return picture;
        }
    }
    return nullptr;
}

} // namespace

// Order matters. buildControls must have made every named control before the lookups, and the
// grids are tied to their sources only after both exist.
MainControls buildMainControls(QWidget *central)
{
    ui::buildControls(central, Design, createMainControl);
    // Value-initialised, so both lists start empty and every pointer is null until it is looked
    // up.
    MainControls c{};
    c.grid1 = ui::control<ui::DataGrid>(central, "DBGrid1");
    c.data1 = ui::control<ui::DataSource>(central, "Data1");
    c.grid2 = ui::control<ui::DataGrid>(central, "DBGrid2");
    c.data2 = ui::control<ui::DataSource>(central, "Data2");
    c.frame1 = ui::control<QGroupBox>(central, "Frame1");
    c.frame2 = ui::control<QGroupBox>(central, "Frame2");
    c.frame3 = ui::control<QGroupBox>(central, "Frame3");
    c.listPicker = ui::control<QComboBox>(central, "Combo1");
    c.prefixPicker = ui::control<QComboBox>(central, "Combo2");
    c.newTable = ui::control<QPushButton>(central, "Command7");
    c.refresh = ui::control<QPushButton>(central, "Command1");
    c.import = ui::control<QPushButton>(central, "Command2");
    c.exportList = ui::control<QPushButton>(central, "Command4");
    c.print = ui::control<QPushButton>(central, "Command5");
    c.retrieve = ui::control<QPushButton>(central, "cmdGetPhonNumbers");
    c.geocode = ui::control<QPushButton>(central, "Command6");
    c.editPrefixes = ui::control<QPushButton>(central, "Command3");
    c.areaCode = ui::control<QLineEdit>(central, "txtAC");
    c.prefix = ui::control<QLineEdit>(central, "txtPRE");
    c.autoMode = ui::control<QRadioButton>(central, "Option1(1)");
    c.manualMode = ui::control<QRadioButton>(central, "Option1(0)");
    c.autoGeocode = ui::control<QCheckBox>(central, "Check1");
    c.busyMark = ui::control<QLabel>(central, "Image4");
    c.recordCount = ui::control<QLabel>(central, "Label3");
    c.runCounter = ui::control<QLabel>(central, "Label4");
    c.statusLine1 = ui::control<QLabel>(central, "Label1");
    c.statusLine2 = ui::control<QLabel>(central, "Label2");
    c.trayOwner = ui::control<QLabel>(central, "Picture1");
    c.errorIcon = ui::control<QLabel>(central, "Image1");
    // Three labels each, in index order, so connectionIcons[i] is Image2(i) and requestIcons[i] is
    // Image3(i).
    for (const char *name : {"Image2(0)", "Image2(1)", "Image2(2)"})
        c.connectionIcons << ui::control<QLabel>(central, name);
    for (const char *name : {"Image3(0)", "Image3(1)", "Image3(2)"})
        c.requestIcons << ui::control<QLabel>(central, name);
    // These lookups ask for TextHolder, which createMainControl makes only for hidden text boxes.
    // txtAC and txtPRE are shown, so they are fetched as QLineEdit instead.
    c.transferState = ui::control<ui::TextHolder>(central, "Text1");
    c.directoryUrl = ui::control<ui::TextHolder>(central, "txtURL");
    c.requestUrl = ui::control<ui::TextHolder>(central, "Text3");
    c.page = ui::control<ui::TextHolder>(central, "txtPAGE");
    c.suffix = ui::control<ui::TextHolder>(central, "Text2");
    // RichTextBox1 is of the RichText kind, not a TextBox, so createMainControl returns null for
    // it and it is fetched as a QTextEdit.
    c.textBuffer = ui::control<QTextEdit>(central, "RichTextBox1");

    // Of the two option buttons, Manual starts checked and Auto unchecked.
    c.manualMode->setChecked(true);
    // Each grid shows the rows of its own source: DBGrid1 through Data1 and DBGrid2 through Data2.
    c.grid1->setDataSource(c.data1);
    c.grid2->setDataSource(c.data2);
    return c;
}

} // namespace app
