/*
 * Shows a label run one sheet at a time. showRun copies the run and its template, builds a
 * LabelLayout from the stock and counts the sheets; showSheet brings a SheetRenderer to the wanted
 * sheet, reading rows forward and making the rows and renderer afresh to go back. SheetView paints
 * the current sheet through the window's renderer at the scale the zoom box gives, and applyZoom
 * sizes the view to the page at that scale. Closing drops the renderer and rows until the next
 * showRun.
 */
#include "previewwindow.h"

#include "labelrows.h"

#include <engineerror.h>

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextDocument>
#include <QVBoxLayout>

#include <algorithm>

namespace print {

namespace {

const double PointsPerInch = 72;

// The zoom entries; 0 fits the sheet to the window, a percentage is of the sheet's true size.
const struct {
    const char *text;
    // 0 marks the fit entry; scale, applyZoom and resizeEvent test for it.
    int percent;
} Zooms[] = {{"Fit Page", 0}, {"50%", 50}, {"75%", 75}, {"100%", 100}, {"150%", 150}, {"200%", 200}};

// A sheet of paper when no usable stock is chosen.
const QSizeF LetterPoints(8.5 * PointsPerInch, 11 * PointsPerInch);

} // namespace

// The sheet as paper: white, the labels drawn at the window's scale.
class SheetView : public QWidget
{
public:
    explicit SheetView(PreviewWindow *window) : QWidget(window), m_window(window) {}

    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::white);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        // With no usable stock, or after close, the sheet stays blank white.
        if (!renderer)
            return;
        // The scale maps points to screen pixels, so the renderer draws in points.
        painter.scale(m_window->scale(), m_window->scale());
        renderer->draw(painter, m_window->sheet(), true);
    }

    const SheetRenderer *renderer = nullptr;

private:
    PreviewWindow *m_window;
};

PreviewWindow::PreviewWindow(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Form19"));
    setWindowTitle(QStringLiteral("Print Preview"));

    auto *menus = new QMenuBar(this);
    QAction *close = menus->addAction(QStringLiteral("Close"));
    connect(close, &QAction::triggered, this, &QWidget::close);

    m_previous = new QPushButton(QStringLiteral("< Previous"), this);
    m_previous->setObjectName(QStringLiteral("cmdPrevious"));
    m_next = new QPushButton(QStringLiteral("Next >"), this);
    m_next->setObjectName(QStringLiteral("cmdNext"));
    m_sheetLabel = new QLabel(this);
    m_sheetLabel->setObjectName(QStringLiteral("lblSheet"));
    m_zoom = new QComboBox(this);
    m_zoom->setObjectName(QStringLiteral("cboZoom"));
    for (const auto &zoom : Zooms)
        m_zoom->addItem(QString::fromLatin1(zoom.text), zoom.percent);

    auto *bar = new QHBoxLayout;
    bar->addWidget(m_previous);
    bar->addWidget(m_next);
    bar->addWidget(m_sheetLabel);
    bar->addStretch();
    bar->addWidget(new QLabel(QStringLiteral("Zoom:"), this));
    bar->addWidget(m_zoom);

    m_view = new SheetView(this);
    m_scroll = new QScrollArea(this);
    m_scroll->setAlignment(Qt::AlignCenter);
    m_scroll->setBackgroundRole(QPalette::Dark);
    m_scroll->setWidget(m_view);

    auto *layout = new QVBoxLayout(this);
    layout->setMenuBar(menus);
    layout->addLayout(bar);
    layout->addWidget(m_scroll, 1);

    connect(m_previous, &QPushButton::clicked, this, [this] { showSheet(m_sheet.index - 1); });
    connect(m_next, &QPushButton::clicked, this, [this] { showSheet(m_sheet.index + 1); });
    connect(m_zoom, &QComboBox::currentIndexChanged, this, [this] { applyZoom(); });
    resize(640, 760);
    // Shows "Sheet 1 of 1" with both buttons disabled before any run.
    updateControls();
}

PreviewWindow::~PreviewWindow() = default;

