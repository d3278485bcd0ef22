#pragma once

#include <QElapsedTimer>
#include <QString>

namespace bench {

// The master database a prepared benchmark folder holds.
QString masterOf(const QString &folder);

// A fresh master database in the folder with the templates' USA table and a phonebook of the given
// rows at every tenth of its ZIP codes, one listing in fifty at a ZIP code USA does not know.
void prepareListingsAtUsaPlaces(const QString &folder, qint64 rows, const QString &usaCsv);

inline double seconds(const QElapsedTimer &timer)
{
    return timer.nsecsElapsed() / 1e9;
}

} // namespace bench
