#pragma once

#include "masterfixture.h"

#include <directorydata.h>
#include <engine.h>
#include <geocodedata.h>
#include <tabledef.h>

#include <QString>
#include <QStringList>

// What the runs need of the fixture's master database, and what the bundled sample site holds, as a run
// over it must have stored.

// Lets the fixture's phonebook take empty texts, as a list table made by "New" does, so it takes every
// listing whole.
inline void allowEmptyTexts(const QString &masterPath)
{
    db::Database master = db::Engine::instance().defaultWorkspace().openDatabase(masterPath);
    db::Fields fields = master.tableDefs()[QStringLiteral("phonebook")].fields();
    for (const QString &column : MasterFixture::ListColumns) {
        if (column != QLatin1String("Date") && column != QLatin1String("index"))
            fields[column].setAllowZeroLength(true);
    }
}

// The four census tables, each with its numbered columns and the tract.
inline void addCensusTables(const QString &masterPath)
{
    QStringList columns = {QStringLiteral("[Tract / BNA Code] TEXT(20)")};
    for (int n = 1; n <= 10; ++n)
        columns << QStringLiteral("[%1] TEXT(30)").arg(n);
    QStringList statements;
    for (const char *table : {"Summary Data", "Income Data", "Housing Data", "Population Data"})
        statements << QStringLiteral("CREATE TABLE [%1] (%2)").arg(QLatin1String(table), columns.join(", "));
    MasterFixture::execute(masterPath, statements);
}

// The listings of area code `ac`, prefix `pre`: every page of the suffixes before `suffix`, and pages 1 to
// `page` of `suffix` (a place as a prefix row keeps it).
inline int listingsUpTo(const simulator::DirectoryData &site, const QString &ac, const QString &pre,
                        int suffix, int page)
{
    int total = 0;
    for (int s = 0; s <= suffix; ++s) {
        const QString five = pre + QStringLiteral("%1").arg(s, 2, 10, QLatin1Char('0'));
        for (int p = 1; s < suffix ? !site.listings(ac, five, p).isEmpty() : p <= page; ++p)
            total += int(site.listings(ac, five, p).size());
    }
    return total;
}

// `count` street addresses of ZIP code `zip` that the sample geocoding service finds.
inline QStringList foundAddresses(const QString &zip, int count)
{
    QStringList found;
    for (int n = 1; found.size() < count; ++n) {
        const QString address = QStringLiteral("%1 Oak Avenue").arg(n);
        if (simulator::GeocodeData::lookup(address, zip)) found << address;
    }
    return found;
}
