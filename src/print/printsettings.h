#pragma once

#include <QPageSize>
#include <QString>

namespace print {

// The preferences' printing settings, handed in by the main window when a print starts.
struct PrintSettings {
    int printQuality = 1;        // 1 (draft) to 4 (high)
    QString fontName;            // the list body's font; empty for the default
    int fontSize = 0;            // the list body's size in points; 0 for none chosen (10 is used)
    int paperSize = -1;          // index in the preferences' paper list; -1 for none
    double horizontalOffset = 0; // inches from the sheet's left edge to the printable area
    double verticalOffset = 0;   // inches from the sheet's top edge to the printable area
};

// 150 dpi at draft quality, doubling with each step: 150, 300, 600, 1200.
int resolutionFor(int printQuality);

// The preferences' paper: the list holds the standard sizes 1 to 41 in order, then "User Defined";
// Letter when none or the user-defined size is chosen.
QPageSize pageSizeFor(int paperSize);

// The list body's size: the chosen one, 10 points when none.
int bodyFontSize(const PrintSettings &settings);

} // namespace print
