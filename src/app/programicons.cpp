/*
 * Paints the program's icons at 32 by 32 pixels onto transparent pixmaps: a rounded blue square
 * with a white letter, a red circle with a white bar for the busy mark, and for transfer states
 * either a red cross or a row of three dots.
 */
#include "programicons.h"

#include <QPainter>
#include <QPainterPath>

namespace app {

namespace {

constexpr int Size = 32;

QPixmap blank()
{
    QPixmap pixmap(Size, Size);
    pixmap.fill(Qt::transparent);
    return pixmap;
}

} // namespace

QPixmap programIcon()
{
    QPixmap pixmap = blank();
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(0x1f, 0x5f, 0xa8));
    p.setPen(Qt::NoPen);
    p.drawRoundedRect(QRectF(1, 1, Size - 2, Size - 2), 6, 6);
    p.setPen(Qt::white);
    QFont font = p.font();
    font.setBold(true);
    font.setPixelSize(22);
    p.setFont(font);
    p.drawText(pixmap.rect(), Qt::AlignCenter, QStringLiteral("P"));
    return pixmap;
}

QPixmap busyMarkPicture()
{
    QPixmap pixmap = blank();
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(0xc0, 0x20, 0x20));
    p.setPen(QPen(Qt::white, 2));
    p.drawEllipse(QRectF(2, 2, Size - 4, Size - 4));
    p.fillRect(QRectF(8, 13, Size - 16, 6), Qt::white);
    return pixmap;
}

QPixmap transferIcon(TransferIcon icon)
{
    QPixmap pixmap = blank();
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    if (icon == TransferIcon::Error) {
        p.setBrush(QColor(0xd0, 0x30, 0x30));
        p.setPen(Qt::NoPen);
        p.drawEllipse(QRectF(4, 4, Size - 8, Size - 8));
        p.setPen(QPen(Qt::white, 3));
        p.drawLine(11, 11, 21, 21);
        p.drawLine(21, 11, 11, 21);
        return pixmap;
    }
    // Relies on the enum order, with the connection stages listed before the request stages. stage
    // is the offset within its group, so Request1 gives 1.
    const bool connection = icon <= TransferIcon::Connection2;
    const int stage =
        connection ? int(icon) - int(TransferIcon::Connection0) : int(icon) - int(TransferIcon::Request0);
    const QColor colour = connection ? QColor(0x20, 0x90, 0x40) : QColor(0x20, 0x60, 0xc0);
    p.setPen(Qt::NoPen);
    for (int dot = 0; dot < 3; ++dot) {
        // Dots up to and including the stage are coloured and the rest are grey, so stage 1
        // colours the first two dots.
        p.setBrush(dot <= stage ? colour : QColor(0xc8, 0xc8, 0xc8));
        // The dots start at x 3, 12 and 21, and each is 8 pixels wide.
        p.drawEllipse(QRectF(3 + dot * 9, 12, 8, 8));
    }
    return pixmap;
}

} // namespace app
