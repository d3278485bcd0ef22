#include "listtablequeries.h"

#include <engineerror.h>

namespace geocode
{

namespace
{

const QString DefaultListTable = QStringLiteral("phonebook");

} // namespace

QString listTableReference(const QString &table)
{
    if (table.contains(QLatin1Char(']'))) db::raise(db::Err::InvalidName, table);
    if (table == DefaultListTable) return table;
    return QLatin1Char('[') + table + QLatin1Char(']');
}

QString tractListQuery(const QString &table)
{
    return QStringLiteral(
               "SELECT [Tract / BNA Code], [MSA Code], [State Code], [County Code] FROM %1 GROUP BY "
               "[Tract / BNA Code], [MSA Code], [State Code], [County Code];")
        .arg(listTableReference(table));
}

QString reportQuery(const QString &table)
{
    const QString t = listTableReference(table);
    // The qualified names are written as they are in the default query: bare, bare with a bracketed
    // column, and, for the ZIP code suffix, in brackets (the default table's name then in brackets too).
    const QString bracketed = t.startsWith(QLatin1Char('[')) ? t : QLatin1Char('[') + t + QLatin1Char(']');
    return QStringLiteral("SELECT %1.ln AS [Last Name], [fn]+'  '+[mi]+'  '+[gs]+'  '+[sn] AS [First Name], "
                          "%1.[stnum]+' '+[stdir]+' '+[stnam]+' '+[ud]+' '+[un] AS Address, %1.c AS City, "
                          "%1.s AS State, [z]+'-'+%2.[z4] AS [Zip Code], '('+[ac]+') '+Left$([p],3)+'-'+"
                          "Right$([p],4) AS Phone FROM %1;")
        .arg(t, bracketed);
}

} // namespace geocode
