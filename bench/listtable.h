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
// Where a listing lives. Without places every listing is in Springfield, IL, under a made-up ZIP code.
struct Place {
    QString zip;
    QString city;
    QString state;
};
QList<ListRow> makeRowPool(int size, const QList<Place> &places = {});

// Appends the pool through a dynaset, then doubles the table with INSERT ... SELECT up to the row
// count, all in one transaction. The table has the 32 list columns.
void fillListTable(db::Database &database, const QString &name, const QList<ListRow> &pool, qint64 rows);

} // namespace bench
