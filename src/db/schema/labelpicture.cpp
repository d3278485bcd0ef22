#include "labelpicture.h"

#include "engineerror.h"

#include <QDir>
#include <QPainter>

#include <cmath>

namespace schema {

namespace {

int pixels(double inches)
{
    return int(std::lround(inches * LabelPicture::PixelsPerInch));
}

// The pixels from one length to another, so neighbouring labels share their edges exactly.
QRect span(double left, double top, double width, double height)
{
    const int x = pixels(left);
    const int y = pixels(top);
    return QRect(x, y, pixels(left + width) - x, pixels(top + height) - y);
}

// A filled rectangle with a one-pixel edge inside its bounds.
void box(QPainter &painter, const QRect &rect, const QColor &fill, const QColor &edge)
{
    painter.fillRect(rect, fill);
    painter.setPen(edge);
    painter.drawRect(rect.adjusted(0, 0, -1, -1));
}

} // namespace

QImage labelSheetPicture(const LabelStock &stock)
{
    const QRect page = span(0, 0, stock.pageWidth, stock.pageHeight);
    QImage image(page.size(), QImage::Format_RGB32);
    QPainter painter(&image);
    painter.fillRect(page, LabelPicture::Sheet);
    for (int row = 0; row < stock.numberDown; ++row) {
        for (int column = 0; column < stock.numberAcross; ++column) {
            const double left = stock.sideMargin + column * stock.horizontalPitch;
            const double top = stock.topMargin + row * stock.verticalPitch;
            box(painter, span(left, top, stock.width, stock.height), LabelPicture::Label, LabelPicture::LabelEdge);
        }
    }
    // Drawn last: the sheet's edge shows also where a label reaches it.
    painter.setPen(LabelPicture::SheetEdge);
    painter.drawRect(page.adjusted(0, 0, -1, -1));
    painter.end();
    return image.convertToFormat(QImage::Format_Indexed8); // four colours: a small file
}

QString labelPictureFile(const LabelStock &stock)
{
    return stock.pictureId.left(4) + QStringLiteral(".bmp");
}

QStringList writeLabelPictures(const QList<LabelStock> &stocks, const QString &folder)
{
    QStringList written;
    for (const LabelStock &stock : stocks) {
        const QString name = labelPictureFile(stock);
        if (written.contains(name, Qt::CaseInsensitive))
            continue;
        const QString path = QDir(folder).filePath(name);
        if (!labelSheetPicture(stock).save(path, "BMP"))
            db::raise(db::Err::DiskIO, path);
        written << name;
    }
    return written;
}

} // namespace schema
