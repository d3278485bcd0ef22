#include "maincontrols.h"

#include "programicons.h"

#include <datagrid.h>
#include <datasource.h>
#include <textholder.h>
#include <twips.h>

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

enum class Kind { Grid, Data, Frame, Picker, Button, Label, TextBox, Option, Check, Picture, RichText };

enum class Picture {
    None,
    Program,
    Busy,
    Error,
    Connection0,
    Connection1,
    Connection2,
    Request0,
    Request1,
    Request2
};

struct ControlSpec {
    const char *name;
    Kind kind;
    const char *parent; // a frame, or nullptr for the window
    const char *caption;
    const char *tag;
    int left, top, width, height; // twips, in the parent's coordinates
    bool hidden = false;
    const char *toolTip = "";
    Picture picture = Picture::None;
};

// The design: list grid top left, its picker and the status lines below it, the prefix list frame at the
// right with the command buttons under it, transfer icons between them. Order is creation order.
const ControlSpec Design[] = {
    {"DBGrid1", Kind::Grid, nullptr, "", "sXY", 120, 120, 7905, 3555},
    {"Data1", Kind::Data, nullptr, "", "", 120, 3435, 7905, 240, true},
    {"Label3", Kind::Label, nullptr, "", "rY", 120, 3735, 2400, 255},
    {"Label4", Kind::Label, nullptr, "", "rY", 2640, 3735, 3000, 255},
    {"Text1", Kind::TextBox, nullptr, "Waiting for user input. . .", "rY", 5760, 3720, 2265, 285, true},
    {"Frame2", Kind::Frame, nullptr, "", "rYsX", 120, 4035, 7905, 735},
    {"Combo1", Kind::Picker, "Frame2", "", "sX", 120, 270, 5175, 315},
    {"Command7", Kind::Button, "Frame2", "New. . .", "rX", 5415, 240, 1110, 375},
    {"Command1", Kind::Button, "Frame2", "Refresh", "rX", 6675, 240, 1110, 375},
    {"Frame3", Kind::Frame, nullptr, "", "rYsX", 120, 4815, 7305, 900},
    {"Label1", Kind::Label, "Frame3", "", "sX", 120, 180, 7065, 315},
    {"Label2", Kind::Label, "Frame3", "", "sX", 120, 525, 7065, 315},
    {"Image1", Kind::Picture, nullptr, "", "rY", 7545, 5025, 480, 480, false, "", Picture::Error},
    {"Image2(0)", Kind::Picture, nullptr, "", "rXY", 7545, 5025, 480, 480, true, "", Picture::Connection0},
    {"Image2(1)", Kind::Picture, nullptr, "", "rY", 7545, 5025, 480, 480, true, "", Picture::Connection1},
    {"Image2(2)", Kind::Picture, nullptr, "", "rY", 7545, 5025, 480, 480, true, "", Picture::Connection2},
    {"Image3(0)", Kind::Picture, nullptr, "", "rY", 7545, 5025, 480, 480, true, "", Picture::Request0},
    {"Image3(1)", Kind::Picture, nullptr, "", "rY", 7545, 5025, 480, 480, true, "", Picture::Request1},
    {"Image3(2)", Kind::Picture, nullptr, "", "rY", 7545, 5025, 480, 480, true, "", Picture::Request2},
    {"Frame1", Kind::Frame, nullptr, "Prefix List", "sYrX", 8145, 60, 3405, 4800},
    {"Data2", Kind::Data, "Frame1", "", "", 120, 240, 3165, 315},
    {"DBGrid2", Kind::Grid, "Frame1", "", "sY", 120, 585, 3165, 1710},
    {"Combo2", Kind::Picker, "Frame1", "", "rY", 120, 2370, 3165, 315},
    {"lblAC", Kind::Label, "Frame1", "Area Code:", "rY", 120, 2790, 1050, 255},
    {"txtAC", Kind::TextBox, "Frame1", "", "rY", 1185, 2745, 540, 315},
    {"lblPRE", Kind::Label, "Frame1", "Prefix:", "rY", 1800, 2790, 600, 255},
    {"txtPRE", Kind::TextBox, "Frame1", "", "rY", 2415, 2745, 540, 315},
    {"Option1(1)", Kind::Option, "Frame1", "Auto", "rY", 120, 3165, 900, 255},
    {"Option1(0)", Kind::Option, "Frame1", "Manual", "rY", 1080, 3165, 1050, 255},
    {"Check1", Kind::Check, "Frame1", "Auto Geocode", "rY", 120, 3495, 1800, 255},
    {"Command3", Kind::Button, "Frame1", "Edit Prefix List", "rY", 120, 3870, 1905, 375},
    {"Image4", Kind::Picture, "Frame1", "", "rY", 2625, 3810, 480, 480, true, "", Picture::Busy},
    {"Command2", Kind::Button, nullptr, "Import", "rXY", 8145, 4935, 1095, 375},
    {"Command4", Kind::Button, nullptr, "Export", "rXY", 9300, 4935, 1095, 375},
    {"Command5", Kind::Button, nullptr, "Print", "rXY", 10455, 4935, 1095, 375},
    {"cmdGetPhonNumbers", Kind::Button, nullptr, "Retrieve", "rXY", 8145, 5355, 1650, 375, false,
     "Retrieve List from internet"},
    {"Command6", Kind::Button, nullptr, "Geocode", "rXY", 9900, 5355, 1650, 375, false,
     "Geocode List via Internet"},
    {"Picture1", Kind::Picture, nullptr, "", "", 0, 0, 480, 480, true, "", Picture::Program},
    {"txtURL", Kind::TextBox, nullptr, "", "", 0, 0, 2400, 285, true},
    {"Text3", Kind::TextBox, nullptr, "", "", 0, 0, 2400, 285, true},
    {"txtPAGE", Kind::TextBox, nullptr, "", "", 0, 0, 600, 285, true},
    {"Text2", Kind::TextBox, nullptr, "", "", 0, 0, 600, 285, true},
    {"RichTextBox1", Kind::RichText, nullptr, "", "", 0, 0, 2400, 1200, true},
};

