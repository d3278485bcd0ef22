#pragma once

#include "labellayout.h"
#include "labelmerge.h"

#include <QList>

#include <memory>
#include <optional>

class QPainter;
class QTextDocument;

namespace print {

class LabelRows;

// The labels of one sheet: the boxes used and the merged text of each (a row's copies share one).
struct LabelSheet {
    struct Label {
        int box = 0;
        std::shared_ptr<QTextDocument> text;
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
    std::shared_ptr<QTextDocument> currentLabel();
    void passLabel();
    int firstBox() const;

    LabelLayout m_layout;
    std::optional<LabelMerge> m_merge;
    LabelRows *m_rows;
    int m_start;
    int m_copies;
    qint64 m_nextSheet = 0;
    int m_copy = 0; // of the current row given out so far
    std::shared_ptr<QTextDocument> m_current;
};

} // namespace print
