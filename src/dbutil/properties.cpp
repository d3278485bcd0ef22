/*
 * Turns a node key of the hierarchy tree into the rows of the properties list, reading the record
 * that the key's slot picks in the CatalogueSnapshot. showProperties parses the key, chooses a row
 * builder by its two-letter kind, and returns empty Properties for a key that does not parse or a
 * slot that is out of range. Only table nodes reach the database: the record count is read on
 * first show and stored in the snapshot, so later shows reuse it. Query nodes also return their
 * SQL apart from the rows.
 */
#include "hierarchy.h"

#include "database.h"
#include "engineerror.h"
#include "sql/formatvalue.h"

namespace dbutil {

namespace {

QString yesNo(bool value)
{
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

QString number(qint64 value)
{
    return QString::number(value);
}

QString dateTime(const QDateTime &value)
{
    // An unset date shows as an empty value instead of going through the formatter.
    if (!value.isValid())
        return QString();
    db::sql::FormatInput input;
    input.kind = db::sql::FormatInput::Kind::Date;
    input.date = value;
    return db::sql::formatValue(input, QStringLiteral("General Date"));
}

using Rows = QList<PropertyRow>;

// Tables counts user tables only; the two indented rows without an icon give the total and system
// counts, e.g. 12 tables of which 8 are system give "4", "  (12)" and "  (8)". The version keeps
// one decimal, e.g. 3 shows as "3.0".
Rows databaseRows(const CatalogueSnapshot &s, const QString &displayName)
{
    return {{QStringLiteral("Name"), displayName},
            {QStringLiteral("Object Type"), QStringLiteral("Database")},
            {QStringLiteral("Version"), QString::number(double(s.version), 'f', 1)},
            {QStringLiteral("Updatable"), yesNo(s.updatable)},
            {QStringLiteral("Tables"), number(s.userTableCount())},
            {QStringLiteral("  (Total)"), QStringLiteral("  (%1)").arg(s.tableCount), false},
            {QStringLiteral("  (System)"), QStringLiteral("  (%1)").arg(s.systemTableCount), false},
            {QStringLiteral("Fields"), number(s.fields.size())},
            {QStringLiteral("Indexes"), number(s.indexes.size())},
            {QStringLiteral("Queries"), number(s.queries.size())},
            {QStringLiteral("Relations"), number(s.relations.size())}};
}

// The count is read once per build; a table that cannot be counted shows an empty value and is tried again.
void readRecordCount(TableInfo &t, db::Database &database)
{
    if (t.recordCount)
        return;
    try {
        // Looks the table up by name in the live catalogue rather than in the snapshot, and
        // narrows the count to qint32.
        t.recordCount = qint32(database.tableDefs().item(t.name).recordCount());
    } catch (const db::EngineError &) {
    }
}

Rows tableRows(const TableInfo &t)
{
    return {{QStringLiteral("Name"), t.name},
            {QStringLiteral("Object Type"), QStringLiteral("Table")},
            {QStringLiteral("Parent"), t.parent},
            {QStringLiteral("Created"), dateTime(t.dateCreated)},
            {QStringLiteral("Last Update"), dateTime(t.lastUpdated)},
            {QStringLiteral("Updatable"), yesNo(t.updatable)},
            {QStringLiteral("Attributes"), t.attributesText},
            {QStringLiteral("No. of Records"), t.recordCount ? number(*t.recordCount) : QString()},
            {QStringLiteral("No. of Fields"), number(t.fieldCount)},
            {QStringLiteral("No. of Indexes"), number(t.indexCount)}};
}

Rows fieldRows(const FieldInfo &f)
{
    return {{QStringLiteral("Name"), f.name},
            {QStringLiteral("Object Type"), QStringLiteral("Field")},
            {QStringLiteral("Parent"), f.tableName},
            {QStringLiteral("OrdinalPosition"), number(f.ordinalPosition)},
            {QStringLiteral("Attributes"), f.attributesText},
            {QStringLiteral("Field Type"), f.typeText},
            {QStringLiteral("Size"), number(f.size)},
            {QStringLiteral("Decimal Places"), f.decimalPlaces},
            {QStringLiteral("Default Value"), f.defaultValue},
            {QStringLiteral("Allow Zero Length"), yesNo(f.allowZeroLength)},
            {QStringLiteral("Required"), yesNo(f.required)},
            {QStringLiteral("Indexed On"), yesNo(f.indexed)}};
}

Rows indexRows(const IndexInfo &i)
{
    return {{QStringLiteral("Name"), i.name},
            {QStringLiteral("Object Type"), QStringLiteral("Index")},
            {QStringLiteral("Parent"), i.tableName},
            {QStringLiteral("Index On"), i.fieldsText},
            {QStringLiteral("Primary"), yesNo(i.primary)},
            {QStringLiteral("Unique"), yesNo(i.unique)},
            {QStringLiteral("IgnoreNulls"), yesNo(i.ignoreNulls)},
            {QStringLiteral("Required"), yesNo(i.required)},
            {QStringLiteral("Sort"), i.sortText},
            {QStringLiteral("Foreign"), yesNo(i.foreign)}};
}

// The SQL row is left empty here; showProperties hands the text over separately in
// Properties::sql.
Rows queryRows(const QueryInfo &q)
{
    return {{QStringLiteral("Name"), q.name},
            {QStringLiteral("Object Type"), QStringLiteral("Query")},
            {QStringLiteral("Created"), dateTime(q.dateCreated)},
            {QStringLiteral("Last Updated"), dateTime(q.lastUpdated)},
            {QStringLiteral("Returns Records"), yesNo(q.returnsRecords)},
            {QStringLiteral("Max Records"), number(q.maxRecords)},
            {QStringLiteral("Type"), number(q.type)},
            {QStringLiteral("SQL"), QString()}};
}

Rows relationRows(const RelationInfo &r)
{
    return {{QStringLiteral("Name"), r.name},
            {QStringLiteral("Object Type"), QStringLiteral("Relation")},
            {QStringLiteral("Attributes"), r.attributesText},
            {QStringLiteral("Table"), r.table},
            {QStringLiteral("ForeignTable"), r.foreignTable},
            {QStringLiteral("KeyField"), r.keyField}};
}

// A heading shows only its name and the number of records under it, counted in the snapshot.
Rows headingRows(const char *name, const char *totalLabel, qsizetype total)
{
    return {{QStringLiteral("Name"), QLatin1String(name)}, {QLatin1String(totalLabel), number(total)}};
}

// Returns the record at slot, or null for a slot outside the list, so an out-of-range key yields
// no rows instead of reading past the end.
template <typename Record>
const Record *at(const QList<Record> &records, int slot)
{
    return slot >= 0 && slot < records.size() ? &records[slot] : nullptr;
}

} // namespace

Properties showProperties(CatalogueSnapshot &snapshot, const QString &key, db::Database &database,
                          const QString &displayName)
{
    Properties shown;
    // The node number in the key plays no part; only the kind and the slot choose the record.
    const std::optional<NodeKey> node = NodeKey::parse(key);
    if (!node)
        return shown;
    const QString &kind = node->kind;
    const int slot = node->slot;
    if (kind == QLatin1String("DD")) {
        shown.rows = databaseRows(snapshot, displayName);
    } else if (kind == QLatin1String("TT")) {
        // Table slots are catalogue positions, so a system table's slot is in range but its record
        // holds only a name; it is treated like a bad slot.
        if (slot < 0 || slot >= snapshot.tables.size() || snapshot.tables[slot].system)
            return shown;
        readRecordCount(snapshot.tables[slot], database);
        shown.rows = tableRows(snapshot.tables[slot]);
    } else if (kind == QLatin1String("FF")) {
        if (const FieldInfo *f = at(snapshot.fields, slot))
            shown.rows = fieldRows(*f);
    } else if (kind == QLatin1String("II")) {
        if (const IndexInfo *i = at(snapshot.indexes, slot))
            shown.rows = indexRows(*i);
    } else if (kind == QLatin1String("QH")) {
        shown.rows = headingRows("QUERIES", "Total Queries", snapshot.queries.size());
    } else if (kind == QLatin1String("QQ")) {
        if (const QueryInfo *q = at(snapshot.queries, slot)) {
            shown.rows = queryRows(*q);
            // The full SQL goes into sql for the box under the list.
            shown.sql = q->sql;
        }
    } else if (kind == QLatin1String("RH")) {
        shown.rows = headingRows("RELATIONS", "Total Relations", snapshot.relations.size());
    } else if (kind == QLatin1String("RR")) {
        if (const RelationInfo *r = at(snapshot.relations, slot))
            shown.rows = relationRows(*r);
    }
    // The pattern accepts only the eight kinds handled above, so each parsed key reaches one
    // branch; a failed lookup leaves rows empty and sql unset.
    return shown;
}

} // namespace dbutil
