#pragma once

#include "fieldtype.h"

#include <QDateTime>
#include <QList>
#include <QString>

namespace db {

// Plain descriptions of catalogue objects. The object model (tabledef.h and friends) wraps them;
// the catalogue (catalogue.h) loads, stores and applies them.

struct FieldSchema {
    QString name;
    FieldType type = FieldType::Text;
    int size = 50;
    qint32 attributes = 0; // user bits only (auto-increment, hyperlink); the rest is derived
    bool required = false;
    bool allowZeroLength = false;
    QString defaultValue;
    int id = 0; // stable number that names the field's constraints; 0 until stored

    bool autoIncrement() const { return attributes & FieldAttr::AutoIncrement; }
};

struct IndexField {
    QString name;
    bool descending = false;
};

struct IndexSchema {
    QString name;
    QList<IndexField> fields;
    bool primary = false;
    bool unique = false;
    bool ignoreNulls = false;
    bool required = false;
    bool foreign = false;
    QString storedName; // SQLite's name of the index; empty while detached or for the implicit row key

    QString fieldsText() const; // "+a;-b"
    bool nullsRefused() const { return primary || required; }
};

// "+a;-b" or "a; b" -> fields; throws 3409 on an empty entry.
QList<IndexField> parseIndexFields(const QString &text);

namespace TableAttr {
enum : qint64 {
    SystemObject = 0x80000002LL,
    Hidden = 0x1,
    AttachExclusive = 0x10000,
    AttachSavePassword = 0x20000,
    AttachedOdbc = 0x20000000,
    AttachedTable = 0x40000000,
};
}

struct TableSchema {
    QString name;
    qint64 attributes = 0;
    QDateTime created;
    QDateTime updated;
    QList<FieldSchema> fields;
    QList<IndexSchema> indexes;
    bool described = false; // the catalogue tables hold its metadata (else derived from SQLite)
    bool hasRowId = true;

    bool isSystem() const { return (attributes & TableAttr::SystemObject) != 0; }
    qsizetype fieldIndex(const QString &name) const; // -1 when absent; names compare without case
    qsizetype indexIndex(const QString &name) const;
    const FieldSchema *field(const QString &name) const;
    const FieldSchema *autoIncrementField() const;
};

namespace QueryType {
enum : int {
    Select = 0,
    Crosstab = 0x10,
    Delete = 0x20,
    Update = 0x30,
    Append = 0x40,
    MakeTable = 0x50,
    Ddl = 0x60,
    PassThrough = 0x70,
    Union = 0x80,
};
}

struct QuerySchema {
    QString name;
    QString sql;
    int type = QueryType::Select;
    QDateTime created;
    QDateTime updated;
    qint32 maxRecords = 0;

    bool returnsRecords() const
    {
        return type == QueryType::Select || type == QueryType::Crosstab || type == QueryType::Union;
    }
};

// The query type the classic engine gives a text, from its leading words.
int queryTypeOf(const QString &sql);

namespace RelationAttr {
enum : qint32 {
    Unique = 1,
    DontEnforce = 2,
    Inherited = 4,
    UpdateCascade = 256,
    DeleteCascade = 4096,
};
}

struct RelationField {
    QString name;        // in the primary table
    QString foreignName; // in the foreign table
};

struct RelationSchema {
    QString name;
    QString table;
    QString foreignTable;
    qint32 attributes = 0;
    QList<RelationField> fields;
};

bool sameName(const QString &a, const QString &b);

// A name the classic engine accepts for a table, field, index, query or relation.
bool isValidObjectName(const QString &name);

} // namespace db
