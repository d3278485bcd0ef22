#pragma once

#include <QVariantMap>
#include <QWidget>

class QLabel;

namespace ui {

// A hyperlink label: an underlined text that opens its address with the desktop when pressed.
class URLLink : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QString Text READ text WRITE setText)
    Q_PROPERTY(QString URL READ url WRITE setUrl)
    Q_PROPERTY(bool ShowToolTip READ showToolTip WRITE setShowToolTip)
public:
    static const QString DefaultText;
    static const QString DefaultUrl;

    explicit URLLink(QWidget *parent = nullptr);

    QString text() const { return m_text; }
    // Sizes the label to the text and puts it at the top left corner.
    void setText(const QString &text);
    QString url() const { return m_url; }
    void setUrl(const QString &url);
    bool showToolTip() const { return m_showToolTip; }
    void setShowToolTip(bool show);

    // The saved properties: "Text", "URL" and "ShowToolTip", each only when it differs from the default.
    QVariantMap saveProperties() const;
    // Missing entries take the defaults; entries that cannot be read give the defaults of a new link.
    void loadProperties(const QVariantMap &properties);

signals:
    // Before the address opens; a handler may change the address or cancel. Connect directly.
    void GoToURL(QString &url, bool &cancel);
    // A property changed, so the holding window's saved properties are out of date.
    void propertiesChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void updateToolTip();
    void open();

    QLabel *m_label;
    QString m_text;
    QString m_url;
    bool m_showToolTip = false;
};

} // namespace ui
