/*
 * Builds a clickable link around one child QLabel. The constructor styles the label as underlined
 * highlight text and filters its events. The setters keep the label, its tooltip and the stored
 * fields in step, and each emits propertiesChanged. A left press on the label runs open, which
 * lets GoToURL handlers rewrite or cancel the address, passes it to shellOpen under the busy
 * pointer, and reports any failure in a notice. saveProperties and loadProperties store only the
 * values that differ from the defaults.
 */
#include "urllink.h"

#include "shellopen.h"

#include <dialogs.h>
#include <waitcursor.h>

#include <QLabel>
#include <QMouseEvent>

namespace ui {

const QString URLLink::DefaultText = QStringLiteral("Click here for more information");
const QString URLLink::DefaultUrl = QString();

URLLink::URLLink(QWidget *parent) : QWidget(parent), m_label(new QLabel(this))
{
    m_label->setObjectName(QStringLiteral("lblURL"));
    QFont font = m_label->font();
    font.setUnderline(true);
    m_label->setFont(font);
    m_label->setForegroundRole(QPalette::Highlight);
    m_label->setCursor(Qt::PointingHandCursor);
    m_label->installEventFilter(this);
    // The fields are assigned directly rather than through the setters, so constructing a link
    // emits no propertiesChanged.
    m_text = DefaultText;
    m_url = DefaultUrl;
    m_label->setText(m_text);
    m_label->adjustSize();
    updateToolTip();
}

void URLLink::setText(const QString &text)
{
    m_text = text;
    m_label->setText(text);
    m_label->adjustSize();
    m_label->move(0, 0);
    emit propertiesChanged();
}

void URLLink::setUrl(const QString &url)
{
    m_url = url;
    updateToolTip();
    emit propertiesChanged();
}

void URLLink::setShowToolTip(bool show)
{
    m_showToolTip = show;
    updateToolTip();
    emit propertiesChanged();
}

QVariantMap URLLink::saveProperties() const
{
    QVariantMap properties;
    if (m_text != DefaultText)
        properties.insert(QStringLiteral("Text"), m_text);
    if (m_url != DefaultUrl)
        properties.insert(QStringLiteral("URL"), m_url);
    if (m_showToolTip)
        properties.insert(QStringLiteral("ShowToolTip"), true);
    return properties;
}

void URLLink::loadProperties(const QVariantMap &properties)
{
    const QVariant text = properties.value(QStringLiteral("Text"), DefaultText);
    const QVariant url = properties.value(QStringLiteral("URL"), DefaultUrl);
    const QVariant tip = properties.value(QStringLiteral("ShowToolTip"), false);
    // If any one entry cannot convert, all three properties take the defaults, not only the bad
    // one. Going through the setters emits propertiesChanged three times.
    const bool readable = text.canConvert<QString>() && url.canConvert<QString>() && tip.canConvert<bool>();
    setText(readable ? text.toString() : DefaultText);
    setUrl(readable ? url.toString() : DefaultUrl);
    setShowToolTip(readable && tip.toBool());
}

void URLLink::updateToolTip()
{
    m_label->setToolTip(m_showToolTip ? m_url : QString());
}

bool URLLink::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_label && event->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton)
        open();
    // The press is passed on rather than consumed, so the label still gets its own handling after
    // open has run.
    return QWidget::eventFilter(watched, event);
}

void URLLink::open()
{
    // This is a copy because a directly connected handler may rewrite it through the reference.
    // cancel starts false, so with no handler connected the address opens.
    QString url = m_url;
    bool cancel = false;
    emit GoToURL(url, cancel);
    if (cancel)
        return;
    ui::setBusyPointer();
    // QUrl::fromUserInput completes a bare host name into a full URL. The notice shows the address
    // as the handlers left it, not the converted form.
    if (const std::optional<ShellError> error = shellOpen(QUrl::fromUserInput(url))) {
        ui::Dialogs::instance().notice(
            this, QStringLiteral("Unable to load '") + url + QStringLiteral("' : ") + error->description +
                      QStringLiteral(" (Error ") + QString::number(error->number) + QLatin1Char(')'));
    }
    // This runs on success and on failure. Because the busy state is one module-wide flag, it also
    // clears a busy pointer that a caller had set before open.
    ui::setDefaultPointer();
}

} // namespace ui
