#pragma once

#include "printsettings.h"

#include <QDate>
#include <QPageLayout>
#include <QString>
#include <QStringList>

class QWidget;

namespace db {
class Recordset;
}

namespace print {

class PagePrinter;

// A table or saved query printed as a plain list: one line per row with the chosen fields side by side.
struct ListJob {
    QString masterPath;
    QString source;      // a table or saved query of the master database
    QStringList fields;  // the fields to print, in order
    PrintSettings settings;
    QDate date;          // the title's date
};

enum class PrintOutcome { Printed, Cancelled, Failed };

// The list's measurements, in points from the sheet's edges.
namespace listpage {
constexpr double Margin = 36;      // left and top; also what a page keeps free at its bottom
constexpr double RuleY = 60;       // the rule under the title
constexpr double RuleEndGap = 72;  // from the rule's end to the page's right edge
constexpr double BodyGap = 24;     // from the title line's end to the first row
constexpr int TitleSize = 14;
}

// The source's name, four blanks and the date.
QString listTitle(const ListJob &job);
// The preferences' paper, portrait, positions from the sheet's edges.
QPageLayout listPageLayout(const PrintSettings &settings);

// Opens the source, shows the print dialog and prints the list. Failures are told over parent (the
// engine's text when the source cannot be read, the print target's message when the printer fails);
// nothing is printed when the dialog is cancelled.
PrintOutcome printList(QWidget *parent, const ListJob &job);

// The list's title, rule and rows on a begun page printer in points; rows read forward from where they
// stand. A value that cannot be read prints as empty, keeping its blank.
void writeList(PagePrinter &printer, const ListJob &job, db::Recordset &rows);

} // namespace print
