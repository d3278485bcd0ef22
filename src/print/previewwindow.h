#pragma once

#include "labellayout.h"
#include "labelrun.h"
#include "sheetrenderer.h"

#include <QWidget>

#include <memory>

class QComboBox;
class QLabel;
class QPushButton;
class QScrollArea;
class QTextDocument;

namespace print {

class LabelRows;
class SheetView;

// The labels of a run on screen, one sheet at a time, at their places measured from the sheet's edges
// (no printer offsets, no notices) with each box outlined in grey. Only the sheet shown is read and
// merged; a run without a source or rows shows an empty sheet.
class PreviewWindow : public QWidget
{
    Q_OBJECT
public:
    explicit PreviewWindow(QWidget *parent = nullptr);
    ~PreviewWindow() override;

    void showRun(const LabelRun &run);

    qint64 sheetCount() const { return m_sheetCount; }
    qint64 currentSheet() const { return m_sheet.index; }
    const LabelSheet &sheet() const { return m_sheet; }
    // Screen pixels per point at the chosen zoom.
    double scale() const;

signals:
    void closed();

protected:
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void showSheet(qint64 index);
    void restartRows();
    void applyZoom();
    void updateControls();

    QComboBox *m_zoom;
    QPushButton *m_previous;
    QPushButton *m_next;
    QLabel *m_sheetLabel;
    QScrollArea *m_scroll;
    SheetView *m_view;

    LabelRun m_run;
    std::unique_ptr<QTextDocument> m_template;
    std::unique_ptr<LabelLayout> m_layout;
    std::unique_ptr<LabelRows> m_rows;
    std::unique_ptr<SheetRenderer> m_renderer;
    LabelSheet m_sheet;
    qint64 m_sheetCount = 1;
};

} // namespace print
