#pragma once

#include "labelstock.h"

#include <QColor>
#include <QImage>
#include <QStringList>

namespace schema {

// Pictures of label sheets, drawn to scale: the sheet, outlined, with every label on it.
namespace LabelPicture {
inline const int PixelsPerInch = 24;
inline const QColor Sheet = QColor(255, 255, 255);
inline const QColor SheetEdge = QColor(64, 64, 64);
inline const QColor Label = QColor(207, 227, 247);
inline const QColor LabelEdge = QColor(58, 110, 165);
} // namespace LabelPicture

// The picture of one sheet: PixelsPerInch pixels to an inch, the image as large as the sheet.
QImage labelSheetPicture(const LabelStock &stock);

// The picture file name of a stock: the first four characters of its picture id + ".bmp".
QString labelPictureFile(const LabelStock &stock);

// Writes one BMP per distinct picture file name of the stocks into the folder; returns the names
// written. Raises 3051 naming a file that cannot be written.
QStringList writeLabelPictures(const QList<LabelStock> &stocks, const QString &folder);

} // namespace schema
