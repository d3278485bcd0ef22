#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QTimer>

class QWidget;

namespace ui {

// Lets a window paint at most once per interval. A run changes its counters many times a second and
// each change would otherwise repaint the window; the eye sees no difference at 50 paints a second.
// Changes made meanwhile are painted together at the end of the interval, so the last state always shows.
class PaintLimiter : public QObject
{
public:
    PaintLimiter(QWidget *window, int intervalMs = 20);
    ~PaintLimiter() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointer<QWidget> m_window;
    int m_intervalMs;
    QElapsedTimer m_sincePaint;
    QTimer m_deferred;
};

} // namespace ui
