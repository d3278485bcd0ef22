/*
 * Builds the printing preferences dialog, places each control by twips, and fills its lists with
 * the paper sizes, the screen fonts and the font sizes. At start-up, applyItems turns the raw
 * items read from prefs.ini into list selections, a slider value and offset texts. preferences()
 * reads the same controls back as indices and texts in file order. save writes them to prefs.ini
 * in the program folder, then parses the offset texts into the program-wide print offsets.
 * Controls inside the three group boxes are placed relative to their box.
 */
#include "preferencesdialog.h"

#include <runflags.h>

#include <keyboard.h>
#include <placement.h>
#include <twips.h>

#include <QComboBox>
#include <QFontDatabase>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>

namespace app {

namespace {

// Creates a label owned by parent, places it at the twips rectangle, and returns it so a caller
// can adjust it, as the right-aligned "High" label does.
QLabel *caption(QWidget *parent, const char *name, const char *text, QRect twips)
{
    return ui::placed(new QLabel(QLatin1String(text), parent), name, twips);
}

// Every screen font once, in the order the system gives them.
QStringList screenFonts()
{
    QStringList fonts;
    for (const QString &family : QFontDatabase::families()) {
        // A linear search for each family keeps the first occurrence and the system's order.
        if (!fonts.contains(family))
            fonts << family;
    }
    return fonts;
}

// Parses the item and selects that index when it lies from -1 to the last entry. For example, an
// empty item reads as 0 and selects the first entry, while "42" in the 42-entry paper list is past
// the end and leaves the list as it is.
void selectIndex(QComboBox *list, const QString &item)
{
    const std::optional<int> index = numberItem(item);
    if (index && *index >= -1 && *index < list->count())
        list->setCurrentIndex(*index);
}

} // namespace

// prefs.ini stores each size's position in this list, so inserting or reordering entries changes
// which size a saved index selects.
const QStringList &PreferencesDialog::paperSizes()
{
    static const QStringList sizes = {
        QStringLiteral("Letter, 8 1/2 x 11 in."),
        QStringLiteral("Letter Small, 8 1/2 x 11 in."),
        QStringLiteral("Tabloid, 11 x 17 in."),
        QStringLiteral("Ledger, 17 x 11 in."),
        QStringLiteral("Legal, 8 1/2 x 14 in."),
        QStringLiteral("Statement, 5 1/2 x 8 1/2 in."),
        QStringLiteral("Executive, 7 1/2 x 10 1/2 in."),
        QStringLiteral("A3, 297 x 420 mm"),
        QStringLiteral("A4, 210 x 297 mm"),
        QStringLiteral("A4 Small, 210 x 297 mm"),
        QStringLiteral("A5, 148 x 210 mm"),
        QStringLiteral("B4, 250 x 354 mm"),
        QStringLiteral("B5, 182 x 257 mm"),
        QStringLiteral("Folio, 8 1/2 x 13 in."),
        QStringLiteral("Quarto, 215 x 275 mm"),
        QStringLiteral("10 x 14 in."),
        QStringLiteral("11 x 17 in."),
        QStringLiteral("8 1/2 x 11 in."),
        QStringLiteral("Envelope #9, 3 7/8 x 8 7/8 in."),
        QStringLiteral("Envelope #10, 4 1/8 x 9 1/2 in."),
        QStringLiteral("Envelope #11, 4 1/2 x 10 3/8 in."),
        QStringLiteral("Envelope #12, 4 1/2 x 11 in."),
        QStringLiteral("Envelope #14, 5 x 11 1/2 in."),
        QStringLiteral("C size sheet"),
        QStringLiteral("D size sheet"),
        QStringLiteral("E size sheet"),
        QStringLiteral("Envelope DL, 110 x 220 mm"),
        QStringLiteral("Envelope C5, 162 x 229 mm"),
        QStringLiteral("Envelope C3, 324 x 458 mm"),
        QStringLiteral("Envelope C4, 229 x 324 mm"),
        QStringLiteral("Envelope C6, 114 x 162 mm"),
        QStringLiteral("Envelope C65, 114 x 229 mm"),
        QStringLiteral("Envelope B4, 250 x 353 mm"),
        QStringLiteral("Envelope B5, 176 x 250 mm"),
        QStringLiteral("Envelope B6, 176 x 125 mm"),
        QStringLiteral("Envelope, 110 x 230 mm"),
        QStringLiteral("Envelope Monarch, 3 7/8 x 7 1/2 in."),
        QStringLiteral("Envelope, 3 5/8 x 6 1/2 in."),
        QStringLiteral("U.S. Standard Fanfold, 14 7/8 x 11 in."),
        QStringLiteral("German Standard Fanfold, 8 1/2 x 12 in."),
        QStringLiteral("German Legal Fanfold, 8 1/2 x 13 in."),
        QStringLiteral("User Defined"),
    };
    return sizes;
}

// Stored by index like the paper sizes, while fontSize() hands back the text, such as "12" for
// index 4.
const QStringList &PreferencesDialog::fontSizes()
{
    static const QStringList sizes = {"6",  "8",  "9",  "10", "12", "14", "16", "18",
                                      "20", "24", "28", "30", "36", "48", "56", "72"};
    return sizes;
}

PreferencesDialog::PreferencesDialog(ProgramFolder folder, QWidget *parent)
    : QDialog(parent), m_folder(std::move(folder))
{
    setObjectName(QStringLiteral("Form14"));
    setWindowTitle(QStringLiteral("Preferences"));
    // The dialog gets a fixed size, so it cannot be resized.
    setFixedSize(ui::twipsSize(4710, 2565));

    caption(this, "Label1", "Paper Size", ui::twipsRect(120, 150, 1000, 255));
    m_paperSize = ui::placed(new QComboBox(this), "Combo1", ui::twipsRect(1140, 120, 3450, 315));

    auto *quality = ui::placed(new QGroupBox(QStringLiteral("Print Quality"), this), "Frame1",
                          ui::twipsRect(120, 540, 2160, 900));
    m_quality = ui::placed(new QSlider(Qt::Horizontal, quality), "Slider1", ui::twipsRect(120, 270, 1920, 300));
    // The range is 1 to 4, and each page step moves one quality level.
    m_quality->setRange(LowestQuality, HighestQuality);
    m_quality->setPageStep(1);
    m_quality->setTickPosition(QSlider::TicksBelow);
    caption(quality, "Label2", "Draft", ui::twipsRect(120, 600, 600, 255));
    auto *high = caption(quality, "Label3", "High", ui::twipsRect(1440, 600, 600, 255));
    high->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    auto *offset = ui::placed(new QGroupBox(QStringLiteral("Printer Offset"), this), "Frame2",
                         ui::twipsRect(2400, 540, 2190, 900));
    caption(offset, "Label4", "Horiz", ui::twipsRect(120, 285, 600, 255));
    m_horizontal = ui::placed(new QLineEdit(offset), "Text1", ui::twipsRect(780, 255, 1290, 285));
    caption(offset, "Label5", "Vert", ui::twipsRect(120, 585, 600, 255));
    m_vertical = ui::placed(new QLineEdit(offset), "Text2", ui::twipsRect(780, 555, 1290, 285));

    auto *font =
        ui::placed(new QGroupBox(QStringLiteral("Font"), this), "Frame3", ui::twipsRect(120, 1500, 3300, 960));
    caption(font, "Label6", "Name", ui::twipsRect(120, 285, 600, 255));
    m_fontName = ui::placed(new QComboBox(font), "Combo2", ui::twipsRect(720, 255, 2460, 315));
    caption(font, "Label7", "Size", ui::twipsRect(120, 615, 600, 255));
    m_fontSize = ui::placed(new QComboBox(font), "Combo3", ui::twipsRect(720, 585, 900, 315));

    auto *ok =
        ui::placed(new QPushButton(QStringLiteral("OK"), this), "Command1", ui::twipsRect(3540, 2040, 1050, 375));
    // OK runs save, which hides the dialog itself; the dialog is never accepted or rejected here.
    connect(ok, &QPushButton::clicked, this, &PreferencesDialog::save);

    m_paperSize->addItems(paperSizes());
    m_fontName->addItems(screenFonts());
    m_fontSize->clear();
    m_fontSize->addItems(fontSizes());
    ui::orderTabsByLayout(this);
}

void PreferencesDialog::applyItems(const PreferenceItems &items)
{
    // The items follow file order: paper size, quality, horizontal offset, vertical offset, font
    // name, font size.
    selectIndex(m_paperSize, items[0]);
    if (const std::optional<int> quality = numberItem(items[1]))
        m_quality->setValue(*quality);
    // The offsets are kept as typed, and only applyOffsets parses them.
    m_horizontal->setText(items[2]);
    m_vertical->setText(items[3]);
    selectIndex(m_fontName, items[4]);
    selectIndex(m_fontSize, items[5]);
}

void PreferencesDialog::applyOffsets()
{
    // Each box is parsed on its own: "0.25" and "x" set the horizontal offset to 0.25 and leave
    // the vertical offset unchanged.
    if (const std::optional<double> horizontal = offsetValue(m_horizontal->text()))
        ui::printOffsets().horizontal = *horizontal;
    if (const std::optional<double> vertical = offsetValue(m_vertical->text()))
        ui::printOffsets().vertical = *vertical;
}

Preferences PreferencesDialog::preferences() const
{
    // Lists are saved as indices, with -1 when a list has no selection, and the offsets as their
    // raw text.
    return {m_paperSize->currentIndex(), m_quality->value(),         m_horizontal->text(),
            m_vertical->text(),          m_fontName->currentIndex(), m_fontSize->currentIndex()};
}

int PreferencesDialog::printQuality() const
{
    return m_quality->value();
}

QString PreferencesDialog::fontName() const
{
    return m_fontName->currentText();
}

QString PreferencesDialog::fontSize() const
{
    return m_fontSize->currentText();
}

void PreferencesDialog::save()
{
    hide();
    // The write's result is not checked, so the offsets are taken even when prefs.ini could not be
    // written.
    writePreferences(m_folder.filePath(QStringLiteral("prefs.ini")), preferences());
    applyOffsets();
}

} // namespace app
