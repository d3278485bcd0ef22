/*
 * Draws text line by line on a QPrinter through a QPainter, keeping a print position in the
 * caller's units that m_scale turns into device pixels. The calls go: construct, begin, then
 * setPosition, setFont, print, endLine and drawLine as needed, then end or abort; the destructor
 * aborts a painter still active. Font metrics are made again on each setFont and give the
 * baseline, the advance and the line spacing.
 */
#include "pageprinter.h"

#include <QPen>
#include <QPrinter>

namespace print {

namespace {

constexpr double PointsPerInch = 72;

} // namespace

PagePrinter::PagePrinter(QPrinter &printer, double unitsPerInch, double margin)
    : m_printer(printer), m_scale(printer.resolution() / unitsPerInch), m_margin(margin)
{
    // Metrics exist from construction, so lineSpacing works before begin.
    setFont(m_font);
}

PagePrinter::~PagePrinter()
{
    if (m_painter.isActive())
        abort();
}

bool PagePrinter::begin()
{
    if (!m_painter.begin(&m_printer))
        return false;
    m_pages = 1;
    // A pen one point wide in device pixels whatever the caller's units, about 4.17 pixels at 300
    // dpi.
    m_painter.setPen(QPen(Qt::black, m_printer.resolution() / PointsPerInch));
    // Put on the painter now that it is active; before begin only the metrics were set.
    setFont(m_font);
    return true;
}

double PagePrinter::pageWidth() const
{
    return m_printer.width() / m_scale;
}

double PagePrinter::pageHeight() const
{
    return m_printer.height() / m_scale;
}

void PagePrinter::setPosition(double x, double y)
{
    m_x = x;
    m_y = y;
}

void PagePrinter::setFont(const QFont &font)
{
    m_font = font;
    // Sizes in points are taken at the printer's resolution, so text keeps its size at every quality.
    m_metrics.emplace(m_font, &m_printer);
    if (m_painter.isActive())
        m_painter.setFont(m_font);
}

double PagePrinter::lineSpacing() const
{
    return m_metrics->lineSpacing() / m_scale;
}

void PagePrinter::keepLineOnPage()
{
    // With margin 36 on a 792-point page and 12-point spacing, a line at y 750 goes to a new page
    // because 762 passes 756. A line at or above the top margin never does, so a line taller than
    // the page prints rather than breaking forever.
    if (m_y > m_margin && m_y + lineSpacing() > pageHeight() - m_margin)
        newPage();
}

void PagePrinter::print(const QString &text)
{
    if (text.isEmpty())
        return;
    keepLineOnPage();
    // y is the line's top; the ascent moves it down to the baseline.
    const QPointF baseline(toDevice(m_x), toDevice(m_y) + m_metrics->ascent());
    m_painter.drawText(baseline, text);
    m_x += m_metrics->horizontalAdvance(text) / m_scale;
}

void PagePrinter::endLine()
{
    // x goes to 0, not the margin, so callers set x themselves, as writeList does with
    // setX(Margin).
    m_x = 0;
    m_y += lineSpacing();
}

void PagePrinter::drawLine(QPointF from, QPointF to)
{
    m_painter.drawLine(from * m_scale, to * m_scale);
}

void PagePrinter::newPage()
{
    // A failed page is remembered so end reports the document as failed.
    if (!m_printer.newPage())
        m_failed = true;
    ++m_pages;
    m_y = m_margin;
}

bool PagePrinter::end()
{
    const bool ended = m_painter.end();
    // The painter is ended first whatever the outcome.
    return ended && !m_failed && m_printer.printerState() != QPrinter::Error;
}

void PagePrinter::abort()
{
    m_printer.abort();
    m_painter.end();
}

} // namespace print
