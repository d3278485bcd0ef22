/*
 * Runs one label print job. It checks the stock and the source, opens the rows and shows the
 * layout's notices and fit questions. It then lets the user choose a print target and draws sheet
 * after sheet through SheetRenderer. Each refusal or failure shows a notice and returns false. The
 * target is aborted when drawing fails and finished only when every sheet was drawn.
 */
#include "labelprinting.h"

#include "labellayout.h"
#include "labelrows.h"
#include "printtarget.h"
#include "sheetrenderer.h"

#include <dialogs.h>
#include <engineerror.h>
#include <waitcursor.h>

#include <QPainter>
#include <QTextDocument>

#include <memory>

namespace print {

namespace {

QPageLayout sheetPage(const schema::LabelStock &stock)
{
    // The page is portrait, exactly the stock's page size in inches, with zero margins.
    return QPageLayout(QPageSize(QSizeF(stock.pageWidth, stock.pageHeight), QPageSize::Inch),
                       QPageLayout::Portrait, QMarginsF());
}

// Draws every sheet; false when the printer refused a page. db::EngineError when a row cannot be read.
bool printSheets(QPrinter &printer, SheetRenderer &renderer)
{
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    SheetRenderer::scaleToPoints(painter);
    bool first = true;
    while (!renderer.atEnd()) {
        // A new page is started before every sheet but the first, since beginning the painter
        // opens the first page; the painter is ended before returning false.
        if (!first && !printer.newPage()) {
            painter.end();
            return false;
        }
        first = false;
        renderer.draw(painter, renderer.nextSheet(), false);
    }
    return painter.end();
}

} // namespace

QString noRowsMessage()
{
    return QStringLiteral("There are no rows to print.");
}

bool printLabels(QWidget *parent, const LabelRun &run)
{
    ui::Dialogs &dialogs = ui::Dialogs::instance();
    if (const std::optional<QString> problem = stockProblem(run.stock)) {
        dialogs.notice(parent, *problem);
        return false;
    }
    // An empty source name is refused before any database is opened; rows are checked again below
    // because a source may give no rows.
    if (run.source.isEmpty()) {
        dialogs.notice(parent, noRowsMessage());
        return false;
    }
    std::unique_ptr<LabelRows> rows;
    try {
        rows = std::make_unique<LabelRows>(run.masterPath, run.source);
    } catch (const db::EngineError &error) {
        dialogs.notice(parent, error.description());
        return false;
    }
    if (rows->atEnd()) {
        dialogs.notice(parent, noRowsMessage());
        return false;
    }
    const LabelLayout layout(run.stock, run.settings.horizontalOffset, run.settings.verticalOffset);
    for (const QString &notice : layout.notices())
        dialogs.notice(parent, notice);
    for (const QString &question : layout.fitQuestions()) {
        if (!dialogs.confirm(parent, question))
            return false;
    }
    std::unique_ptr<PrintTarget> target =
        PrintTarget::choose(parent, sheetPage(run.stock), resolutionFor(run.settings.printQuality));
    if (!target)
        return false;

    // A run without a template is drawn from this empty document instead of a null pointer.
    const QTextDocument empty;
    SheetRenderer renderer(layout, run.labelTemplate ? *run.labelTemplate : empty, rows.get(), run.start,
                           run.copies);
    bool printed = false;
    // The printer's failure message is used unless a row read throws, whose description replaces
    // it.
    QString failure = PrintTarget::failureMessage();
    {
        // The wait cursor is scoped to drawing, so it is gone before any notice shows.
        ui::WaitCursor wait;
        try {
            printed = printSheets(target->printer(), renderer);
        } catch (const db::EngineError &error) {
            failure = error.description(); // a row that could not be read
        }
    }
    if (!printed) {
        target->abort();
        dialogs.notice(parent, failure);
        return false;
    }
    if (!target->finish()) {
        dialogs.notice(parent, PrintTarget::failureMessage());
        return false;
    }
    return true;
}

} // namespace print
