#pragma once

#include "printsettings.h"

#include <labelstock.h>

#include <QString>

class QTextDocument;

namespace print {

// One print or preview of labels: the template merged with every row of the label source, laid out on
// the stock's sheets.
struct LabelRun {
    QString masterPath;                     // the master database holding the label source
    QString source;                         // a table or saved query of the master database
    schema::LabelStock stock;               // the current label stock (all zero before one is chosen)
    const QTextDocument *labelTemplate = nullptr; // the label layout's text, 96 units an inch
    int start = 1;                          // the first label position used on the first sheet, 1 to n
    int copies = 1;                         // labels per row, 1 to 100
    PrintSettings settings;                 // print quality and the printer offsets
};

} // namespace print
