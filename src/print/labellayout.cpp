/*
 * Checks a label stock's measurements and turns them into sheet geometry. LabelLayout moves the
 * stock's margins by the printer offsets, sets a negative result to 0 with a notice, and places
 * each box in points at 72 per inch. position and sheetCount map a row's copies, counted from a
 * start label, onto sheets and boxes. stockProblem holds the range checks; the layout itself only
 * guards against a zero label count when it divides.
 */
#include "labellayout.h"

#include <algorithm>
#include <cmath>

namespace print {

namespace {

const double PointsPerInch = 72;
const int MostLabels = 100;      // across or down
const double LongestLength = 100; // inches

bool usableLength(double inches)
{
    return inches > 0 && inches <= LongestLength; // false for NaN too
}

bool usableMargin(double inches)
{
    // Unlike a length, a margin may be 0.
    return inches >= 0 && inches <= LongestLength;
}

bool usableCount(int count)
{
    return count >= 1 && count <= MostLabels;
}

// "0.25" from 0.2500000001: three decimals, trailing zeros dropped.
QString inchesText(double inches)
{
    QString text = QString::number(inches, 'f', 3);
    while (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    // Example: 2.0 gives "2.000", then "2." and finally "2".
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    return text;
}

} // namespace

std::optional<QString> stockProblem(const schema::LabelStock &stock)
{
    // Checked before the ranges so that a stock with no style chosen gets its own message.
    if (stock.numberAcross == 0 || stock.numberDown == 0)
        return QStringLiteral("Select a label style first.");
    const bool usable = usableCount(stock.numberAcross) && usableCount(stock.numberDown)
                        && usableLength(stock.pageWidth) && usableLength(stock.pageHeight)
                        && usableLength(stock.width) && usableLength(stock.height)
                        && usableLength(stock.horizontalPitch) && usableLength(stock.verticalPitch)
                        && usableMargin(stock.sideMargin) && usableMargin(stock.topMargin);
    if (!usable)
        return QStringLiteral("The label style's measurements are not usable.");
    return std::nullopt;
}

QString numberText(double value)
{
    if (!std::isfinite(value))
        return QString::number(value);
    if (value == 0)
        return QStringLiteral("0");
    // Digits after the point so that 15 significant digits remain, then the zeros behind them dropped.
    const int magnitude = static_cast<int>(std::floor(std::log10(std::fabs(value))));
    // Example: -0.0625 has magnitude floor(log10 0.0625) = -2, so 16 decimals, and the trailing
    // zeros are dropped to leave "-0.0625". For 1e20 the magnitude is 20, decimals is 0 and the
    // whole number is printed.
    const int decimals = std::max(0, 14 - magnitude);
    QString text = QString::number(value, 'f', decimals);
    // Only digits after a point are trimmed, so "100" keeps its zeros.
    if (text.contains(QLatin1Char('.'))) {
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(QLatin1Char('.')))
            text.chop(1);
    }
    return text == QLatin1String("-0") ? QStringLiteral("0") : text;
}

LabelLayout::LabelLayout(const schema::LabelStock &stock, double horizontalOffset, double verticalOffset)
    : m_stock(stock), m_horizontalOffset(horizontalOffset), m_verticalOffset(verticalOffset)
{
    // Example: a side margin of 0.25 in. with an offset of 0.5 leaves -0.25, so the notice ends in
    // "-0.25" and m_side becomes 0. Because labelBox adds the offset back, a box starts at the
    // stock's own margin when nothing was clamped, and at the offset itself when it was.
    m_side = stock.sideMargin - horizontalOffset;
    m_top = stock.topMargin - verticalOffset;
    if (m_side < 0) {
        m_notices << QStringLiteral("Side margin is out of printable area press OK to interpolate:") + numberText(m_side);
        m_side = 0;
    }
    if (m_top < 0) {
        m_notices << QStringLiteral("Top margin is out of printable area press OK to interpolate") + numberText(m_top);
        m_top = 0;
    }
}

QSizeF LabelLayout::pageSize() const
{
    return QSizeF(m_stock.pageWidth, m_stock.pageHeight) * PointsPerInch;
}

QRectF LabelLayout::labelBox(int box) const
{
    // max(1) keeps the division defined when numberAcross is 0. Example: 3 across, box 7 gives row
    // 2, column 1.
    const int across = std::max(1, m_stock.numberAcross);
    const int row = box / across;
    const int column = box % across;
    const double x = m_horizontalOffset + m_side + column * m_stock.horizontalPitch;
    const double y = m_verticalOffset + m_top + row * m_stock.verticalPitch;
    return QRectF(x * PointsPerInch, y * PointsPerInch, m_stock.width * PointsPerInch,
                  m_stock.height * PointsPerInch);
}

QStringList LabelLayout::fitQuestions() const
{
    // The far edge of the last column. Example: side margin 0.1875, 3 across, pitch 2.75 and width
    // 2.625 reach 8.3125 in., which is 0.1875 inside an 8.5 in. page, so no question is asked.
    const double right = m_horizontalOffset + m_side + (m_stock.numberAcross - 1) * m_stock.horizontalPitch
                         + m_stock.width;
    const double bottom = m_verticalOffset + m_top + (m_stock.numberDown - 1) * m_stock.verticalPitch
                          + m_stock.height;
    const struct {
        double past;
        const char *edge;
    } edges[] = {{right - m_stock.pageWidth, "right"}, {bottom - m_stock.pageHeight, "bottom"}};
    QStringList questions;
    for (const auto &edge : edges) {
        if (edge.past >= 0.0005) // less is the sums' rounding
            questions << QStringLiteral("The labels reach past the %1 edge of the page by %2 in. Print anyway?")
                             .arg(QLatin1String(edge.edge), inchesText(edge.past));
    }
    return questions;
}

LabelLayout::Position LabelLayout::position(int start, int copies, qint64 row, int copy) const
{
    // Labels are numbered across sheets from 0. Example: 30 per sheet, start 5, 2 copies, row 13,
    // copy 1 gives label 4 + 26 + 1 = 31, so sheet 1, box 1.
    const qint64 n = std::max(1, labelsPerSheet());
    const qint64 label = start - 1 + row * copies + copy;
    return {label / n, static_cast<int>(label % n)};
}

qint64 LabelLayout::sheetCount(int start, int copies, qint64 rows) const
{
    const qint64 n = std::max(1, labelsPerSheet());
    // Example: start 5, 2 copies, 13 rows need 30 labels, so 1 sheet; 14 rows need 32, so 2. No
    // rows means no sheets, whatever the start.
    const qint64 labels = start - 1 + copies * rows;
    return rows <= 0 ? 0 : (labels + n - 1) / n;
}

} // namespace print
