#include "wizardpanels.h"

#include <QCoreApplication>
#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPalette>
#include <QWidget>

namespace ui {

namespace {

void paintWhite(QWidget *panel)
{
    if (!panel)
        return;
    QPalette palette = panel->palette();
    palette.setColor(QPalette::Window, Qt::white);
    panel->setPalette(palette);
    panel->setAutoFillBackground(true);
}

void embolden(QLabel *label, int extraPoints)
{
    if (!label)
        return;
    QFont font = label->font();
    font.setBold(true);
    if (font.pointSize() > 0)
        font.setPointSize(font.pointSize() + extraPoints);
    label->setFont(font);
}

} // namespace

QPixmap wizardPicture()
{
    // A wand over a sheet of rows: the list the wizard is about to write.
    constexpr int Size = 48;
    QPixmap pixmap(Size, Size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x60, 0x60, 0x60), 1));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(4.5, 8.5, 30, 36));
    p.setPen(QPen(QColor(0x1f, 0x5f, 0xa8), 2));
    for (int y = 16; y <= 38; y += 6)
        p.drawLine(9, y, 30, y);
    p.setPen(QPen(QColor(0x40, 0x30, 0x20), 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(26, 30, 42, 10);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xf0, 0xc0, 0x20));
    p.drawEllipse(QPointF(42, 8), 4, 4);
    return pixmap;
}

void dressWizard(QWidget *window)
{
    paintWhite(window->findChild<QWidget *>(QStringLiteral("picHeader")));
    paintWhite(window->findChild<QWidget *>(QStringLiteral("picWizard(0)")));
    embolden(window->findChild<QLabel *>(QStringLiteral("lblHeader")), 0);
    embolden(window->findChild<QLabel *>(QStringLiteral("lblTitle")), 4);
    for (const char *name : {"lblStep", "lblWelcome", "lblPrompt"}) {
        if (QLabel *label = window->findChild<QLabel *>(QLatin1String(name)))
            label->setWordWrap(true);
    }
    const QPixmap picture = wizardPicture();
    for (QLabel *image : window->findChildren<QLabel *>()) {
        if (image->objectName().startsWith(QLatin1String("imgWizard")))
            image->setPixmap(picture);
    }
}

void showBeforeMessage(QWidget *control)
{
    control->show();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void moveListEntries(QListWidget *from, QListWidget *to, bool all)
{
    for (int r = 0; r < from->count();) {
        if (all || from->item(r)->isSelected()) {
            QListWidgetItem *item = from->takeItem(r);
            item->setSelected(false);
            to->addItem(item);
        } else {
            ++r;
        }
    }
}

void buildWizardControls(QWidget *window, std::span<const ControlDesign> design)
{
    buildControls(window, design, [](const ControlDesign &row, QWidget *parent) -> QWidget * {
        if (row.kind != ControlKind::Frame)
            return nullptr;
        auto *panel = new QFrame(parent);
        panel->setFrameShape(QFrame::NoFrame);
        return panel;
    });
    dressWizard(window);
}

} // namespace ui
