/*
 * Prints a table or saved query as a plain list. printList opens the master database and a
 * forward-only recordset, asks for a print target, then drives a PagePrinter through writeList
 * under a wait cursor. writeList prints the title, a rule under it, then one line per row, each
 * chosen field followed by a blank. An engine error while opening is shown and gives Failed, and a
 * cancelled dialog gives Cancelled with nothing printed. An engine error or printer failure while
 * writing aborts both the page printer and the target and shows the failure text.
 */
#include "listprinting.h"

#include "pageprinter.h"
#include "printtarget.h"

#include <celltext.h>
#include <dialogs.h>
#include <waitcursor.h>

#include <engine.h>
#include <engineerror.h>

#include <QFont>

#include <memory>
#include <vector>

namespace print {

namespace {

// The units handed to PagePrinter, so every listpage measurement and position here is in points.
constexpr double PointsPerInch = 72;
const QString TitleFont = QStringLiteral("Arial");

QFont titleFont()
{
    QFont font(TitleFont);
    font.setPointSize(listpage::TitleSize);
    font.setBold(true);
    return font;
}

QFont bodyFont(const PrintSettings &settings)
{
    QFont font;
    // An empty name leaves QFont's default family in place.
    if (!settings.fontName.isEmpty())
        font.setFamily(settings.fontName);
    font.setPointSize(bodyFontSize(settings));
    font.setBold(false);
    return font;
}

// A value's text; empty when it cannot be read.
QString fieldText(const db::Recordset &rows, int column)
{
    // A negative index, as writeList stores for a field it did not find, prints as empty.
    if (column < 0)
        return QString();
    try {
        return ui::cellText(rows.value(column));
    } catch (const db::EngineError &) {
        return QString();
    }
}

} // namespace

QString listTitle(const ListJob &job)
{
    return job.source + QStringLiteral("    ") + ui::cellText(QVariant(job.date));
}

QPageLayout listPageLayout(const PrintSettings &settings)
{
    return QPageLayout(pageSizeFor(settings.paperSize), QPageLayout::Portrait, QMarginsF());
}

void writeList(PagePrinter &printer, const ListJob &job, db::Recordset &rows)
{
    using namespace listpage;
    printer.setPosition(Margin, Margin);
    printer.setFont(titleFont());
    printer.print(listTitle(job));
    printer.endLine();
    // The rule sits at a fixed height and runs from the left margin to RuleEndGap short of the
    // right edge; on an 8.5-inch sheet (612 points) it ends at 540.
    printer.drawLine(QPointF(Margin, RuleY), QPointF(printer.pageWidth() - RuleEndGap, RuleY));
    // BodyGap is added to wherever endLine left y, so the first row starts one title line spacing
    // plus 24 points below the title's top.
    printer.setPosition(printer.x(), printer.y() + BodyGap);
    printer.setFont(bodyFont(job.settings));

    // Columns found once; a field the source no longer has prints as empty.
    std::vector<int> columns;
    columns.reserve(job.fields.size());
    for (const QString &field : job.fields)
        columns.push_back(rows.fieldIndex(field));

    const QString blank = QStringLiteral(" ");
    // print itself moves to a new page when a row would pass the bottom margin, so the loop needs
    // no page handling.
    for (; !rows.eof(); rows.moveNext()) {
        printer.setX(Margin);
        for (int column : columns)
            printer.print(fieldText(rows, column) + blank);
        printer.endLine();
    }
}

PrintOutcome printList(QWidget *parent, const ListJob &job)
{
    ui::Dialogs &dialogs = ui::Dialogs::instance();
    db::Database master;
    db::Recordset rows;
    try {
        ui::WaitCursor busy;
        // The wait cursor belongs to the try block and is restored before any notice appears.
        master = db::Engine::instance().defaultWorkspace().openDatabase(job.masterPath);
        // By name, not as SQL text: the name stays a name whatever it holds.
        rows = master.openRecordset(job.source, db::RecordsetType::ForwardOnly);
    } catch (const db::EngineError &error) {
        dialogs.notice(parent, error.description());
        return PrintOutcome::Failed;
    }

    std::unique_ptr<PrintTarget> target =
        PrintTarget::choose(parent, listPageLayout(job.settings), resolutionFor(job.settings.printQuality));
    if (!target)
        return PrintOutcome::Cancelled;

    bool printed = false;
    // The target's general message stands unless an engine error while writing replaces it.
    QString failure = PrintTarget::failureMessage();
    {
        ui::WaitCursor busy;
        // Destroyed at the end of this block, before target->abort runs; if its painter is still
        // active it aborts itself.
        PagePrinter printer(target->printer(), PointsPerInch, listpage::Margin);
        if (printer.begin()) {
            try {
                writeList(printer, job, rows);
                // finish runs only when end succeeded, so a failed page printer never commits the
                // target's output.
                printed = printer.end() && target->finish();
            } catch (const db::EngineError &error) {
                // Ends the painter, so the page printer's destructor has nothing left to abort.
                printer.abort();
                failure = error.description();
            }
        }
    }
    if (!printed) {
        // Also reached when begin failed, dropping whatever the target holds.
        target->abort();
        dialogs.notice(parent, failure);
        return PrintOutcome::Failed;
    }
    return PrintOutcome::Printed;
}

} // namespace print
