#pragma once

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPointF>
#include <QString>

#include <optional>

class QPrinter;

namespace print {

// A printer driven as a line printer: a print position in the caller's units, measured from the sheet's
// edges, text printed at it (the position moving on along the line), line ends at the font's line
// spacing and new pages when a line would pass the page's printable bottom. The units are the caller's:
// 72 an inch prints in points, 1440 an inch in twips.
class PagePrinter
{
public:
    // printer: set up for the document, full page. unitsPerInch: the caller's units. margin: in those
    // units, how far from the top and bottom edges the lines keep; a new page starts at y = margin.
    PagePrinter(QPrinter &printer, double unitsPerInch, double margin);
    ~PagePrinter();
    PagePrinter(const PagePrinter &) = delete;
    PagePrinter &operator=(const PagePrinter &) = delete;

    // Starts the document; false when the printer cannot take it.
    bool begin();

    double pageWidth() const;
    double pageHeight() const;

    double x() const { return m_x; }
    double y() const { return m_y; }
    void setPosition(double x, double y);
    void setX(double x) { m_x = x; }

    // The font's size is in points whatever the units.
    void setFont(const QFont &font);
    const QFont &font() const { return m_font; }
    // The font's line spacing in the caller's units.
    double lineSpacing() const;

    // Prints text at the position without ending the line; the position moves to the text's end. A line
    // that would pass the printable bottom goes to the top of a new page first.
    void print(const QString &text);
    // The position goes to the start of the next line (x = 0).
    void endLine();
    // A line of one point between two positions.
    void drawLine(QPointF from, QPointF to);
    void newPage();
    int pageCount() const { return m_pages; }

    // Ends the document; false when the printer failed on it.
    bool end();
    // Drops the document under way.
    void abort();

private:
    double toDevice(double units) const { return units * m_scale; }
    void keepLineOnPage();

    QPrinter &m_printer;
    QPainter m_painter;
    double m_scale;  // device pixels per unit
    double m_margin; // units
    QFont m_font;
    std::optional<QFontMetricsF> m_metrics; // of m_font on the printer
    double m_x = 0;
    double m_y = 0;
    int m_pages = 0;
    bool m_failed = false;
};

} // namespace print
