#include "paintlimiter.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

namespace ui {

PaintLimiter::PaintLimiter(QWidget *window, int intervalMs)
    : QObject(window), m_window(window), m_intervalMs(intervalMs)
{
    m_deferred.setSingleShot(true);
    connect(&m_deferred, &QTimer::timeout, this, [this] {
        if (m_window)
            QCoreApplication::postEvent(m_window, new QEvent(QEvent::UpdateRequest), Qt::LowEventPriority);
    });
    window->installEventFilter(this);
}

PaintLimiter::~PaintLimiter()
{
    if (m_window)
        m_window->removeEventFilter(this);
}

bool PaintLimiter::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_window || event->type() != QEvent::UpdateRequest)
        return false;
    if (!m_sincePaint.isValid() || m_sincePaint.elapsed() >= m_intervalMs) {
        m_sincePaint.start();
        return false; // paint now
    }
    // Too soon: the window keeps its dirty regions and paints them when the interval is over.
    if (!m_deferred.isActive())
        m_deferred.start(m_intervalMs - int(m_sincePaint.elapsed()));
    return true;
}

} // namespace ui
