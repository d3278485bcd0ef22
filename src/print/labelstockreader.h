#pragma once

#include <labelstock.h>

#include <QList>
#include <QString>

namespace print {

// The rows of a label stock database, in table order, or why they could not be read.
struct LabelStockList {
    QList<schema::LabelStock> stocks;
    QString error; // empty when the file and its table were read
};

// Reads the label stock table of the file through the engine. Lengths and counts that are Null or no
// number read as 0, counts beyond a whole number of labels as 0 too, so such a stock is one that layout
// refuses later instead of a crash here; only the first MaxLabelStocks rows are read.
LabelStockList readLabelStocks(const QString &path);
inline constexpr int MaxLabelStocks = 10000;

// The stock picker's entry: desc, category, number and type, one blank between them.
QString stockPickerText(const schema::LabelStock &stock);

// A length as the label options show it: inches to 4 decimals, "0.1875".
QString stockLengthText(double inches);

} // namespace print
