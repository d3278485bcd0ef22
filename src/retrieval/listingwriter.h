#pragma once

#include "listing.h"

#include <QDateTime>

namespace db {
class Recordset;
}

namespace retrieval {

// Stores listings in an open list table record set (a dynaset over the table). Every step is guarded:
// a step the engine refuses is skipped and the next one runs, so a value too long for its column leaves
// out that column only. A busy database is no refusal: its db::EngineError goes on to the caller.
class ListingWriter
{
public:
    explicit ListingWriter(db::Recordset &list);

    // Adds a new row holding the listing's columns and `Date` = when. True when the row was saved.
    bool append(const Listing &listing, const QDateTime &when = QDateTime::currentDateTime()) const;

    // Records how far an automatic run got: the current prefix row's `XX` and `Page`. True when saved.
    static bool recordPosition(db::Recordset &prefixes, const QString &suffix, const QString &page);

private:
    db::Recordset &m_list;
};

} // namespace retrieval