void PreviewWindow::showRun(const LabelRun &run)
{
    m_run = run;
    // The preview keeps its own copy: the layout may be edited while it is open.
    m_template.reset(run.labelTemplate ? run.labelTemplate->clone() : new QTextDocument);
    // From here m_run points at the preview's copy, never at the caller's document.
    m_run.labelTemplate = m_template.get();
    m_layout.reset();
    m_sheetCount = 1;
    // A stock with a problem leaves m_layout empty: one blank Letter-sized sheet, no renderer.
    if (!stockProblem(run.stock)) {
        m_layout = std::make_unique<LabelLayout>(run.stock);
        // On a 30-label sheet a start of 35 becomes 30 and a start of 0 becomes 1.
        m_run.start = std::clamp(run.start, 1, m_layout->labelsPerSheet()); // as the renderer takes them
        m_run.copies = std::max(1, run.copies);
        if (!run.source.isEmpty()) {
            try {
                const qint64 rows = LabelRows::count(run.masterPath, run.source);
                // At least one, so a source with no rows still shows a sheet.
                m_sheetCount = std::max<qint64>(1, m_layout->sheetCount(m_run.start, m_run.copies, rows));
            } catch (const db::EngineError &) {
                // shown as an empty sheet
            }
        }
    }
    // Needs m_layout and the clamped start and copies set above.
    restartRows();
    m_sheet = {};
    showSheet(0);
    // After the layout is set, since the page size used for the view comes from the stock.
    applyZoom();
}

void PreviewWindow::restartRows()
{
    m_renderer.reset();
    m_rows.reset();
    if (!m_layout)
        return;
    if (!m_run.source.isEmpty()) {
        try {
            m_rows = std::make_unique<LabelRows>(m_run.masterPath, m_run.source);
        } catch (const db::EngineError &) {
            // The renderer is then built with no rows.
            m_rows.reset();
        }
    }
    m_renderer = std::make_unique<SheetRenderer>(*m_layout, *m_template, m_rows.get(), m_run.start, m_run.copies);
}

void PreviewWindow::showSheet(qint64 index)
{
    // m_sheetCount is at least 1, so the range is never empty.
    index = std::clamp<qint64>(index, 0, m_sheetCount - 1);
    m_sheet = {index, {}};
    if (m_layout) {
        // Rows are read forward only: an earlier sheet reads the source again from its start.
        if (!m_renderer || index < m_renderer->nextSheetIndex())
            restartRows();
        try {
            // With the renderer's next sheet at 2 and index 5, three sheets are skipped and the
            // fourth read is sheet 5.
            m_renderer->skipSheets(index - m_renderer->nextSheetIndex());
            m_sheet.labels = m_renderer->nextSheet().labels;
        } catch (const db::EngineError &) {
            restartRows(); // shown empty; the next step reads afresh
        }
    }
    // Taken after showSheet's work, since restartRows may have replaced the renderer.
    m_view->renderer = m_renderer.get();
    updateControls();
    m_view->update();
}

double PreviewWindow::scale() const
{
    const int percent = m_zoom->currentData().toInt();
    const QSizeF page = m_layout ? m_layout->pageSize() : LetterPoints;
    if (percent > 0)
        return percent / 100.0 * logicalDpiX() / PointsPerInch;
    // Fit Page: the whole sheet inside the scroll area, a few pixels to spare.
    const QSize room = m_scroll->viewport()->size() - QSize(8, 8);
    // A 600 by 700 viewport leaves 592 by 692; against Letter the smaller ratio, 692 / 792 or
    // about 0.87, wins. The floor keeps a tiny viewport from giving zero or a negative scale.
    return std::max(0.01, std::min(room.width() / page.width(), room.height() / page.height()));
}

void PreviewWindow::applyZoom()
{
    const QSizeF page = m_layout ? m_layout->pageSize() : LetterPoints;
    const bool fit = m_zoom->currentData().toInt() == 0;
    // With scroll bars off, their coming and going cannot shrink the viewport and change the fit.
    m_scroll->setHorizontalScrollBarPolicy(fit ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
    m_scroll->setVerticalScrollBarPolicy(fit ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
    m_view->resize((page * scale()).toSize());
    m_view->update();
}

void PreviewWindow::updateControls()
{
    // The index counts from 0 and is shown from 1.
    m_sheetLabel->setText(QStringLiteral("Sheet %1 of %2").arg(m_sheet.index + 1).arg(m_sheetCount));
    m_previous->setEnabled(m_sheet.index > 0);
    m_next->setEnabled(m_sheet.index + 1 < m_sheetCount);
}

void PreviewWindow::closeEvent(QCloseEvent *event)
{
    QWidget::closeEvent(event);
    // The source is let go until the next run.
    m_view->renderer = nullptr;
    m_renderer.reset();
    m_rows.reset();
    m_sheet = {};
    emit closed();
}

void PreviewWindow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Only the fit entry depends on the window's size.
    if (m_zoom->currentData().toInt() == 0)
        applyZoom();
}

} // namespace print
