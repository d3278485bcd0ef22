#include "editplan.h"

#include "catalogue.h"

#include <algorithm>

namespace db {

namespace {

// Whether the field alone holds distinct values: a primary key or unique index of that one field.
bool uniqueField(const TableSchema &table, const QString &field)
{
    return std::any_of(table.indexes.begin(), table.indexes.end(), [&](const IndexSchema &index) {
        return (index.primary || index.unique) && index.fields.size() == 1 &&
               sameName(index.fields.first().name, field);
    });
}

// A relation of the catalogue that makes `one` the primary side of the link to `many`.
bool relationFrom(const Catalogue &catalogue, const QString &one, const QString &oneField, const QString &many,
                  const QString &manyField)
{
    return std::any_of(catalogue.relations().begin(), catalogue.relations().end(), [&](const RelationSchema &r) {
        return sameName(r.table, one) && sameName(r.foreignTable, many) && r.fields.size() == 1 &&
               sameName(r.fields.first().name, oneField) && sameName(r.fields.first().foreignName, manyField);
    });
}

enum class Side { Neither, LeftIsOne, RightIsOne };

Side oneSide(const Catalogue &catalogue, const QString &left, const QString &leftField, const QString &right,
             const QString &rightField)
{
    if (relationFrom(catalogue, left, leftField, right, rightField))
        return Side::LeftIsOne;
    if (relationFrom(catalogue, right, rightField, left, leftField))
        return Side::RightIsOne;
    const TableSchema *l = catalogue.table(left);
    const TableSchema *r = catalogue.table(right);
    const bool leftUnique = l && uniqueField(*l, leftField);
    const bool rightUnique = r && uniqueField(*r, rightField);
    if (leftUnique == rightUnique)
        return Side::Neither; // one-to-one or many-to-many: no side of its own
    return leftUnique ? Side::LeftIsOne : Side::RightIsOne;
}

int sourceIndex(const QList<sql::KeyedSource> &sources, const QString &alias)
{
    for (int i = 0; i < sources.size(); ++i) {
        if (sameName(sources[i].alias, alias))
            return i;
    }
    return -1;
}

} // namespace

EditPlan planEdits(const Catalogue &catalogue, const QList<sql::KeyedSource> &sources,
                   const QList<sql::JoinLink> &links)
{
    EditPlan plan;
    for (const sql::KeyedSource &source : sources) {
        plan.tables << source.table;
        plan.editable << (std::count_if(sources.begin(), sources.end(), [&](const sql::KeyedSource &other) {
                              return sameName(other.table, source.table);
                          }) == 1);
    }
    if (sources.size() == 1) {
        plan.rowTarget = plan.editable.first() ? 0 : -1;
        return plan;
    }
    QList<bool> many(sources.size(), false), one(sources.size(), false);
    for (const sql::JoinLink &link : links) {
        const int left = sourceIndex(sources, link.leftAlias);
        const int right = sourceIndex(sources, link.rightAlias);
        if (left < 0 || right < 0 || left == right)
            continue;
        switch (oneSide(catalogue, plan.tables[left], link.leftField, plan.tables[right], link.rightField)) {
        case Side::LeftIsOne:
            one[left] = many[right] = true;
            break;
        case Side::RightIsOne:
            one[right] = many[left] = true;
            break;
        case Side::Neither:
            break;
        }
    }
    for (int i = 0; i < sources.size(); ++i) {
        if (many[i] && !one[i] && plan.editable[i]) {
            if (plan.rowTarget >= 0) { // two many sides: a row of the set is no one table's row
                plan.rowTarget = -1;
                break;
            }
            plan.rowTarget = i;
        }
    }
    return plan;
}

} // namespace db
