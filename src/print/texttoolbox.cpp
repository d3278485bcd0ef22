/*
 * Builds a font dialog from a control table, fills it from the selection in the bound layout text,
 * and merges the chosen format back onto that selection. load() fills the font and size lists with
 * their signals blocked. It then sets each control only where every selected fragment agrees, as
 * selectionStyle works out. Any control change redraws the sample through updateSample. apply()
 * always sets bold, italic and underline, but changes the family and size only when one is chosen.
 */
#include "texttoolbox.h"

#include <controldesign.h>
#include <twips.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>

namespace print {

namespace {

using ui::ControlKind;

// Each row gives a name, a kind, a parent, a caption, then left, top, width and height in twips.
const ui::ControlDesign Design[] = {
    {"Frame1", ControlKind::Frame, nullptr, "Font Options", 120, 60, 4320, 3900},
    {"Label1", ControlKind::Label, "Frame1", "Font Style", 120, 300, 2400, 255},
    {"List1", ControlKind::List, "Frame1", "", 120, 570, 2400, 2040},
    {"Label2", ControlKind::Label, "Frame1", "Size", 2700, 300, 1440, 255},
    {"Combo1", ControlKind::Picker, "Frame1", "", 2700, 570, 1440, 315},
    {"Check1", ControlKind::Check, "Frame1", "Bold", 2700, 1020, 1440, 300},
    {"Check2", ControlKind::Check, "Frame1", "Italic", 2700, 1380, 1440, 300},
    {"Check3", ControlKind::Check, "Frame1", "Underline", 2700, 1740, 1440, 300},
    {"Label3", ControlKind::Label, "Frame1", "Sample", 120, 2700, 2400, 255},
    {"Text1", ControlKind::TextBox, "Frame1", "AaBbCcDdEeFf", 120, 2970, 2400, 780},
    {"Command1", ControlKind::Button, "Frame1", "Apply", 2700, 3180, 1440, 420},
};

// The sizes offered in the picker; apply() and updateSample() read whatever text the picker shows
// through pointSizeOf.
const char *const Sizes[] = {"6", "8", "9", "10", "12", "14", "16", "18", "20", "24", "28", "30", "36", "48", "56", "72"};

constexpr double SmallestSize = 1;
constexpr double LargestSize = 1638;

// The first value seeds shared, a later different value clears it, and a cleared value stays
// cleared: bold true, true, false, true ends empty.
template <typename T>
void agree(std::optional<T> &shared, bool &first, const T &value)
{
    if (first)
        shared = value;
    else if (shared && *shared != value)
        shared.reset();
}

} // namespace

SelectionStyle selectionStyle(const QTextCursor &selection)
{
    SelectionStyle style;
    // With no selection every field is left empty, so load() leaves each control as it was.
    if (!selection.hasSelection())
        return style;
    const int start = selection.selectionStart();
    const int end = selection.selectionEnd();
    const QTextDocument *document = selection.document();
    bool first = true;
    // Starts at the block holding the selection's start and stops at the first block that begins
    // at or after its end.
    for (QTextBlock block = document->findBlock(start); block.isValid() && block.position() < end;
         block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            // Skips fragments lying wholly outside [start, end); a fragment only partly selected
            // still counts.
            if (fragment.position() + fragment.length() <= start || fragment.position() >= end)
                continue;
            const QTextCharFormat format = fragment.charFormat();
            const QFont font = format.font();
            agree(style.family, first, font.family());
            agree(style.size, first, font.pointSizeF());
            agree(style.bold, first, font.bold());
            agree(style.italic, first, font.italic());
            agree(style.underline, first, font.underline());
            first = false;
        }
    }
    return style;
}

std::optional<double> pointSizeOf(const QString &text)
{
    bool ok = false;
    const double size = text.trimmed().toDouble(&ok);
    // For example, " 12 " gives 12, while "0.5", "2000" or "abc" give nothing.
    if (!ok || size < SmallestSize || size > LargestSize)
        return std::nullopt;
    return size;
}

