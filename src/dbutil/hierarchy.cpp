/*
 * Reads the open database's catalogue into a CatalogueSnapshot and builds the flat node list of
 * the hierarchy tree that points into it. buildHierarchy clears the snapshot, adds the root, then
 * a node per non-system table with field and index children (via addTable), then a heading with
 * children for queries and for relations when there are any. NodeList puts each node's creation
 * number and its record's slot into the key, and NodeKey::parse takes keys apart again so
 * showProperties can find the record. Keys are only meaningful against the snapshot of the build
 * that made them.
 */
#include "hierarchy.h"

#include "database.h"
#include "engineerror.h"

#include <QRegularExpression>

namespace dbutil {

namespace {

// Attribute bits that mark a table as a system table: a table with any of them set is recorded by
// name only and gets no node.
const qint64 systemObjectBits = 0x80000002LL;

// Numbers the nodes in the order they are made; the tag repeats the number.
class NodeList
{
public:
    // The running number makes every key unique even where slots repeat; e.g. the root, made
    // first, is "DD0:0", and a table at catalogue position 0 made next is "TT1:0".
    QString add(const QString &kind, int slot, const QString &parentKey, const QString &text, const char *image)
    {
        const QString key = kind + QString::number(m_next) + QLatin1Char(':') + QString::number(slot);
        m_nodes << HierarchyNode{key, parentKey, text, QLatin1String(image), m_next};
        ++m_next;
        return key;
    }
    // Moves the nodes out and leaves the list empty, so it is called once, at the end of a build.
    QList<HierarchyNode> take() { return std::move(m_nodes); }

private:
    QList<HierarchyNode> m_nodes;
    int m_next = 0;
};

// A field counts as indexed when any non-foreign index's field list names it; the loop stops at
// the first such index.
FieldInfo fieldInfo(const db::Field &field, const db::FieldSchema &schema, const QString &table,
                    const QList<db::IndexSchema> &indexes)
{
    FieldInfo info;
    info.name = schema.name;
    info.tableName = table;
    info.ordinalPosition = qint16(field.ordinalPosition());
    info.attributesText = convAttr(field.attributes());
    info.typeText = convType(int(schema.type));
    info.size = qint16(field.size());
    info.defaultValue = schema.defaultValue;
    info.allowZeroLength = schema.allowZeroLength;
    info.required = schema.required;
    for (const db::IndexSchema &index : indexes) {
        if (!index.foreign && isFieldInIndex(index.fieldsText(), schema.name)) {
            info.indexed = true;
            break;
        }
    }
    return info;
}

// Only the first field's sign decides the sort: "-b;+a" gives Descending, "+a;-b" Ascending.
IndexInfo indexInfo(const db::IndexSchema &index, const QString &table)
{
    const QString fields = index.fieldsText();
    return IndexInfo{index.name,        table,          fields,
                     index.primary,     index.unique,   index.ignoreNulls,
                     index.required,    fields.startsWith(QLatin1Char('-')) ? QStringLiteral("Descending")
                                                                            : QStringLiteral("Ascending"),
                     index.foreign};
}

// A user table's record and its field and index nodes under tableKey.
void addTable(const db::TableDef &table, const QString &displayName, const QString &tableKey, TableInfo &info,
              CatalogueSnapshot &snapshot, NodeList &nodes)
{
    const db::TableSchema schema = table.schema();
    info.parent = displayName;
    info.dateCreated = schema.created;
    info.lastUpdated = schema.updated;
    info.updatable = table.updatable();
    info.attributesText = convTableAttr(qint32(schema.attributes));
    info.fieldCount = qint16(schema.fields.size());
    info.indexCount = qint16(schema.indexes.size());

    // Fields and schema.fields are read side by side, so position i of one must describe position
    // i of the other. A field node's slot is its record's position in the snapshot's fields list,
    // shared by all tables, not its position within this table.
    const QList<db::Field> fields = table.fields().items();
    for (qsizetype i = 0; i < fields.size(); ++i) {
        snapshot.fields << fieldInfo(fields[i], schema.fields[i], schema.name, schema.indexes);
        nodes.add(QStringLiteral("FF"), int(snapshot.fields.size() - 1), tableKey, schema.fields[i].name,
                  "imgField");
    }
    // Foreign indexes get neither a record nor a node, though indexCount above counts them.
    for (const db::IndexSchema &index : schema.indexes) {
        if (index.foreign)
            continue;
        snapshot.indexes << indexInfo(index, schema.name);
        nodes.add(QStringLiteral("II"), int(snapshot.indexes.size() - 1), tableKey, index.name, "imgIndex");
    }
}

} // namespace

std::optional<NodeKey> NodeKey::parse(const QString &key)
{
    // Anchored at both ends: "TT7:2" parses to kind TT, number 7, slot 2, while "TT7:2x" or
    // "XX1:0" give nothing. A digit run too long for an int fails toInt and also gives nothing.
    static const QRegularExpression pattern(QStringLiteral("^(DD|TT|FF|II|QH|QQ|RH|RR)(\\d+):(\\d+)$"));
    const QRegularExpressionMatch m = pattern.match(key);
    if (!m.hasMatch())
        return std::nullopt;
    bool numberOk = false, slotOk = false;
    NodeKey parsed{m.captured(1), m.captured(2).toInt(&numberOk), m.captured(3).toInt(&slotOk)};
    if (!numberOk || !slotOk)
        return std::nullopt;
    return parsed;
}

QList<HierarchyNode> buildHierarchy(db::Database &database, const QString &displayName,
                                    CatalogueSnapshot &snapshot)
{
    // Cleared first so that no record of an earlier build survives, even when the read below fails
    // part way.
    snapshot = CatalogueSnapshot();
    NodeList nodes;
    try {
        snapshot.version = database.version().toFloat();
        snapshot.updatable = database.updatable();
        const QList<db::TableDef> tables = database.tableDefs().items();
        const QList<db::QueryDef> queries = database.queryDefs().items();
        const QList<db::Relation> relations = database.relations().items();
        snapshot.tableCount = int(tables.size());

        const QString root = nodes.add(QStringLiteral("DD"), 0, QString(), displayName, "imgDatabase");
        // Every catalogue table gets a TableInfo, system or not, so a table node's slot is its
        // catalogue position i and indexes snapshot.tables directly.
        for (qsizetype i = 0; i < tables.size(); ++i) {
            snapshot.tables << TableInfo();
            TableInfo &info = snapshot.tables.last();
            info.name = tables[i].name();
            if (tables[i].attributes() & systemObjectBits) {
                info.system = true;
                ++snapshot.systemTableCount;
                continue;
            }
            const QString key = nodes.add(QStringLiteral("TT"), int(i), root, info.name, "imgTable");
            addTable(tables[i], displayName, key, info, snapshot, nodes);
        }
        // Each query's record is appended just before its node, so the node's slot i is also its
        // position in snapshot.queries.
        if (!queries.isEmpty()) {
            const QString heading = nodes.add(QStringLiteral("QH"), 0, root, QStringLiteral("QUERIES"), "imgQueries");
            for (qsizetype i = 0; i < queries.size(); ++i) {
                const db::QueryDef &q = queries[i];
                snapshot.queries << QueryInfo{q.name(),           q.dateCreated(),       q.lastUpdated(),
                                              q.returnsRecords(), q.maxRecords(),        qint16(q.type()),
                                              q.sql()};
                nodes.add(QStringLiteral("QQ"), int(i), heading, q.name(), "imgQuery");
            }
        }
        if (!relations.isEmpty()) {
            const QString heading =
                nodes.add(QStringLiteral("RH"), 0, root, QStringLiteral("RELATIONS"), "imgRelations");
            for (qsizetype i = 0; i < relations.size(); ++i) {
                const db::RelationSchema r = relations[i].schema();
                snapshot.relations << RelationInfo{r.name, convRelationAttr(r.attributes), r.table, r.foreignTable,
                                                   r.fields.isEmpty() ? QString() : r.fields.first().name};
                nodes.add(QStringLiteral("RR"), int(i), heading, r.name, "imgRelation");
            }
        }
    } catch (const db::EngineError &) {
        // The tree shows what was read before the failure, without a message.
    }
    return nodes.take();
}

} // namespace dbutil
