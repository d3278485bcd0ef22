#include "listingwriter.h"

#include "recordset.h"

#include <guarded.h>

namespace retrieval {

namespace {

using ui::guarded;

// Saves the row being edited; a refused save is dropped so the record set is not left mid-edit.
bool save(db::Recordset &rs)
{
    if (guarded([&] { rs.update(); }))
        return true;
    guarded([&] { rs.cancelUpdate(); });
    return false;
}

} // namespace

ListingWriter::ListingWriter(db::Recordset &list)
    : m_list(list)
{
}

bool ListingWriter::append(const Listing &listing, const QDateTime &when) const
{
    guarded([&] { m_list.addNew(); });
    for (const QPair<QString, QString> &column : listing.columnTexts())
        guarded([&] { m_list.setValue(column.first, column.second); });
    guarded([&] { m_list.setValue(QStringLiteral("Date"), when); });
    return save(m_list);
}

bool ListingWriter::recordPosition(db::Recordset &prefixes, const QString &suffix, const QString &page)
{
    guarded([&] { prefixes.edit(); });
    guarded([&] { prefixes.setValue(QStringLiteral("XX"), suffix); });
    guarded([&] { prefixes.setValue(QStringLiteral("Page"), page); });
    return save(prefixes);
}

} // namespace retrieval
