#pragma once

#include <labelstock.h>

#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <optional>

namespace print {

// Why a stock cannot be printed on: none chosen yet, or measurements no sheet has. Nothing when usable.
std::optional<QString> stockProblem(const schema::LabelStock &stock);

// A number as the notices show it: up to 15 significant digits, never an exponent ("-0.0625").
QString numberText(double value);

// Where a label box lies on a sheet. Printing passes the printer offsets (inches), which move the
// margins to the printable area; a margin left outside it is set to 0 with a notice. The preview passes
// none and gets no notices.
class LabelLayout
{
public:
    LabelLayout(const schema::LabelStock &stock, double horizontalOffset = 0, double verticalOffset = 0);

    const schema::LabelStock &stock() const { return m_stock; }
    // The notices to show before printing, in order (side margin, then top margin).
    const QStringList &notices() const { return m_notices; }
    double side() const { return m_side; } // inches, after the offsets
    double top() const { return m_top; }

    int labelsPerSheet() const { return m_stock.numberAcross * m_stock.numberDown; }
    QSizeF pageSize() const; // points
    // Box 0 to labelsPerSheet() - 1, row by row, in points from the sheet's top-left corner.
    QRectF labelBox(int box) const;

    // The questions to ask when the labels reach past the page's right or bottom edge, right first.
    QStringList fitQuestions() const;

    // Label copy `copy` of row `row` (both from 0) with the first sheet starting at label `start`
    // (from 1): its sheet and box.
    struct Position {
        qint64 sheet;
        int box;
    };
    Position position(int start, int copies, qint64 row, int copy) const;
    // Sheets for rows rows, each given copies labels, from label start on.
    qint64 sheetCount(int start, int copies, qint64 rows) const;

private:
    schema::LabelStock m_stock;
    double m_horizontalOffset;
    double m_verticalOffset;
    double m_side = 0;
    double m_top = 0;
    QStringList m_notices;
};

} // namespace print
