/*
 * Builds the utility window's controls from one declarative table, then looks each up by name into
 * a UtilityControls value and sets what the table does not: the drawn background, the colour of
 * the path labels, button icons, the read-only SQL view and the masked password. ui::buildControls
 * has to run first, because every later lookup finds a control by the name the table gave it.
 * Panels lists the frames that lie over one another at full size, and the window shows one of them
 * at a time.
 */
#include "dbutilcontrols.h"

#include "dbutilicons.h"

#include <controldesign.h>

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>

namespace dbutil {

namespace {

using ui::ControlKind;

// Every panel frame starts at the origin and has this full size, so the panels cover each other
// exactly.
constexpr int PanelWidth = 9075;
constexpr int PanelHeight = 5640;

// The task panels of later work stand as captioned frames with their path labels, so the window shows
// one panel at a time from the start.
const ui::ControlDesign Design[] = {
    {"picBackGround", ControlKind::Frame, nullptr, "", 0, 0, PanelWidth, PanelHeight},
    {"imgBackGround", ControlKind::Label, "picBackGround", "", 2940, 1620, 3180, 2400},

    {"fraStructure", ControlKind::Frame, nullptr, "", 0, 0, PanelWidth, PanelHeight},
    {"lblDBFileSpec(0)", ControlKind::Label, "fraStructure", "", 120, 120, 7920, 285},
    {"cmdClose", ControlKind::Button, "fraStructure", "", 8130, 75, 390, 360, "", "Close current database"},
    {"cmdExit", ControlKind::Button, "fraStructure", "", 8580, 75, 390, 360, "", "Exit program"},
    {"cmdDummy", ControlKind::Button, "fraStructure", "Hierarchy", 120, 480, 3360, 300},
    {"tvwHierarchy", ControlKind::Tree, "fraStructure", "", 120, 780, 3360, 4740},
    {"lvwProperties", ControlKind::Report, "fraStructure", "Property / Info|Value", 3600, 480, 5370, 5040},
    {"txtSQL", ControlKind::TextArea, "fraStructure", "", 3600, 3480, 5370, 2040, "", "", true},

    {"fraNewDBShell", ControlKind::Frame, nullptr, "Create new database shell", 0, 0, PanelWidth, PanelHeight,
     "", "", true},
    {"lblDBNewName", ControlKind::Label, "fraNewDBShell", "New database name:", 720, 960, 3000, 255},
    {"txtDBNewName", ControlKind::TextBox, "fraNewDBShell", "", 720, 1230, 6720, 315},
    {"cmdGetDBNewName", ControlKind::Button, "fraNewDBShell", "...", 7560, 1215, 480, 345, "",
     "Browse directories"},
    {"lblDBNewPassword", ControlKind::Label, "fraNewDBShell", "Password, if any:", 720, 1830, 3000, 255},
    {"txtDBNewPassword", ControlKind::TextBox, "fraNewDBShell", "", 720, 2100, 3360, 315},
    {"cmdCreateDB", ControlKind::Button, "fraNewDBShell", "Proceed", 5400, 3000, 1200, 405},
    {"cmdCreateDBShellCancel", ControlKind::Button, "fraNewDBShell", "Cancel", 6840, 3000, 1200, 405},

    {"fraCopyDatabase", ControlKind::Frame, nullptr, "Copy database structure", 0, 0, PanelWidth, PanelHeight,
     "", "", true},
    {"lblDBFileSpec(3)", ControlKind::Label, "fraCopyDatabase", "", 720, 480, 7920, 285},
    {"fraCopyTable", ControlKind::Frame, nullptr, "Copy table", 0, 0, PanelWidth, PanelHeight, "", "", true},
    {"lblDBFileSpec(4)", ControlKind::Label, "fraCopyTable", "", 720, 480, 7920, 285},
    {"fraDesignTable", ControlKind::Frame, nullptr, "Build new table/Add field and index", 0, 0, PanelWidth,
     PanelHeight, "", "", true},
    {"lblDBFileSpec(2)", ControlKind::Label, "fraDesignTable", "", 720, 480, 7920, 285},
    {"fraDesignQuery", ControlKind::Frame, nullptr, "Queries", 0, 0, PanelWidth, PanelHeight, "", "", true},
    {"fraTableRecords", ControlKind::Frame, nullptr, "Browse records", 0, 0, PanelWidth, PanelHeight, "", "",
     true},
    {"lblDBFileSpec(1)", ControlKind::Label, "fraTableRecords", "", 720, 480, 7920, 285},
    {"fraRecordCopy", ControlKind::Frame, nullptr, "Copy records", 0, 0, PanelWidth, PanelHeight, "", "", true},
    {"lblDBFileSpec(5)", ControlKind::Label, "fraRecordCopy", "", 720, 480, 7920, 285},
    {"fraLogin", ControlKind::Frame, nullptr, "Login", 0, 0, PanelWidth, PanelHeight, "", "", true},
};

// The order of c.panels, with fraStructure first. Each name here must match a Frame row of Design,
// because named finds the frame by that name.
const char *const Panels[] = {"fraStructure",  "fraNewDBShell",  "fraCopyDatabase", "fraCopyTable",
                              "fraDesignTable", "fraDesignQuery", "fraTableRecords", "fraRecordCopy",
                              "fraLogin"};

// A stack of database drums on the white background.
QPixmap backgroundPicture(QSize size)
{
    // The drum is half the width wide and a sixth of the height tall, centred. For example, a 300
    // by 240 picture gives w=150, h=40 and left=75.
    QPixmap pixmap(size);
    pixmap.fill(Qt::white);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor colour(0x20, 0x60, 0xa0);
    const int w = size.width() / 2;
    const int h = size.height() / 6;
    const int left = (size.width() - w) / 2;
    p.setPen(QPen(colour.darker(130), 2));
    // Drums are painted from the bottom (level 3) up. Each higher drum's bottom ellipse lands
    // exactly on the top ellipse of the drum below and paints over it. In the example, level 3 has
    // top 140 and reaches y 220; level 2's bottom ellipse starts at 140.
    for (int level = 3; level >= 0; --level) {
        const int top = h / 2 + level * h;
        // The lighter factor runs from 125 at the bottom drum to 170 at the top one, so the stack
        // brightens upward.
        p.setBrush(colour.lighter(170 - level * 15));
        // Body, then bottom rim, then top face: the top ellipse is painted last, so it sits over
        // the body's upper edge.
        p.drawRect(left, top + h / 2, w, h);
        p.drawEllipse(left, top + h, w, h);
        p.drawEllipse(left, top, w, h);
    }
    return pixmap;
}

// A thin wrapper, so every lookup below has the same form, typed to the kind of control its Design
// row makes.
template <typename T>
T *named(QWidget *client, const char *name)
{
    return ui::control<T>(client, name);
}

} // namespace

UtilityControls buildUtilityControls(QWidget *client)
{
    // This has to come before any lookup; the lookups only find controls that this call has made.
    ui::buildControls(client, Design);
    UtilityControls c{};
    c.background = named<QGroupBox>(client, "picBackGround");
    c.backgroundPicture = named<QLabel>(client, "imgBackGround");
    c.structure = named<QGroupBox>(client, "fraStructure");
    // Names are built as lblDBFileSpec(0) to (5) in order, so fileSpec[i] is the label with that
    // number.
    for (int i = 0; i < 6; ++i)
        c.fileSpec << named<QLabel>(client, QStringLiteral("lblDBFileSpec(%1)").arg(i).toLatin1().constData());
    c.close = named<QPushButton>(client, "cmdClose");
    c.exit = named<QPushButton>(client, "cmdExit");
    c.hierarchyHeader = named<QPushButton>(client, "cmdDummy");
    c.hierarchy = named<QTreeWidget>(client, "tvwHierarchy");
    c.properties = named<QTreeWidget>(client, "lvwProperties");
    c.sql = named<QPlainTextEdit>(client, "txtSQL");
    c.newShell = named<QGroupBox>(client, "fraNewDBShell");
    c.newName = named<QLineEdit>(client, "txtDBNewName");
    c.browseNewName = named<QPushButton>(client, "cmdGetDBNewName");
    c.newPassword = named<QLineEdit>(client, "txtDBNewPassword");
    c.createShell = named<QPushButton>(client, "cmdCreateDB");
    c.cancelShell = named<QPushButton>(client, "cmdCreateDBShellCancel");
    for (const char *panel : Panels)
        c.panels << named<QGroupBox>(client, panel);

    // The selector names picBackGround alone, so the rule does not restyle group boxes placed
    // inside it.
    c.background->setStyleSheet(QStringLiteral("QGroupBox#picBackGround { background: white; border: none; }"));
    // The picture is drawn at the size the label already has, so this call depends on
    // buildControls having placed it.
    c.backgroundPicture->setPixmap(backgroundPicture(c.backgroundPicture->size()));
    for (QLabel *label : c.fileSpec)
        label->setStyleSheet(QStringLiteral("color: darkred;"));
    // Keys must match rows of the icon table in utilityIcon; an unknown key would give a null
    // icon.
    c.close->setIcon(utilityIcon(QStringLiteral("imgClosed")));
    c.exit->setIcon(utilityIcon(QStringLiteral("lt")));
    c.sql->setReadOnly(true);
    // Long statements keep their own line breaks instead of being rewrapped to the view's width.
    c.sql->setLineWrapMode(QPlainTextEdit::NoWrap);
    c.newPassword->setEchoMode(QLineEdit::Password);
    c.newPassword->setStyleSheet(QStringLiteral("lineedit-password-character: 42;"));
    // Only one property row can be selected at a time.
    c.properties->setSelectionMode(QAbstractItemView::SingleSelection);
    return c;
}

} // namespace dbutil
