#pragma once

#include <QWidget>

class QCheckBox;
class QTextEdit;

namespace ui {
class URLLink;
}

namespace app {

// Form7: the news window shown by the first-use step and by Help > About.
class WelcomeWindow : public QWidget
{
    Q_OBJECT
public:
    static const QString DocumentName;

    // document: the news text; helpFile: where the link points.
    WelcomeWindow(const QString &document, const QString &helpFile, QWidget *parent = nullptr);

    // The hidden "Show Me at startup" box, ticked unless someone unticks it.
    bool showAtStartup() const;

private:
    // A document marks its line breaks with "/n".
    void replaceLineMarks();

    QTextEdit *m_text;
    ui::URLLink *m_link;
    QCheckBox *m_showAtStartup;
    bool m_replacing = false;
};

} // namespace app