TextToolbox::TextToolbox(QTextEdit *layoutText, QWidget *parent) : QWidget(parent), m_layoutText(layoutText)
{
    setObjectName(QStringLiteral("Form16"));
    setWindowTitle(QStringLiteral("Text ToolBox"));
    ui::buildControls(this, Design);
    setFixedSize(ui::twipsSize(4560, 4080));
    m_fonts = ui::control<QListWidget>(this, "List1");
    m_sizes = ui::control<QComboBox>(this, "Combo1");
    m_bold = ui::control<QCheckBox>(this, "Check1");
    m_italic = ui::control<QCheckBox>(this, "Check2");
    m_underline = ui::control<QCheckBox>(this, "Check3");
    m_sample = ui::control<QLineEdit>(this, "Text1");
    connect(m_fonts, &QListWidget::currentRowChanged, this, &TextToolbox::updateSample);
    connect(m_sizes, &QComboBox::currentTextChanged, this, &TextToolbox::updateSample);
    for (QCheckBox *box : {m_bold, m_italic, m_underline})
        connect(box, &QCheckBox::toggled, this, &TextToolbox::updateSample);
    connect(ui::control<QPushButton>(this, "Command1"), &QPushButton::clicked, this, &TextToolbox::apply);
}

void TextToolbox::load()
{
    {
        // The blockers end before the selection is applied, so clearing and refilling fire no
        // updates, while the later changes do.
        const QSignalBlocker quietFonts(m_fonts);
        const QSignalBlocker quietSizes(m_sizes);
        m_fonts->clear();
        m_fonts->addItems(QFontDatabase::families());
        m_sizes->clear();
        for (const char *size : Sizes)
            m_sizes->addItem(QLatin1String(size));
        // Left blank, so a size is applied only when the selection agrees on one or a size is
        // picked.
        m_sizes->setCurrentIndex(-1);
        m_sizes->setEditText(QString());
    }
    if (m_layoutText) {
        const SelectionStyle style = selectionStyle(m_layoutText->textCursor());
        if (style.family) {
            // MatchFixedString compares without regard to case.
            const QList<QListWidgetItem *> found = m_fonts->findItems(*style.family, Qt::MatchFixedString);
            if (!found.isEmpty())
                m_fonts->setCurrentItem(found.first());
        }
        if (style.size) {
            // QString::number(12.0) gives "12", which matches a list entry; a size like 10.5 gives
            // "10.5", which is not listed, so the picker stays blank.
            const int index = m_sizes->findText(QString::number(*style.size));
            if (index >= 0)
                m_sizes->setCurrentIndex(index);
        }
        const std::pair<QCheckBox *, std::optional<bool>> boxes[] = {
            {m_bold, style.bold}, {m_italic, style.italic}, {m_underline, style.underline}};
        for (const auto &[box, value] : boxes) {
            // A property the selection disagrees on leaves its box as it was.
            if (value)
                box->setChecked(*value);
        }
    }
    updateSample();
}

void TextToolbox::updateSample()
{
    // Starts from the sample's current font, so an unchosen family or an unreadable size keeps its
    // last value.
    QFont font = m_sample->font();
    if (const QListWidgetItem *item = m_fonts->currentItem())
        font.setFamily(item->text());
    if (const std::optional<double> size = pointSizeOf(m_sizes->currentText()))
        font.setPointSizeF(*size);
    font.setBold(m_bold->isChecked());
    font.setItalic(m_italic->isChecked());
    font.setUnderline(m_underline->isChecked());
    m_sample->setFont(font);
}

void TextToolbox::apply()
{
    if (!m_layoutText)
        return;
    QTextCharFormat format;
    // Each box sets its property outright, so an unchecked Bold makes the text Normal weight.
    format.setFontWeight(m_bold->isChecked() ? QFont::Bold : QFont::Normal);
    format.setFontItalic(m_italic->isChecked());
    format.setFontUnderline(m_underline->isChecked());
    if (const QListWidgetItem *item = m_fonts->currentItem())
        format.setFontFamilies({item->text()});
    if (const std::optional<double> size = pointSizeOf(m_sizes->currentText()))
        format.setFontPointSize(*size);
    // With a selection, the format is merged into the selected text, and properties this format
    // leaves unset keep their existing values.
    m_layoutText->mergeCurrentCharFormat(format);
}

} // namespace print
