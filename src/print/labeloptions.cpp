/*
 * Builds the Label Options form from a twip design table and paints a sample sheet diagram under
 * its value boxes. load fills the stock picker from labels.mdb in the program folder. choose shows
 * a picked stock's picture and measurements, copies it into m_current and emits stockChosen. The
 * picker's rows and m_stocks are filled together, so a picker index is also an index into
 * m_stocks.
 */
#include "labeloptions.h"

#include <controldesign.h>
#include <dialogs.h>
#include <labelpicture.h>
#include <twips.h>

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpression>

namespace print {

namespace {

using ui::ControlKind;

// The diagram Image1 lies at (2880, 900), 4080 by 3600 twips; the value boxes sit on it, over the
// parts of the sheet they measure (see drawDiagram).
const ui::ControlDesign Design[] = {
    {"Label1", ControlKind::Label, nullptr, "Select Medium", 240, 120, 3000, 285},
    {"Combo2", ControlKind::Picker, nullptr, "Select Label Style", 240, 420, 6720, 315},
    {"Picture1", ControlKind::Label, nullptr, "", 240, 900, 2400, 2400},
    {"Image1", ControlKind::Label, nullptr, "", 2880, 900, 4080, 3600},
    {"txtTopMargin", ControlKind::TextBox, nullptr, "", 4380, 1440, 900, 240},
    {"txtSideMargin", ControlKind::TextBox, nullptr, "", 3060, 3690, 840, 240},
    {"txtWidth", ControlKind::TextBox, nullptr, "", 3990, 2190, 1080, 240},
    {"txtHeight", ControlKind::TextBox, nullptr, "", 3990, 3240, 1080, 240},
    {"txtHPitch", ControlKind::TextBox, nullptr, "", 5490, 2190, 1080, 240},
    {"txtVPitch", ControlKind::TextBox, nullptr, "", 5490, 3240, 1080, 240},
    {"lblAcross", ControlKind::Label, nullptr, "NO. Across:", 3990, 4560, 1440, 285},
    {"lblDown", ControlKind::Label, nullptr, "NO. Down:", 5490, 4560, 1440, 285},
    {"Label2", ControlKind::Label, nullptr, "Page Size", 240, 5010, 1000, 285},
    {"txtPageDesc", ControlKind::TextBox, nullptr, "", 1320, 5010, 5640, 285},
    {"Command1", ControlKind::Button, nullptr, "OK", 5760, 5460, 1200, 420},
};

// In Image1's pixels: the sheet, a few labels, and the names of the measures whose value boxes lie on
// them (the design table places the boxes at the same spots).
QPixmap drawDiagram(QSize size)
{
    QPixmap picture(size);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    // The sheet is inset 10 pixels on every side, so its outline stays inside the pixmap.
    const QRect sheet(10, 10, size.width() - 20, size.height() - 20);
    painter.setPen(schema::LabelPicture::SheetEdge);
    painter.drawRect(sheet);
    // Clipping to the sheet keeps sample labels from spilling past its edges when Image1 is small.
    painter.setClipRect(sheet.adjusted(1, 1, 0, 0));
    // Columns start at 10 + 60 = 70 and 170, each 84 wide, so the first spans 70 to 154 and the
    // second 170 to 254.
    const int side = 60, top = 60, width = 84, height = 56, hpitch = 100, vpitch = 70;
    // sheet.top() + top is 70: the first row's labels span 70 to 126, the second's 140 to 196.
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 2; ++column) {
            const QRect label(sheet.left() + side + column * hpitch, sheet.top() + top + row * vpitch, width, height);
            painter.fillRect(label, schema::LabelPicture::Label);
            painter.setPen(schema::LabelPicture::LabelEdge);
            painter.drawRect(label);
        }
    }
    // Captions use a 7-point copy of the painter's font so they fit between the sample labels.
    QFont small = painter.font();
    small.setPointSize(7);
    painter.setFont(small);
    painter.setPen(Qt::black);
    struct Caption {
        int x, y;
        const char *text;
    };
    // Baselines just above the value boxes of the design table.
    const Caption captions[] = {{100, 30, "Top Margin"}, {12, 180, "Side Margin"}, {74, 82, "Width"},
                                {74, 152, "Height"},     {174, 82, "H. Pitch"},    {174, 152, "V. Pitch"}};
    for (const Caption &c : captions)
        painter.drawText(QPoint(c.x, c.y), QLatin1String(c.text));
    // The vertical line marks the top margin, at x 90 from the sheet's top (y 10) down to the
    // first row (y 70). The horizontal line marks the side margin, at y 210 from the sheet's left
    // edge (x 10) to the first column (x 70).
    painter.drawLine(sheet.left() + side + 20, sheet.top(), sheet.left() + side + 20, sheet.top() + top);
    painter.drawLine(sheet.left(), sheet.top() + 200, sheet.left() + side, sheet.top() + 200);
    return picture;
}

} // namespace