QPixmap pictureOf(Picture picture)
{
    switch (picture) {
    case Picture::None:
        break;
    case Picture::Program:
        return programIcon();
    case Picture::Busy:
        return busyMarkPicture();
    case Picture::Error:
        return transferIcon(TransferIcon::Error);
    default:
        return transferIcon(
            TransferIcon(int(TransferIcon::Connection0) + int(picture) - int(Picture::Connection0)));
    }
    return QPixmap();
}

QWidget *create(const ControlSpec &spec, QWidget *parent)
{
    const QString caption = QLatin1String(spec.caption);
    switch (spec.kind) {
    case Kind::Grid:
        return new ui::DataGrid(parent);
    case Kind::Data:
        return new ui::DataSource(parent);
    case Kind::Frame:
        return new QGroupBox(caption, parent);
    case Kind::Picker: {
        auto *picker = new QComboBox(parent);
        picker->setEditable(true);
        picker->setInsertPolicy(QComboBox::NoInsert);
        return picker;
    }
    case Kind::Button:
        return new QPushButton(caption, parent);
    case Kind::Label:
        return new QLabel(caption, parent);
    case Kind::TextBox:
        if (spec.hidden) // a run's working text: kept, never shown
            return new ui::TextHolder(caption, parent);
        return new QLineEdit(caption, parent);
    case Kind::Option:
        return new QRadioButton(caption, parent);
    case Kind::Check:
        return new QCheckBox(caption, parent);
    case Kind::Picture: {
        auto *picture = new QLabel(parent);
        picture->setPixmap(pictureOf(spec.picture));
        picture->setAlignment(Qt::AlignCenter);
        return picture;
    }
    case Kind::RichText:
        return new QTextEdit(parent);
    }
    return nullptr;
}

template <typename T>
T *find(QWidget *central, const char *name)
{
    return central->findChild<T *>(QLatin1String(name));
}

} // namespace

MainControls buildMainControls(QWidget *central)
{
    for (const ControlSpec &spec : Design) {
        QWidget *parent = spec.parent ? find<QWidget>(central, spec.parent) : central;
        QWidget *control = create(spec, parent);
        control->setObjectName(QLatin1String(spec.name));
        control->setProperty("tag", QLatin1String(spec.tag));
        control->setToolTip(QLatin1String(spec.toolTip));
        control->setGeometry(ui::twipsRect(spec.left, spec.top, spec.width, spec.height));
        if (spec.hidden)
            control->hide();
    }

    MainControls c{};
    c.grid1 = find<ui::DataGrid>(central, "DBGrid1");
    c.data1 = find<ui::DataSource>(central, "Data1");
    c.grid2 = find<ui::DataGrid>(central, "DBGrid2");
    c.data2 = find<ui::DataSource>(central, "Data2");
    c.frame1 = find<QGroupBox>(central, "Frame1");
    c.frame2 = find<QGroupBox>(central, "Frame2");
    c.frame3 = find<QGroupBox>(central, "Frame3");
    c.listPicker = find<QComboBox>(central, "Combo1");
    c.prefixPicker = find<QComboBox>(central, "Combo2");
    c.newTable = find<QPushButton>(central, "Command7");
    c.refresh = find<QPushButton>(central, "Command1");
    c.import = find<QPushButton>(central, "Command2");
    c.exportList = find<QPushButton>(central, "Command4");
    c.print = find<QPushButton>(central, "Command5");
    c.retrieve = find<QPushButton>(central, "cmdGetPhonNumbers");
    c.geocode = find<QPushButton>(central, "Command6");
    c.editPrefixes = find<QPushButton>(central, "Command3");
    c.areaCode = find<QLineEdit>(central, "txtAC");
    c.prefix = find<QLineEdit>(central, "txtPRE");
    c.autoMode = find<QRadioButton>(central, "Option1(1)");
    c.manualMode = find<QRadioButton>(central, "Option1(0)");
    c.autoGeocode = find<QCheckBox>(central, "Check1");
    c.busyMark = find<QLabel>(central, "Image4");
    c.recordCount = find<QLabel>(central, "Label3");
    c.runCounter = find<QLabel>(central, "Label4");
    c.statusLine1 = find<QLabel>(central, "Label1");
    c.statusLine2 = find<QLabel>(central, "Label2");
    c.trayOwner = find<QLabel>(central, "Picture1");
    c.errorIcon = find<QLabel>(central, "Image1");
    for (const char *name : {"Image2(0)", "Image2(1)", "Image2(2)"})
        c.connectionIcons << find<QLabel>(central, name);
    for (const char *name : {"Image3(0)", "Image3(1)", "Image3(2)"})
        c.requestIcons << find<QLabel>(central, name);
    c.transferState = find<ui::TextHolder>(central, "Text1");
    c.directoryUrl = find<ui::TextHolder>(central, "txtURL");
    c.requestUrl = find<ui::TextHolder>(central, "Text3");
    c.page = find<ui::TextHolder>(central, "txtPAGE");
    c.suffix = find<ui::TextHolder>(central, "Text2");
    c.textBuffer = find<QTextEdit>(central, "RichTextBox1");

    c.manualMode->setChecked(true);
    c.grid1->setDataSource(c.data1);
    c.grid2->setDataSource(c.data2);
    return c;
}

} // namespace app
