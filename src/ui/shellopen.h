#pragma once

#include <QString>
#include <QUrl>

#include <optional>

namespace ui {

// Why the desktop could not open an address, numbered as the classic shell numbers its failures.
struct ShellError {
    int number = 0;
    QString description;
};

// Opens an address (a web page or a local document) with the desktop's handler for it.
std::optional<ShellError> shellOpen(const QUrl &url);

} // namespace ui
