#pragma once

#include <QElapsedTimer>
#include <QString>

namespace transfer {

// "P% Complete" for bytes read of the file's total; a file read to its end is 100%.
QString percentComplete(qint64 bytesRead, qint64 totalBytes);

// Says when a long run should let the window repaint and take clicks: at once, then every IntervalMs or
// so, rather than after each line.
class YieldClock
{
public:
    static constexpr int IntervalMs = 50;

    bool due()
    {
        if (m_timer.isValid() && m_timer.elapsed() < IntervalMs)
            return false;
        m_timer.start();
        return true;
    }

private:
    QElapsedTimer m_timer;
};

} // namespace transfer
