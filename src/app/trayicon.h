#pragma once

#include <QIcon>
#include <QObject>
#include <QString>

class QSystemTrayIcon;

namespace app {

// The tray tip: first line, ":", second line, in a field of 64 characters that ends with a NUL.
QString trayTip(const QString &first, const QString &second);

// The program's one tray icon. Where the desktop has no tray every step does nothing.
class TrayIcon : public QObject
{
    Q_OBJECT
public:
    // The tray's mouse messages the main window acts on.
    enum Message { LeftButtonDown = 513, LeftButtonDoubleClick = 515 };

    explicit TrayIcon(QObject *parent = nullptr);
    ~TrayIcon() override;

    static bool available();

    // Adds the icon with its tip (set only here); adding it again changes nothing.
    void create(const QIcon &icon, const QString &tip);
    void remove();
    bool shown() const;

signals:
    void message(int number);

private:
    QSystemTrayIcon *m_icon = nullptr;
};

} // namespace app
