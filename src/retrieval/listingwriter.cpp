/*
 * Writes parsed listings into the list record set: append adds a row, sets each column and Date as
 * separate refusable steps, then saves through saveRow; recordPosition saves XX and Page on the
 * current prefix row through saveColumns.
 */
#include "listingwriter.h"

#include "recordset.h"
#include "storewhenfree.h"

namespace retrieval {

ListingWriter::ListingWriter(db::Recordset &list)
    : m_list(list)
{
}

bool ListingWriter::append(const Listing &listing, const QDateTime &when) const
{
    refusable([&] { m_list.addNew(); });
    for (const QPair<QString, QString> &column : listing.columnTexts())
        refusable([&] { m_list.setValue(column.first, column.second); });
    refusable([&] { m_list.setValue(QStringLiteral("Date"), when); });
    // The result comes from the save alone; columns refused above do not make it false.
    return saveRow(m_list);
}

bool ListingWriter::recordPosition(db::Recordset &prefixes, const QString &suffix, const QString &page)
{
    return saveColumns(prefixes, {{QStringLiteral("XX"), suffix}, {QStringLiteral("Page"), page}});
}

} // namespace retrieval