// The form is fixed at 7200 by 6000 twips. Controls are fetched by the names used in Design, so a
// renamed entry there must be renamed in these lookups too.
LabelOptions::LabelOptions(const QString &programFolder, QWidget *parent)
    : QWidget(parent), m_programFolder(programFolder)
{
    setObjectName(QStringLiteral("Form13"));
    setWindowTitle(QStringLiteral("Label Options"));
    ui::buildControls(this, Design);
    setFixedSize(ui::twipsSize(7200, 6000));
    QLabel *heading = ui::control<QLabel>(this, "Label1");
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    m_picker = ui::control<QComboBox>(this, "Combo2");
    m_picture = ui::control<QLabel>(this, "Picture1");
    // Scaled contents stretch any stock picture to the 2400 by 2400 twips of Picture1.
    m_picture->setScaledContents(true);
    m_picture->setFrameShape(QFrame::Box);
    QLabel *diagram = ui::control<QLabel>(this, "Image1");
    diagram->setPixmap(drawDiagram(diagram->size()));
    // Every box whose name starts with "txt" becomes a frameless, read-only display, txtPageDesc
    // included.
    for (QLineEdit *box : findChildren<QLineEdit *>(QRegularExpression(QStringLiteral("^txt")))) {
        box->setFrame(false);
        box->setReadOnly(true);
    }
    // activated is emitted only for a user's pick, so load setting the index to -1 does not call
    // choose.
    connect(m_picker, &QComboBox::activated, this, &LabelOptions::choose);
    connect(ui::control<QPushButton>(this, "Command1"), &QPushButton::clicked, this, &LabelOptions::confirmed);
}

void LabelOptions::load()
{
    // The picker and m_stocks are cleared together, and m_current is left as it was until the user
    // picks again.
    m_picker->clear();
    m_stocks.clear();
    const LabelStockList read = readLabelStocks(QDir(m_programFolder).filePath(QStringLiteral("labels.mdb")));
    // When readLabelStocks reports an error its list is empty, so the picker stays empty after the
    // notice.
    if (!read.error.isEmpty())
        ui::Dialogs::instance().notice(this, read.error);
    m_stocks = read.stocks;
    for (const schema::LabelStock &stock : m_stocks)
        m_picker->addItem(stockPickerText(stock));
    m_picker->setCurrentIndex(-1);
    m_picker->setEditText(QStringLiteral("Select Label Style"));
}

void LabelOptions::choose(int index)
{
    // Indexes outside the list are ignored, which covers the -1 of a picker with nothing chosen.
    if (index < 0 || index >= m_stocks.size())
        return;
    const schema::LabelStock &stock = m_stocks[index];
    // A missing picture leaves the one shown before.
    const QPixmap picture(QDir(m_programFolder).filePath(schema::labelPictureFile(stock)));
    if (!picture.isNull())
        m_picture->setPixmap(picture);
    // Each length is shown through stockLengthText, so 0.1875 inches reads "0.1875" and 1 reads
    // "1.0000".
    const std::pair<const char *, double> lengths[] = {
        {"txtVPitch", stock.verticalPitch}, {"txtHPitch", stock.horizontalPitch},
        {"txtTopMargin", stock.topMargin},  {"txtSideMargin", stock.sideMargin},
        {"txtWidth", stock.width},          {"txtHeight", stock.height},
    };
    for (const auto &[name, inches] : lengths)
        ui::control<QLineEdit>(this, name)->setText(stockLengthText(inches));
    ui::control<QLineEdit>(this, "txtPageDesc")->setText(stock.pageDescription);
    // The count follows the colon directly, as in "NO. Across:3".
    ui::control<QLabel>(this, "lblAcross")->setText(QStringLiteral("NO. Across:%1").arg(stock.numberAcross));
    ui::control<QLabel>(this, "lblDown")->setText(QStringLiteral("NO. Down:%1").arg(stock.numberDown));
    // m_current is set before stockChosen, so receivers read the new stock.
    m_current = stock;
    emit stockChosen();
}

} // namespace print
