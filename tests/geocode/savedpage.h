#pragma once

#include "qtprint.h"
#include "spoolpage.h"

// A saved page of pages/ as a run reads it back from the spool file.
inline QString savedPage(const char *name)
{
    return geocode::readSpoolPage(QStringLiteral(GEOCODE_PAGES "/") + QLatin1String(name));
}
