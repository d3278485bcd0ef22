#include "pickerlists.h"

#include <database.h>

namespace query {

const QString PickerSourceSql = QStringLiteral(
    "SELECT USA.zip, USA.county, USA.city, USA.state FROM USA WHERE USA.zip IN (SELECT z FROM phonebook)");

QByteArray groupingKey(const QString &text)
{
    QByteArray key = text.toUtf8();
    for (char &c : key) {
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    }
    return key;
}

void GroupedValues::add(const QVariant &value)
{
    if (value.isNull())
        return;
    const QString text = value.toString();
    if (!text.isEmpty())
        m_groups.try_emplace(groupingKey(text), text);
}

QStringList GroupedValues::values() const
{
    QStringList list;
    list.reserve(qsizetype(m_groups.size()));
    for (const auto &group : m_groups)
        list << group.second;
    return list;
}

PickerLists readPickerLists(const db::Database &database)
{
    GroupedValues zips, counties, cities, states;
    db::Recordset rows = database.openRecordset(PickerSourceSql, db::RecordsetType::ForwardOnly);
    while (!rows.eof()) {
        zips.add(rows.value(0));
        counties.add(rows.value(1));
        cities.add(rows.value(2));
        states.add(rows.value(3));
        rows.moveNext();
    }
    return {counties.values(), zips.values(), cities.values(), states.values()};
}

} // namespace query
