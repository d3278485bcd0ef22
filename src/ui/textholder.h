#pragma once

#include <QString>
#include <QWidget>

namespace ui {

// A text box the user never sees: it holds a run's working text (the request address, the page, the
// suffix) for the run and for scripts to read. Setting its text lays nothing out, which matters when a run
// changes it for every page.
class TextHolder : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
public:
    explicit TextHolder(const QString &text = QString(), QWidget *parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString &text);

signals:
    void textChanged(const QString &text);

private:
    QString m_text;
};

} // namespace ui
