#pragma once

#include <QWidget>

class QPlainTextEdit;

namespace app {

// Form12: shows the help text file, one item of it per line.
class HelpWindow : public QWidget
{
    Q_OBJECT
public:
    static const QString FileName;

    HelpWindow(const QString &helpFile, QWidget *parent = nullptr);

    // The text shown for a help file: each item followed by a line break, or a note when it cannot be read.
    static QString helpText(const QString &helpFile);

signals:
    // The user gave the window another size.
    void resized();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QPlainTextEdit *m_text;
};

} // namespace app
