/*
 * Opens a URL with the desktop's handler and reports any failure as a number and a text. An
 * invalid or empty URL, or a local file that does not exist, gives 2; a URL the desktop cannot
 * open gives 31; success gives no value.
 */
#include "shellopen.h"

#include <QDesktopServices>
#include <QFileInfo>

namespace ui {

std::optional<ShellError> shellOpen(const QUrl &url)
{
    const bool missingFile = url.isLocalFile() && !QFileInfo::exists(url.toLocalFile());
    if (!url.isValid() || url.isEmpty() || missingFile)
        return ShellError{2, QStringLiteral("The system cannot find the file specified.")};
    if (!QDesktopServices::openUrl(url))
        return ShellError{
            31, QStringLiteral("No application is associated with the specified file for this operation.")};
    return std::nullopt;
}

} // namespace ui
