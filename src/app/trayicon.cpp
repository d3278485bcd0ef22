/*
 * Wraps a single QSystemTrayIcon owned by this object: create makes and shows it once, remove
 * deletes it, and clicks on it are re-emitted as Message numbers.
 */
#include "trayicon.h"

#include <QSystemTrayIcon>

namespace app {

QString trayTip(const QString &first, const QString &second)
{
    constexpr int Field = 64; // the last place holds the NUL
    // For example, a 50-character first line and a 20-character second line make 71 characters
    // with the colon, which is cut to the first 63.
    return (first + QLatin1Char(':') + second).left(Field - 1);
}

TrayIcon::TrayIcon(QObject *parent) : QObject(parent) {}

TrayIcon::~TrayIcon()
{
    remove();
}

bool TrayIcon::available()
{
    return QSystemTrayIcon::isSystemTrayAvailable();
}

void TrayIcon::create(const QIcon &icon, const QString &tip)
{
    // While an icon exists a second call returns early, so its new tip and icon are ignored.
    // Without a tray, no icon is made and shown() stays false.
    if (m_icon || !available())
        return;
    m_icon = new QSystemTrayIcon(icon, this);
    m_icon->setToolTip(tip);
    // Only a single click and a double click are forwarded; other activation reasons emit nothing.
    connect(m_icon, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason == QSystemTrayIcon::Trigger)
            emit message(LeftButtonDown);
        else if (reason == QSystemTrayIcon::DoubleClick)
            emit message(LeftButtonDoubleClick);
    });
    m_icon->show();
}

void TrayIcon::remove()
{
    delete m_icon;
    m_icon = nullptr;
}

bool TrayIcon::shown() const
{
    return m_icon != nullptr;
}

} // namespace app
