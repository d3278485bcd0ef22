#include "usamaster.h"

#include "listtable.h"

#include <csvload.h>
#include <masterlayout.h>

#include <QFile>

#include <cstdio>

namespace bench {

namespace {

QList<Place> placesOf(db::Database &database)
{
    QList<Place> places;
    db::Recordset usa = database.openRecordset(QStringLiteral("SELECT zip, city, state FROM USA"),
                                               db::RecordsetType::ForwardOnly);
    for (int i = 0; !usa.eof(); usa.moveNext(), ++i) {
        if (i % 10 == 0)
            places << Place{usa.value(0).toString(), usa.value(1).toString(), usa.value(2).toString()};
        if (i % 500 == 0)
            places << Place{QStringLiteral("00000"), QStringLiteral("Nowhere"), QStringLiteral("ZZ")};
    }
    return places;
}

} // namespace

QString masterOf(const QString &folder)
{
    return folder + QStringLiteral("/masterlist.mdb");
}

void prepareListingsAtUsaPlaces(const QString &folder, qint64 rows, const QString &usaCsv)
{
    const QString master = masterOf(folder);
    QFile::remove(master);
    schema::createMasterDatabase(master).close();
    schema::loadCsv(master, QStringLiteral("USA"), usaCsv);
    db::Database database = db::Engine::instance().defaultWorkspace().openDatabase(master);
    const QList<Place> places = placesOf(database);
    fillListTable(database, QStringLiteral("phonebook"), makeRowPool(5000, places), rows);
    database.close();
    std::printf("prepared %lld rows at %lld places in %s\n", static_cast<long long>(rows),
                static_cast<long long>(places.size()), qPrintable(master));
}

} // namespace bench
