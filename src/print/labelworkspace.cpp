/*
 * The label design main window. An MDI area holds the options, layout, text toolbox, field picker
 * and preview as hidden sub-windows, under a toolbar for alignment, font, printing, start label
 * and copies. showFor sets the label source and opens the options; confirming them sizes the
 * layout to the stock's label and shows it. currentRun gathers the source, stock, template,
 * spinner values and settings into a LabelRun for printing or preview. endWorkspace hides every
 * child, and closing the window runs it too, so the window and its children are kept for the next
 * showFor.
 */
#include "labelworkspace.h"

#include "fieldpicker.h"
#include "labellayoutwindow.h"
#include "labeloptions.h"
#include "labelprinting.h"
#include "previewwindow.h"
#include "textboxedit.h"
#include "texttoolbox.h"

#include <placement.h>

#include <QAction>
#include <QCloseEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPainter>
#include <QSpinBox>
#include <QStatusBar>
#include <QTextBlockFormat>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>
#include <cstdint>

namespace print {

// StatusBar1: one panel of text, readable as the bar's text property.
class StatusPanel : public QStatusBar
{
    Q_OBJECT
    Q_PROPERTY(QString text READ text WRITE setText)
public:
    explicit StatusPanel(QWidget *parent) : QStatusBar(parent), m_panel(new QLabel(this))
    {
        setObjectName(QStringLiteral("StatusBar1"));
        // Stretch 1 lets the one panel fill the whole bar.
        addWidget(m_panel, 1);
    }
    QString text() const { return m_panel->text(); }
    void setText(const QString &text) { m_panel->setText(text); }

private:
    QLabel *m_panel;
};

namespace {

constexpr int IconSide = 16;
constexpr int Gap = 8; // pixels between child windows
constexpr int MaxCopies = 100;
// Beyond any usable sheet; a stock past it is refused when printing.
constexpr int MaxStart = 10000;

using Drawing = void (*)(QPainter &);

// Lines of text, as a paragraph aligned one way: each line's left end and length in pixels.
void textLines(QPainter &painter, const int (&lines)[4][2])
{
    // Line i lies at y = 3 + 3i, so at rows 3, 6, 9 and 12. The -1 counts both end pixels, so {2,
    // 12} runs from x 2 to 13.
    for (int i = 0; i < 4; ++i)
        painter.drawLine(lines[i][0], 3 + 3 * i, lines[i][0] + lines[i][1] - 1, 3 + 3 * i);
}

void drawLeft(QPainter &p)
{
    textLines(p, {{2, 12}, {2, 8}, {2, 12}, {2, 6}});
}

void drawRight(QPainter &p)
{
    // Every right-aligned line ends at x 13: 6 + 8 - 1 and 8 + 6 - 1.
    textLines(p, {{2, 12}, {6, 8}, {2, 12}, {8, 6}});
}

void drawCenter(QPainter &p)
{
    // Each short line is centred on 7.5 like the full ones: {4, 8} spans 4 to 11 and {5, 6} spans
    // 5 to 10.
    textLines(p, {{2, 12}, {4, 8}, {2, 12}, {5, 6}});
}

void drawFont(QPainter &p)
{
    QFont font = p.font();
    font.setPixelSize(13);
    font.setBold(true);
    p.setFont(font);
    p.drawText(QRect(0, 0, IconSide, IconSide), Qt::AlignCenter, QStringLiteral("A"));
}

void drawPrinter(QPainter &p)
{
    p.drawRect(4, 1, 7, 5);   // the paper going in
    // The body is filled in the pen colour, then the lower paper is painted white over it before
    // its outline is drawn.
    p.fillRect(1, 6, 14, 6, p.pen().color());
    p.fillRect(4, 11, 8, 4, Qt::white);
    p.drawRect(4, 11, 7, 4);  // the paper coming out
}

QIcon icon(Drawing draw)
{
    QPixmap picture(IconSide, IconSide);
    // The transparent fill leaves only the drawn strokes visible on the toolbar.
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setPen(QColor(32, 32, 32));
    draw(painter);
    return QIcon(picture);
}

int labelsPerSheet(const schema::LabelStock &stock)
{
    // The product is taken in 64 bits, so two large counts cannot overflow. Clamping keeps the
    // start spinner usable: 3 across by 10 down gives 30, and 0 across gives 1.
    const std::int64_t n = std::int64_t(stock.numberAcross) * stock.numberDown;
    return int(std::clamp<std::int64_t>(n, 1, MaxStart));
}

} // namespace

LabelWorkspace::LabelWorkspace(const QString &masterPath, const QString &programFolder, SettingsSource settings,
                               QWidget *parent)
    : QMainWindow(parent, Qt::Window), m_masterPath(masterPath), m_settings(std::move(settings))
{
    setObjectName(QStringLiteral("MDIForm1"));
    setWindowTitle(QStringLiteral("Label Design"));
    m_area = new QMdiArea(this);
    setCentralWidget(m_area);
    m_status = new StatusPanel(this);
    setStatusBar(m_status);

    m_options = new LabelOptions(programFolder);
    m_layout = new LabelLayoutWindow;
    m_toolbox = new TextToolbox(m_layout->textBox());
    // The toolbox and field picker are given the layout's text box and editor, so they act on the
    // template itself.
    m_picker = new FieldPicker(masterPath, m_layout->edit());
    m_preview = new PreviewWindow;
    // Only the layout is frameless; addChild gives the others dialog frames without minimise or
    // maximise buttons.
    m_optionsFrame = addChild(m_options, false);
    m_layoutFrame = addChild(m_layout, true);
    m_toolboxFrame = addChild(m_toolbox, false);
    m_pickerFrame = addChild(m_picker, false);
    m_previewFrame = addChild(m_preview, false);
    buildToolBar();
    m_layout->addMenus(menuBar());

    connect(m_options, &LabelOptions::confirmed, this, &LabelWorkspace::labelOptionsConfirmed);
    connect(m_options, &LabelOptions::stockChosen, this, &LabelWorkspace::stockChosen);
    connect(m_layout, &LabelLayoutWindow::labelSetupChosen, this, &LabelWorkspace::showLabelOptions);
    connect(m_layout, &LabelLayoutWindow::previewChosen, this, &LabelWorkspace::showPreview);
    connect(m_layout, &LabelLayoutWindow::closeChosen, this, &LabelWorkspace::endWorkspace);
    connect(m_layout, &LabelLayoutWindow::databaseFieldChosen, this, &LabelWorkspace::showFieldPicker);
    connect(m_picker, &FieldPicker::statusText, m_status, &StatusPanel::setText);
    connect(m_preview, &PreviewWindow::closed, this, &LabelWorkspace::previewClosed);
    resize(900, 680);
}

LabelWorkspace::~LabelWorkspace() = default;

void LabelWorkspace::buildToolBar()
{
    QToolBar *bar = addToolBar(QStringLiteral("Toolbar1"));
    bar->setObjectName(QStringLiteral("Toolbar1"));
    bar->setMovable(false);
    struct Button {
        const char *key;
        const char *tip;
        Drawing draw;
        std::function<void()> run;
    };
    const Button buttons[] = {
        {"left", "Align Left", drawLeft, [this] { align(Qt::AlignLeft); }},
        {"center", "Center", drawCenter, [this] { align(Qt::AlignHCenter); }},
        {"right", "Align Right", drawRight, [this] { align(Qt::AlignRight); }},
        {"font", "Font", drawFont, [this] { showToolbox(); }},
        {"print", "Print Labels", drawPrinter, [this] { printLabelsNow(); }},
    };
    for (const Button &b : buttons) {
        QAction *action = bar->addAction(icon(b.draw), QLatin1String(b.tip));
        // The driver and the tests find the button by its key.
        bar->widgetForAction(action)->setObjectName(QLatin1String(b.key));
        connect(action, &QAction::triggered, this, b.run);
    }
    bar->addSeparator();
    // Each spinner follows its caption and has the range 1 to maximum. Start label stays at 1 to 1
    // until stockChosen raises its maximum.
    const auto spinner = [bar](const char *name, const char *caption, int maximum) {
        auto *label = new QLabel(QLatin1String(caption), bar);
        label->setContentsMargins(6, 0, 3, 0);
        bar->addWidget(label);
        auto *box = new QSpinBox(bar);
        box->setObjectName(QLatin1String(name));
        box->setRange(1, maximum);
        bar->addWidget(box);
        return box;
    };
    m_start = spinner("spnStart", "Start label:", 1);
    m_copies = spinner("spnCopies", "Copies:", MaxCopies);
}

QMdiSubWindow *LabelWorkspace::addChild(QWidget *form, bool frameless)
{
    // Each frame is named after its form with "Frame" added, as in "Form13Frame".
    QMdiSubWindow *frame = m_area->addSubWindow(form, frameless ? Qt::FramelessWindowHint : Qt::Dialog);
    frame->setObjectName(form->objectName() + QStringLiteral("Frame"));
    frame->setWindowTitle(form->windowTitle());
    // With delete-on-close off, closing a frame only hides it, so the stored frame pointers stay
    // valid for showChild.
    frame->setAttribute(Qt::WA_DeleteOnClose, false);
    if (!frameless)
        frame->setWindowFlags(frame->windowFlags() & ~(Qt::WindowMinMaxButtonsHint));
    frame->hide();
    return frame;
}

void LabelWorkspace::showChild(QMdiSubWindow *child)
{
    // Sizing comes before placing, so the geometry used for neighbours reflects the form's size.
    child->adjustSize();
    // First shown: the toolbox and field picker beside the layout and each other, the rest at the corner.
    if (!child->property("placed").toBool()) {
        child->setProperty("placed", true);
        // With the layout visible from x 8 to 400, the toolbox goes to 408; if the picker also
        // shows and ends at 600, it goes to 608 instead.
        int left = Gap;
        if (child == m_toolboxFrame || child == m_pickerFrame) {
            for (QMdiSubWindow *other : {m_layoutFrame, m_toolboxFrame, m_pickerFrame}) {
                if (other != child && other->isVisible())
                    left = std::max(left, other->geometry().right() + Gap);
            }
        }
        child->move(left, Gap);
    }
    child->show();
    child->widget()->show();
    child->raise();
    m_area->setActiveSubWindow(child);
}

void LabelWorkspace::showFor(const QString &labelSource)
{
    m_labelSource = labelSource;
    // The window is centred on its parent only on the first call; later calls leave it where the
    // user put it.
    if (!m_placed) {
        m_placed = true;
        ui::centreOn(this, parentWidget());
    }
    show();
    raise();
    activateWindow();
    // The stock list is read again from the file on every call.
    m_options->load();
    showChild(m_optionsFrame);
}

void LabelWorkspace::endWorkspace()
{
    for (QMdiSubWindow *frame : {m_optionsFrame, m_layoutFrame, m_toolboxFrame, m_pickerFrame, m_previewFrame})
        frame->hide();
    m_layout->newTemplate();
    m_status->setText(QString());
    hide();
}

void LabelWorkspace::closeEvent(QCloseEvent *event)
{
    endWorkspace();
    // Accepting the close only hides the window after endWorkspace, so its state is kept for the
    // next showFor.
    event->accept();
}

LabelRun LabelWorkspace::currentRun() const
{
    LabelRun run;
    run.masterPath = m_masterPath;
    run.source = m_labelSource;
    run.stock = m_options->currentStock();
    run.labelTemplate = m_layout->labelTemplate();
    run.start = m_start->value();
    run.copies = m_copies->value();
    // Settings are fetched on every call, so changed offsets or quality apply to the next run;
    // without a callback, run.settings keeps its defaults.
    if (m_settings)
        run.settings = m_settings();
    return run;
}

void LabelWorkspace::align(Qt::Alignment alignment)
{
    QTextBlockFormat format;
    format.setAlignment(alignment);
    QTextCursor cursor = m_layout->textBox()->textCursor();
    // Merging sets only the alignment, for every paragraph the selection touches, and keeps each
    // paragraph's other block properties.
    cursor.mergeBlockFormat(format);
}

void LabelWorkspace::showLabelOptions()
{
    showChild(m_optionsFrame);
}

void LabelWorkspace::labelOptionsConfirmed()
{
    const schema::LabelStock &stock = m_options->currentStock();
    // The layout is resized before showChild, so its adjustSize takes the new label size.
    m_layout->setLabelSize(stock.width, stock.height);
    m_optionsFrame->hide();
    showChild(m_layoutFrame);
    // A larger label must not hide under the toolbox or field picker, nor they under it.
    int left = m_layoutFrame->geometry().right() + Gap;
    for (QMdiSubWindow *tool : {m_pickerFrame, m_toolboxFrame}) {
        // Only tools that overlap the layout move, each placed right of the one moved before it
        // and keeping its height. A layout ending at x 500 puts the first such tool at 508.
        if (tool->isVisible() && tool->geometry().intersects(m_layoutFrame->geometry())) {
            tool->move(left, tool->y());
            left = tool->geometry().right() + Gap;
        }
    }
    m_layout->textBox()->setFocus();
}

void LabelWorkspace::stockChosen()
{
    // Lowering the maximum also pulls a larger start value down to it.
    m_start->setMaximum(labelsPerSheet(m_options->currentStock()));
}

void LabelWorkspace::showToolbox()
{
    m_toolbox->load();
    showChild(m_toolboxFrame);
}

void LabelWorkspace::showFieldPicker()
{
    m_picker->load(m_labelSource);
    showChild(m_pickerFrame);
}

void LabelWorkspace::printLabelsNow()
{
    // The result is not needed here, since printLabels already tells the user about every refusal.
    printLabels(this, currentRun());
}

void LabelWorkspace::showPreview()
{
    m_layoutFrame->hide();
    m_preview->showRun(currentRun());
    showChild(m_previewFrame);
    // The resize and move come after showChild, so they override its adjustSize and let the
    // preview fill the area from the corner until previewClosed brings back the layout.
    m_previewFrame->resize(m_area->viewport()->size());
    m_previewFrame->move(0, 0);
}

void LabelWorkspace::previewClosed()
{
    m_previewFrame->hide();
    showChild(m_layoutFrame);
}

} // namespace print

#include "labelworkspace.moc"
