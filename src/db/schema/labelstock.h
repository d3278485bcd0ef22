#pragma once

#include <QList>
#include <QString>

namespace schema {

// One sheet of labels as the label stock database describes it; lengths in inches.
struct LabelStock {
    QString desc;
    QString productCategory;
    QString productNumber;
    QString productType;
    QString pictureId; // its first four characters + ".bmp" name the sheet's picture
    QString pageDescription;
    double pageWidth = 0;
    double pageHeight = 0;
    double topMargin = 0;  // sheet top to the top of the first row
    double sideMargin = 0; // sheet left to the left of the first column
    double width = 0;
    double height = 0;
    double verticalPitch = 0;   // top of one row to the top of the next
    double horizontalPitch = 0; // left of one column to the left of the next
    int numberAcross = 0;
    int numberDown = 0;
};

inline const QString LabelStockTable = QStringLiteral("labels detailed desc");

// The label sheets shipped with the program: common address, shipping, file-folder and name-badge
// layouts on US Letter and A4, in the order the stock picker lists them.
const QList<LabelStock> &labelStocks();

// Makes the label stock database file holding labelStocks(); 3204 when the file exists.
void createLabelDatabase(const QString &path);

} // namespace schema
