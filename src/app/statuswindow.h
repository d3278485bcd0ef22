#pragma once

#include <QPointer>
#include <QWidget>

class QLabel;
class QProgressBar;
class QPushButton;

namespace app {

// Form2, the progress window of the runs. Runs drive it through this interface; the main window
// mirrors its lines and shows its busy mark while the window lives. A tool window owned by the main
// window, so a click on the main window never hides it, and its Stop button, behind it.
class StatusWindow : public QWidget
{
    Q_OBJECT
public:
    explicit StatusWindow(QWidget *mainWindow);

    // The first line (what the run does), the second (the current item), the counter line over the
    // lower bar. Each change is mirrored on the main window.
    void setLine1(const QString &text);
    void setLine2(const QString &text);
    void setCounterLine(const QString &text);
    void setCounterVisible(bool visible);
    QString line1() const;
    QString line2() const;

    // ProgressBar2: suffix or address progress, hidden at first. ProgressBar1: prefix or tract progress.
    QProgressBar *upperBar() const { return m_upperBar; }
    QProgressBar *lowerBar() const { return m_lowerBar; }

    // "Stop" during a run, "OK" once it has finished.
    void setButtonCaption(const QString &caption);

    // A run takes the window: sets the status-in-use flag and shows it, centred on the main window.
    void showForRun();
    // A run that ends by itself: clears the flag and hides the window; the mirrors empty.
    void hideAfterRun();

signals:
    void line1Changed(const QString &text);
    void line2Changed(const QString &text);
    void counterLineChanged(const QString &text);
    // The window was sized (first shown): the busy mark shows.
    void busyMarkWanted();
    // The window is being closed: the busy mark hides and the main window's mirror lines empty.
    void closing();
    // A run gave the window back: the main window's mirror lines empty.
    void released();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void stop();

    QLabel *m_line1;
    QLabel *m_line2;
    QProgressBar *m_upperBar;
    QProgressBar *m_lowerBar;
    QLabel *m_counter;
    QPushButton *m_button;
    QLabel *m_hideMe;
    QPointer<QWidget> m_mainWindow;
};

} // namespace app
