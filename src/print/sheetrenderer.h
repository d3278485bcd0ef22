#pragma once

#include "labellayout.h"
#include "labelmerge.h"

#include <QList>

#include <memory>
#include <vector>
#include <optional>

class QPainter;
class QTextDocument;
class QTextLayout;

namespace print {

class LabelRows;

// One label's text laid out at 96 units an inch, as the label layout shows it, inside the label's width
// less the inner margins; lines below the label's height are left out.
class LabelText
{
public:
    LabelText(const LabelMerge &merge, const MergedLabel &label, const QSizeF &labelSize);
    ~LabelText();
    LabelText(const LabelText &) = delete;
    LabelText &operator=(const LabelText &) = delete;

    // Draws at design units from the label's top-left corner.
    void draw(QPainter &painter) const;
    QString plainText() const { return m_plainText; }
    // False when some of the text reaches past the label, so that drawing it needs a clip.
    bool fits() const { return m_fits; }
    // The top of each line laid out, in design units from the label's top.
    QList<double> lineTops() const;

private:
    std::vector<std::unique_ptr<QTextLayout>> m_paragraphs;
    QString m_plainText;
    bool m_fits = true;
};

// The labels of one sheet: the boxes used and the merged text of each (a row's copies share one).
struct LabelSheet {
    struct Label {
        int box = 0;
        std::shared_ptr<const LabelText> text;
    };
    qint64 index = 0;
    QList<Label> labels;
};

// Lays the label source's rows out on sheets, one sheet at a time and reading each row once: copy m of
// row i is label start - 1 + i * copies + m, counted row by row across the sheets. Each label is the
// template merged with its row, laid out as the label layout shows it (96 units an inch) inside an inner
// margin of 1/16 in and drawn scaled to the box, clipped to it.
class SheetRenderer
{
public:
    // rows may be null or at its end: then every sheet is empty.
    SheetRenderer(const LabelLayout &layout, const QTextDocument &labelTemplate, LabelRows *rows, int start,
                  int copies);
    ~SheetRenderer();

    // True once every row's labels are on a sheet given out.
    bool atEnd() const;
    // The next sheet, its rows read; db::EngineError when a row cannot be read.
    LabelSheet nextSheet();
    // The index of the sheet nextSheet() gives, from 0.
    qint64 nextSheetIndex() const { return m_nextSheet; }
    // Steps over sheets without merging their labels.
    void skipSheets(qint64 count);

    // Draws a sheet on a painter whose units are points from the sheet's top-left corner; outlines adds
    // each box's outline in grey, as the preview shows them.
    void draw(QPainter &painter, const LabelSheet &sheet, bool outlines) const;

    // Sets painter's units to points on its device (a printer at its resolution, an image, a widget).
    static void scaleToPoints(QPainter &painter);

private:
    std::shared_ptr<const LabelText> currentLabel();
    void passLabel();
    bool onNextSheet() const; // the next label goes on the sheet nextSheet() gives

    LabelLayout m_layout;
    std::optional<LabelMerge> m_merge;
    LabelRows *m_rows;
    int m_start;
    int m_copies;
    qint64 m_nextSheet = 0;
    qint64 m_row = 0; // from the source's first
    int m_copy = 0;   // of the current row given out so far
    std::shared_ptr<const LabelText> m_current;
};

} // namespace print
