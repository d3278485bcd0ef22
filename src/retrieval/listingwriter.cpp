#include "listingwriter.h"

#include "engineerror.h"
#include "recordset.h"

namespace retrieval {

namespace {

// Runs one guarded step: a step the engine refuses is skipped. True when it held.
template <typename Step> bool tryStep(Step &&step)
{
    try {
        step();
        return true;
    } catch (const db::EngineError &) {
        return false;
    }
}

// Saves the row being edited; a refused save is dropped so the record set is not left mid-edit.
bool save(db::Recordset &rs)
{
    if (tryStep([&] { rs.update(); }))
        return true;
    tryStep([&] { rs.cancelUpdate(); });
    return false;
}

} // namespace

ListingWriter::ListingWriter(db::Recordset &list)
    : m_list(list)
{
}

bool ListingWriter::append(const Listing &listing, const QDateTime &when) const
{
    tryStep([&] { m_list.addNew(); });
    for (const QPair<QString, QString> &column : listing.columnTexts())
        tryStep([&] { m_list.setValue(column.first, column.second); });
    tryStep([&] { m_list.setValue(QStringLiteral("Date"), when); });
    return save(m_list);
}

bool ListingWriter::recordPosition(db::Recordset &prefixes, const QString &suffix, const QString &page)
{
    tryStep([&] { prefixes.edit(); });
    tryStep([&] { prefixes.setValue(QStringLiteral("XX"), suffix); });
    tryStep([&] { prefixes.setValue(QStringLiteral("Page"), page); });
    return save(prefixes);
}

} // namespace retrieval
