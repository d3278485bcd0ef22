#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>

#include <functional>
#include <optional>

class QWidget;

namespace ui {

// Lets a window paint at most once per interval. A run changes its counters many times a second and
// each change would otherwise repaint the window; the eye sees no difference at 50 paints a second.
// Changes made meanwhile are painted together at the end of the interval, so the last state always shows.
class PaintLimiter : public QObject
{
public:
    // Milliseconds on a clock that never goes back; the default is the monotonic system clock.
    using Clock = std::function<qint64()>;

    PaintLimiter(QWidget *window, int intervalMs = 20, Clock clock = {});
    ~PaintLimiter() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointer<QWidget> m_window;
    int m_intervalMs;
    Clock m_clock;
    std::optional<qint64> m_lastPaint;
    QTimer m_deferred;
};

} // namespace ui
