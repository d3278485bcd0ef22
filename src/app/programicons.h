#pragma once

#include <QPixmap>

namespace app {

// Pictures the program draws itself instead of shipping image files.
QPixmap programIcon();
QPixmap busyMarkPicture();

// Transfer state icons: an error, and three stages each of a connection and of a request.
enum class TransferIcon { Error, Connection0, Connection1, Connection2, Request0, Request1, Request2 };
QPixmap transferIcon(TransferIcon icon);

} // namespace app
