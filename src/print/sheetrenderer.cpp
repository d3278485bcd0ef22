/*
 * Lays merged label text out at a fixed 96 units an inch and places the labels on sheets.
 * LabelText lays each paragraph of a merged label out once, measuring against an image device set
 * to 96 dpi, and notes whether any text overflows. SheetRenderer walks the rows with m_row and
 * m_copy. It asks the LabelLayout for each label's sheet and box, and builds one LabelText per
 * row, which that row's copies share through m_current. When drawing, each label's design units
 * are mapped onto points inside its box.
 */
#include "sheetrenderer.h"

#include "labelrows.h"

#include <QImage>
#include <QPainter>
#include <QPen>
#include <QTextDocument>
#include <QTextLayout>

#include <algorithm>

namespace print {

namespace {

const double DesignUnitsPerInch = 96;
const double PointsPerInch = 72;
const double InnerMargin = DesignUnitsPerInch / 16;

// Where label text is measured: a device of 96 dots an inch, so a label lays out alike on every screen
// and printer.
QPaintDevice *designDevice()
{
    // Built once and shared by every layout; 96 / 0.0254 rounds to 3780 dots a metre.
    static QImage device = [] {
        QImage image(1, 1, QImage::Format_RGB32);
        const int dotsPerMeter = qRound(DesignUnitsPerInch / 0.0254);
        image.setDotsPerMeterX(dotsPerMeter);
        image.setDotsPerMeterY(dotsPerMeter);
        return image;
    }();
    return &device;
}

} // namespace

LabelText::LabelText(const LabelMerge &merge, const MergedLabel &label, const QSizeF &labelSize)
    : m_plainText(label.plainText())
{
    const QFont &font = merge.defaultFont();
    // Kept at least one unit wide, so a label narrower than its two margins still lays out.
    const double width = std::max(1.0, labelSize.width() - 2 * InnerMargin);
    double top = InnerMargin;
    for (qsizetype i = 0; i < label.paragraphs.size(); ++i) {
        // A paragraph that would start at or below the bottom edge is not laid out at all.
        if (top >= labelSize.height()) {
            m_fits = false;
            break;
        }
        const MergedParagraph &paragraph = label.paragraphs.at(i);
        const LabelMerge::ParagraphStyle &style = merge.paragraphStyles().at(i);
        // A paragraph with its own font uses that font, and its formats are not applied. An empty
        // paragraph takes its style's font, so its line keeps that style's height. Any other
        // paragraph uses the merge's default font with its formats.
        const QFont &paragraphFont = paragraph.font ? *paragraph.font : paragraph.text.isEmpty() ? style.font : font;
        // Binding the font to the design device makes its metrics those of 96 dpi, whatever device
        // draws later.
        auto layout = std::make_unique<QTextLayout>(paragraph.text, QFont(paragraphFont, designDevice()), designDevice());
        layout->setTextOption(style.option);
        if (!paragraph.font)
            layout->setFormats(paragraph.formats);
        layout->setCacheEnabled(true);
        layout->beginLayout();
        double y = 0;
        for (QTextLine line = layout->createLine(); line.isValid(); line = layout->createLine()) {
            line.setLineWidth(width);
            line.setPosition(QPointF(0, y));
            y += line.height();
            // Overflow is either a line too wide to break into the width, such as one long word,
            // or a line whose bottom passes the label's height.
            if (line.naturalTextWidth() > width || top + y > labelSize.height())
                m_fits = false;
            // The line that reaches the bottom edge is still kept, so its part inside the label
            // can be drawn clipped.
            if (top + y >= labelSize.height())
                break; // the rest would be clipped
        }
        layout->endLayout();
        // The paragraph's place is stored in the layout itself, which is why draw() passes a zero
        // offset.
        layout->setPosition(QPointF(InnerMargin, top));
        top += y;
        m_paragraphs.push_back(std::move(layout));
    }
}

LabelText::~LabelText() = default;

void LabelText::draw(QPainter &painter) const
{
    for (const auto &paragraph : m_paragraphs)
        paragraph->draw(&painter, QPointF());
}

QList<double> LabelText::lineTops() const
{
    QList<double> tops;
    for (const auto &paragraph : m_paragraphs) {
        for (int i = 0; i < paragraph->lineCount(); ++i)
            tops << paragraph->position().y() + paragraph->lineAt(i).y();
    }
    return tops;
}

// Rows already at their end count as none, so no merge is built. A start of 0 becomes 1, and a
// start past labelsPerSheet becomes its last label.
SheetRenderer::SheetRenderer(const LabelLayout &layout, const QTextDocument &labelTemplate, LabelRows *rows,
                             int start, int copies)
    : m_layout(layout), m_rows(rows && !rows->atEnd() ? rows : nullptr),
      m_start(std::clamp(start, 1, std::max(1, layout.labelsPerSheet()))), m_copies(std::max(1, copies))
{
    if (m_rows)
        m_merge.emplace(labelTemplate, m_rows->fieldNames());
}

SheetRenderer::~SheetRenderer() = default;

bool SheetRenderer::atEnd() const
{
    return !m_rows || m_rows->atEnd();
}

bool SheetRenderer::onNextSheet() const
{
    // Asks the layout where the next label, copy m_copy of row m_row, falls, and compares that
    // sheet with the one being built.
    return !atEnd() && m_layout.position(m_start, m_copies, m_row, m_copy).sheet == m_nextSheet;
}

std::shared_ptr<const LabelText> SheetRenderer::currentLabel()
{
    if (!m_current) {
        const MergedLabel label = m_merge->merge([this](int column) { return m_rows->value(column); });
        // The stock size times 96 puts the label in design units, to match designDevice().
        const QSizeF size(m_layout.stock().width * DesignUnitsPerInch, m_layout.stock().height * DesignUnitsPerInch);
        m_current = std::make_shared<const LabelText>(*m_merge, label, size);
    }
    return m_current;
}

void SheetRenderer::passLabel()
{
    // Each copy of a row reuses the cached text. Only after the last copy, for example the third
    // of three, does the row advance and the cached text get dropped.
    if (++m_copy < m_copies)
        return;
    m_copy = 0;
    m_current.reset();
    m_rows->next();
    ++m_row;
}

LabelSheet SheetRenderer::nextSheet()
{
    LabelSheet sheet;
    sheet.index = m_nextSheet;
    // Ends when the next label belongs to a later sheet or the rows run out.
    for (; onNextSheet(); passLabel())
        sheet.labels.append({m_layout.position(m_start, m_copies, m_row, m_copy).box, currentLabel()});
    ++m_nextSheet;
    return sheet;
}

void SheetRenderer::skipSheets(qint64 count)
{
    for (; count > 0 && !atEnd(); --count) {
        // The labels are passed without calling currentLabel(), so rows are stepped through but
        // never merged.
        while (onNextSheet())
            passLabel();
        // The index advances even for a sheet that received no labels.
        ++m_nextSheet;
    }
}

void SheetRenderer::draw(QPainter &painter, const LabelSheet &sheet, bool outlines) const
{
    if (outlines) {
        painter.save();
        // A pen width of 0 draws cosmetic lines one device pixel wide at any scale.
        painter.setPen(QPen(Qt::lightGray, 0));
        painter.setBrush(Qt::NoBrush);
        for (int box = 0; box < m_layout.labelsPerSheet(); ++box)
            painter.drawRect(m_layout.labelBox(box));
        painter.restore();
    }
    // Each label's transform set outright: the PDF then holds no saved state or clip for a label whose
    // text fits.
    const double designScale = PointsPerInch / DesignUnitsPerInch;
    const QTransform sheetTransform = painter.transform();
    const QPen pen = painter.pen();
    painter.setPen(Qt::black); // text without a colour of its own is black on the paper, whatever the screen's theme
    for (const LabelSheet::Label &label : sheet.labels) {
        const QRectF box = m_layout.labelBox(label.box);
        // Applied right to left: design units are scaled to points, offset to the box in sheet
        // points, then mapped by the painter's own transform; 96 units become 72 points.
        painter.setTransform(QTransform::fromScale(designScale, designScale)
                             * QTransform::fromTranslate(box.x(), box.y()) * sheetTransform);
        if (label.text->fits()) {
            label.text->draw(painter);
            continue;
        }
        painter.save();
        // The clip is in design units, so a box 144 points wide clips at 192 units.
        const QRectF clip(0, 0, box.width() / designScale, box.height() / designScale);
        // Intersecting keeps any clip the caller set, such as a preview's visible area.
        painter.setClipRect(clip, painter.hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
        label.text->draw(painter);
        painter.restore();
    }
    painter.setTransform(sheetTransform);
    painter.setPen(pen);
}

void SheetRenderer::scaleToPoints(QPainter &painter)
{
    const QPaintDevice *device = painter.device();
    // A 600 dpi printer, for example, gets a scale of 600 / 72, about 8.33 device dots a point.
    painter.scale(device->logicalDpiX() / PointsPerInch, device->logicalDpiY() / PointsPerInch);
}

} // namespace print
