#pragma once

#include <QStringList>
#include <QVariant>

#include <map>

namespace db {
class Database;
}

namespace query {

// The values offered by the four pickers of the simple query: those of the USA rows whose ZIP code
// occurs in phonebook, each list distinct and in the order the engine groups text.
struct PickerLists {
    QStringList counties;
    QStringList zips;
    QStringList cities;
    QStringList states;
};

// Reads every USA row that phonebook reaches once, in one pass, instead of one grouped join a list.
// Throws db::EngineError.
PickerLists readPickerLists(const db::Database &database);

// The one pass: zip, county, city and state of each USA row whose ZIP code occurs in phonebook.
extern const QString PickerSourceSql;

// The engine's grouping of text: letters A to Z fold to lower case, everything else compares by its
// UTF-8 bytes. Equal keys are one group.
QByteArray groupingKey(const QString &text);

// One picker list as the engine groups it: Null and empty values left out, values of one group shown
// as the first one met, groups in key order.
class GroupedValues
{
public:
    void add(const QVariant &value);
    QStringList values() const;

private:
    std::map<QByteArray, QString> m_groups;
};

} // namespace query
