#pragma once

#include "engine.h"

#include <QStringList>

// The 32-column list table the program retrieves into, and deterministic rows to fill it with.
namespace bench {

QStringList listColumns();                 // the 32 column names in order
void createListTable(db::Database &database, const QString &name);

// A pool of distinct synthetic listings; row i of a run uses pool entry i % size.
struct ListRow {
    QStringList texts; // the 30 text columns, in column order
    QDateTime retrieved;
};
QList<ListRow> makeRowPool(int size);

} // namespace bench
