#pragma once

#include <QObject>

class QWidget;

namespace app {

// Gives a label, frame or image a click: a left button pressed and released over it.
class ClickFilter : public QObject
{
    Q_OBJECT
public:
    // The filter belongs to the widget.
    static ClickFilter *install(QWidget *widget);

signals:
    void clicked();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit ClickFilter(QWidget *widget);
    bool m_pressed = false;
};

} // namespace app
