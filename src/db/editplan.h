#pragma once

#include "sql/translator.h"

namespace db {

class Catalogue;

// Which rows the edits of a keyed record set reach, for each of its row keys (one per table of a join).
struct EditPlan {
    QStringList tables;    // the base table of each key
    QList<bool> editable;  // whether the columns of that table can be changed
    int rowTarget = -1;    // the key whose table Delete and AddNew reach; -1 where no table is that one
};

// A single table is its own target. In a join the target is the table on the many side of its one-to-many
// joins (by the catalogue's relations, else by which join field is unique), never a one-side table; a
// table keyed twice (a self-join) is neither editable nor a target, as its columns cannot be told apart.
EditPlan planEdits(const Catalogue &catalogue, const QList<sql::KeyedSource> &sources,
                   const QList<sql::JoinLink> &links);

} // namespace db
