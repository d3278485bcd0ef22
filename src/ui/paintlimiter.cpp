/*
 * Throttles a window's repaints by filtering its UpdateRequest events. One that arrives at least
 * the interval after the last allowed paint passes. One that arrives sooner is swallowed, and a
 * single-shot timer reposts an UpdateRequest once the interval is over.
 */
#include "paintlimiter.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QWidget>

namespace ui {

namespace {

PaintLimiter::Clock monotonicClock()
{
    return [] {
        // One timer, started on the first reading, serves every default clock.
        static QElapsedTimer started = [] {
            QElapsedTimer timer;
            timer.start();
            return timer;
        }();
        return started.elapsed();
    };
}

} // namespace

PaintLimiter::PaintLimiter(QWidget *window, int intervalMs, Clock clock)
    : QObject(window), m_window(window), m_intervalMs(intervalMs),
      m_clock(clock ? std::move(clock) : monotonicClock())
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
    const qint64 now = m_clock();
    // With no paint yet, since equals the interval, so the first request always paints.
    const qint64 since = m_lastPaint ? now - *m_lastPaint : m_intervalMs;
    if (since >= m_intervalMs) {
        m_lastPaint = now;
        return false; // paint now
    }
    // Too soon: the window keeps its dirty regions and paints them when the interval is over.
    if (!m_deferred.isActive())
        m_deferred.start(int(m_intervalMs - since));
    return true;
}

} // namespace ui
