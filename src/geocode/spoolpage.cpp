/*
 * Joins the spool's items, in reading order, into one text until the reader gives none.
 */
#include "spoolpage.h"

#include "spoolreader.h"

namespace geocode
{

QString readSpoolPage(const QString &spoolPath)
{
    retrieval::SpoolReader reader(spoolPath);
    QString text;
    while (const std::optional<QString> item = reader.next())
        text += *item;
    return text;
}

} // namespace geocode
