/*
 * Draws the utility's small icons at run time from a table that pairs each key with a shape and a
 * colour. The icons are handed out by key from a cache filled on the first call. Each icon is a
 * transparent 16 by 16 pixmap, outlined in a darker shade and filled with a lighter shade of its
 * one colour.
 */
#include "dbutilicons.h"

#include <QHash>
#include <QPainter>
#include <QPixmap>

namespace dbutil {

namespace {

enum class Shape { Drum, Folder, OpenFolder, Grid, OpenGrid, Bar, Dot, Key, Stack, Page, Link, Chain, Arrow };

struct IconDesign {
    const char *key;
    Shape shape;
    QRgb colour;
};

// Each key appears once; it is the name that callers pass to utilityIcon, for example "imgClosed"
// and "lt" for the close and exit buttons.
const IconDesign Designs[] = {
    {"imgDatabase", Shape::Drum, 0xff2060a0},   {"imgClosed", Shape::Folder, 0xffc8a030},
    {"imgOpen", Shape::OpenFolder, 0xffc8a030}, {"imgTable", Shape::Grid, 0xff3070c0},
    {"imgTableOpen", Shape::OpenGrid, 0xff3070c0}, {"imgField", Shape::Bar, 0xff308030},
    {"imgProp", Shape::Dot, 0xff606060},        {"imgIndex", Shape::Key, 0xffb06020},
    {"imgQueries", Shape::Stack, 0xff8040a0},   {"imgQuery", Shape::Page, 0xff8040a0},
    {"imgRelations", Shape::Chain, 0xffa03030}, {"imgRelation", Shape::Link, 0xffa03030},
    {"lt", Shape::Arrow, 0xff404040},
};

// Coordinates assume the 16 by 16 pixmap from makeIcon. The pen and brush the caller has set give
// every shape its colours.
void draw(QPainter &p, Shape shape)
{
    switch (shape) {
    case Shape::Drum:
        p.drawRect(3, 4, 10, 9);
        p.drawEllipse(3, 1, 10, 5);
        break;
    case Shape::Folder:
        p.drawRect(1, 4, 14, 10);
        p.drawRect(1, 2, 6, 2);
        break;
    case Shape::OpenFolder:
        p.drawRect(1, 4, 12, 10);
        p.drawLine(3, 8, 15, 8);
        break;
    case Shape::Grid:
    case Shape::OpenGrid:
        p.drawRect(1, 2, 14, 12);
        p.drawLine(1, 6, 15, 6);
        p.drawLine(1, 10, 15, 10);
        p.drawLine(6, 2, 6, 14);
        // The open grid differs from the closed one only by a second column line at x 11.
        if (shape == Shape::OpenGrid)
            p.drawLine(11, 2, 11, 14);
        break;
    case Shape::Bar:
        p.drawRect(2, 6, 12, 4);
        break;
    case Shape::Dot:
        p.drawEllipse(5, 5, 6, 6);
        break;
    case Shape::Key:
        p.drawEllipse(1, 5, 6, 6);
        p.drawLine(7, 8, 15, 8);
        p.drawLine(12, 8, 12, 11);
        break;
    case Shape::Stack:
        p.drawRect(1, 1, 10, 10);
        p.drawRect(4, 4, 10, 10);
        break;
    case Shape::Page:
        p.drawRect(3, 1, 10, 14);
        p.drawLine(5, 5, 11, 5);
        p.drawLine(5, 9, 11, 9);
        break;
    case Shape::Chain:
        p.drawEllipse(1, 4, 7, 7);
        p.drawEllipse(8, 4, 7, 7);
        break;
    case Shape::Link:
        p.drawEllipse(2, 5, 6, 6);
        p.drawLine(8, 8, 14, 8);
        break;
    case Shape::Arrow:
        p.drawLine(12, 3, 4, 8);
        p.drawLine(4, 8, 12, 13);
        break;
    }
}

QIcon makeIcon(const IconDesign &design)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // fromRgba keeps the table's alpha byte, so the shape is opaque on the transparent background.
    const QColor colour = QColor::fromRgba(design.colour);
    // The outline and the fill both come from the one table colour: darker(140) for the pen,
    // lighter(150) for the brush.
    p.setPen(QPen(colour.darker(140), 1.2));
    p.setBrush(colour.lighter(150));
    draw(p, design.shape);
    return QIcon(pixmap);
}

} // namespace

QIcon utilityIcon(const QString &key)
{
    static QHash<QString, QIcon> icons;
    // Filled on the first call only; emptiness works as the once-flag because Designs has rows, so
    // the cache is never empty after filling.
    if (icons.isEmpty()) {
        for (const IconDesign &d : Designs)
            icons.insert(QLatin1String(d.key), makeIcon(d));
    }
    // A key with no row gives value()'s default, a null QIcon.
    return icons.value(key);
}

} // namespace dbutil
