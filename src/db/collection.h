#pragma once

#include "engineerror.h"
#include "schema.h"

#include <QList>

namespace db {

// A read view of one of the engine's collections: catalogue order, names matched without regard to case,
// 3265 for a missing item. Owners derive from it and add Append, Delete and Refresh as the object allows.
template <typename Item>
class Collection
{
public:
    int count() const { return int(items().size()); }
    Item item(int index) const
    {
        const QList<Item> all = items();
        if (index < 0 || index >= all.size())
            raise(Err::ItemNotFound);
        return all[index];
    }
    Item item(const QString &name) const
    {
        for (const Item &i : items()) {
            if (sameName(i.name(), name))
                return i;
        }
        raise(Err::ItemNotFound);
    }
    bool contains(const QString &name) const
    {
        for (const Item &i : items()) {
            if (sameName(i.name(), name))
                return true;
        }
        return false;
    }
    Item operator[](int index) const { return item(index); }
    Item operator[](const QString &name) const { return item(name); }

    virtual QList<Item> items() const = 0;

protected:
    ~Collection() = default;
};

} // namespace db
