#pragma once

#include <QString>

namespace geocode
{

// The last fetched page as the geocoding runs read it: every item of the spool file joined without
// separators (so the page's commas and line ends are gone). A missing spool gives an empty text.
QString readSpoolPage(const QString &spoolPath);

} // namespace geocode
