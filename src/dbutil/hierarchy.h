#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace db {
class Database;
}

namespace dbutil {

// What the utility read of the open database's catalogue at its last rebuild. The properties list, the
// rename and delete checks and the structure report read it; slot numbers index these lists.
struct TableInfo {
    QString name;
    bool system = false; // a system table: only the name is filled
    QString parent;      // the database's display name
    QDateTime dateCreated;
    QDateTime lastUpdated;
    bool updatable = false;
    QString attributesText;
    std::optional<qint32> recordCount; // read when the table's properties are first shown, then kept
    qint16 fieldCount = 0;
    qint16 indexCount = 0; // foreign indexes included
};

struct FieldInfo {
    QString name;
    QString tableName;
    qint16 ordinalPosition = 0;
    QString attributesText;
    QString typeText;
    qint16 size = 0;
    QString decimalPlaces; // stays empty
    QString defaultValue;
    bool allowZeroLength = false;
    bool required = false;
    bool indexed = false; // in a non-foreign index of its table
};

struct IndexInfo {
    QString name;
    QString tableName;
    QString fieldsText; // "+a;-b"
    bool primary = false;
    bool unique = false;
    bool ignoreNulls = false;
    bool required = false;
    QString sortText; // "Ascending" or "Descending", by the first field
    bool foreign = false;
};

struct QueryInfo {
    QString name;
    QDateTime dateCreated;
    QDateTime lastUpdated;
    bool returnsRecords = false;
    qint32 maxRecords = 0;
    qint16 type = 0;
    QString sql;
};

struct RelationInfo {
    QString name;
    QString attributesText;
    QString table;
    QString foreignTable;
    QString keyField; // the relation's first field
};

struct CatalogueSnapshot {
    float version = 0;
    bool updatable = false;
    int tableCount = 0; // catalogue tables, system ones included
    int systemTableCount = 0;
    QList<TableInfo> tables; // by slot: the position in the table catalogue
    QList<FieldInfo> fields;
    QList<IndexInfo> indexes;
    QList<QueryInfo> queries;
    QList<RelationInfo> relations;

    int userTableCount() const { return tableCount - systemTableCount; }
};

// One node of the hierarchy tree: key as "TT7:2" (kind, node number, colon, slot), tag = node number.
struct HierarchyNode {
    QString key;
    QString parentKey; // empty for the root "DD0:0"
    QString text;
    QString image; // "imgDatabase", "imgTable" ...
    int tag = 0;
};

// A node key taken apart; nothing for text that is no key.
struct NodeKey {
    QString kind; // "DD", "TT", "FF", "II", "QH", "QQ", "RH", "RR"
    int number = 0;
    int slot = 0;
    static std::optional<NodeKey> parse(const QString &key);
};

// Rebuilds the snapshot from the database's catalogue and returns the tree's nodes in creation order.
// An engine error ends the build where it stands: the nodes and records read so far are kept.
QList<HierarchyNode> buildHierarchy(db::Database &database, const QString &displayName,
                                    CatalogueSnapshot &snapshot);

// One row of the properties list.
struct PropertyRow {
    QString property;
    QString value;
    bool icon = true; // the "imgProp" icon; false for the two indented table counts
};

struct Properties {
    QList<PropertyRow> rows;
    std::optional<QString> sql; // a query's SQL text, for the box under the list
};

// The rows for the node with the key; a table's record count is read (and kept in the snapshot) the
// first time its properties are shown. Nothing for a key that names no record of the snapshot.
Properties showProperties(CatalogueSnapshot &snapshot, const QString &key, db::Database &database,
                          const QString &displayName);

// The engine's codes as text.
QString convType(int typeCode);
QString convAttr(qint32 attributes);
QString convTableAttr(qint32 attributes);
QString convRelationAttr(qint32 attributes);

// True when the index's field list ("+a;-b") names the field (the sign stripped, whole names only).
bool isFieldInIndex(const QString &fieldsText, const QString &field);

} // namespace dbutil
