#include "removalwarning.h"

#include "designerhost.h"

#include <controlsignals.h>
#include <engine.h>
#include <guarded.h>
#include <placement.h>
#include <waitcursor.h>

#include <QLabel>
#include <QPainter>
#include <QPushButton>

namespace query {

RemovalWarning::RemovalWarning(DesignerHost &host, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint), m_host(host)
{
    setObjectName(QStringLiteral("Form6"));
    setAttribute(Qt::WA_DeleteOnClose);
    m_controls = buildRemovalWarningControls(this);
    if (parent)
        ui::centreOn(this, parent);
    connect(m_controls.remove, &QPushButton::clicked, this, &RemovalWarning::remove);
    connect(m_controls.keep, &QPushButton::clicked, this, &QWidget::close);
}

RemovalWarning::~RemovalWarning()
{
    ui::disconnectControls(this);
}

void RemovalWarning::load()
{
    m_controls.name->setText(m_host.currentTable());
}

void RemovalWarning::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
    // Without a caption bar the window keeps a border, so it stands apart from the designer under it.
    QPainter painter(this);
    painter.setPen(QPen(palette().color(QPalette::WindowText), 2));
    painter.drawRect(rect().adjusted(1, 1, -1, -1));
}

void RemovalWarning::remove()
{
    const QStringList ticked = m_host.tickedTables();
    const QString name = m_host.currentTable();
    {
        ui::WaitCursor busy;
        // A table and a saved query of that name: whichever is not there (or is held) stays as it is.
        ui::guarded([&] {
            db::Database master = db::Engine::instance().defaultWorkspace().openDatabase(m_host.masterPath());
            ui::guarded([&] { master.tableDefs().remove(name); });
            ui::guarded([&] { master.queryDefs().remove(name); });
        });
    }
    m_host.reloadTables(ticked, QStringLiteral("No Records Currently Selected"));
    close();
}

} // namespace query
