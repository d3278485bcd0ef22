#include "sheetrenderer.h"

#include "labelrows.h"

#include <QAbstractTextDocumentLayout>
#include <QImage>
#include <QPainter>
#include <QPen>
#include <QTextDocument>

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

int SheetRenderer::firstBox() const
{
    return m_nextSheet == 0 ? m_start - 1 : 0;
}

std::shared_ptr<QTextDocument> SheetRenderer::currentLabel()
{
    if (!m_current) {
        std::unique_ptr<QTextDocument> label = m_merge->merge([this](int column) { return m_rows->value(column); });
        label->documentLayout()->setPaintDevice(designDevice());
        label->setUseDesignMetrics(true);
        label->setDocumentMargin(InnerMargin);
        label->setTextWidth(m_layout.stock().width * DesignUnitsPerInch);
        m_current = std::move(label);
    }
    return m_current;
}

void SheetRenderer::passLabel()
{
    if (++m_copy < m_copies)
        return;
    m_copy = 0;
    m_current.reset();
    m_rows->next();
}

LabelSheet SheetRenderer::nextSheet()
{
    LabelSheet sheet;
    sheet.index = m_nextSheet;
    for (int box = firstBox(); box < m_layout.labelsPerSheet() && !atEnd(); ++box) {
        sheet.labels.append({box, currentLabel()});
        passLabel();
    }
    ++m_nextSheet;
    return sheet;
}

void SheetRenderer::skipSheets(qint64 count)
{
    for (; count > 0 && !atEnd(); --count) {
        for (int box = firstBox(); box < m_layout.labelsPerSheet() && !atEnd(); ++box)
            passLabel();
        ++m_nextSheet;
    }
}

void SheetRenderer::draw(QPainter &painter, const LabelSheet &sheet, bool outlines) const
{
    if (outlines) {
        painter.save();
        painter.setPen(QPen(Qt::lightGray, 0));
        painter.setBrush(Qt::NoBrush);
        for (int box = 0; box < m_layout.labelsPerSheet(); ++box)
            painter.drawRect(m_layout.labelBox(box));
        painter.restore();
    }
    const double designScale = PointsPerInch / DesignUnitsPerInch;
    for (const LabelSheet::Label &label : sheet.labels) {
        const QRectF box = m_layout.labelBox(label.box);
        painter.save();
        painter.translate(box.topLeft());
        painter.scale(designScale, designScale);
        const QRectF clip(0, 0, box.width() / designScale, box.height() / designScale);
        painter.setClipRect(clip, Qt::IntersectClip);
        label.text->drawContents(&painter, clip);
        painter.restore();
    }
}

void SheetRenderer::scaleToPoints(QPainter &painter)
{
    const QPaintDevice *device = painter.device();
    painter.scale(device->logicalDpiX() / PointsPerInch, device->logicalDpiY() / PointsPerInch);
}

} // namespace print
