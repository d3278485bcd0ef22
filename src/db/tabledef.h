/*
 * Declares handles for table, field and index definitions and the three collections that list,
 * append and remove them. Each handle holds a shared pointer, so copies share one state; a
 * default-constructed handle holds none, which isValid reports. The collections keep their owning
 * table or file by value and reach its private lookups and detached lists as friends.
 */
#pragma once

#include "collection.h"
#include "filestate.h"
#include "schema.h"

#include <functional>
#include <memory>

namespace db {

class TableDef;
class Fields;
class Indexes;

// A field definition: detached (made by createField, not yet appended) or part of a table, where its
// properties read the catalogue and setting one changes the table at once.
class Field
{
public:
    Field();
    // A size below zero asks for the type's default size.
    Field(const QString &name, FieldType type, int size = -1);

    bool isValid() const { return d != nullptr; }
    QString name() const;
    void setName(const QString &name);
    FieldType type() const;
    // Numeric value of the field type; raises just as type() does when the handle is null or the
    // field is gone.
    int typeCode() const { return int(type()); }
    void setType(FieldType type);
    int size() const;
    void setSize(int size);
    qint32 attributes() const; // fixed/variable and updatable bits derived, plus the user bits
    void setAttributes(qint32 attributes);
    bool required() const;
    void setRequired(bool required);
    bool allowZeroLength() const;
    void setAllowZeroLength(bool allow);
    QString defaultValue() const;
    void setDefaultValue(const QString &value);
    int ordinalPosition() const;
    QString table() const; // empty while detached

    FieldSchema schema() const;

private:
    friend class TableDef;
    friend class TableDefs;
    friend class Fields;
    struct Data;
    std::shared_ptr<Data> d;
    // Name-only handle to a field already in the catalogue; Fields::items builds these.
    static Field bound(FileRef file, const QString &table, const QString &name);
    void bind(FileRef file, const QString &table);
    FieldSchema current() const;
    // Applies an edit to the local spec when detached, or to the catalogue's copy when bound.
    void changeBound(const std::function<void(FieldSchema &)> &edit);
};

class Index
{
public:
    Index();
    explicit Index(const QString &name);

    bool isValid() const { return d != nullptr; }
    QString name() const;
    void setName(const QString &name);
    QString fields() const; // "+a;-b"
    void setFields(const QString &fields);
    void appendField(const QString &name, bool descending = false);
    bool primary() const;
    void setPrimary(bool value);
    bool unique() const;
    void setUnique(bool value);
    bool ignoreNulls() const;
    void setIgnoreNulls(bool value);
    bool required() const;
    void setRequired(bool value);
    bool foreign() const;
    IndexSchema schema() const;

private:
    friend class TableDef;
    friend class TableDefs;
    friend class Indexes;
    struct Data;
    std::shared_ptr<Data> d;
    static Index bound(FileRef file, const QString &table, const QString &name);
    void bind(FileRef file, const QString &table);
    IndexSchema current() const;
    // One check and assignment shared by the flag setters, chosen by a pointer to the IndexSchema
    // member.
    void setFlag(bool IndexSchema::*flag, bool value);
};

// A table definition: detached (made by createTableDef) until appended to a database's TableDefs.
class TableDef
{
public:
    TableDef();
    explicit TableDef(const QString &name, qint64 attributes = 0);

    bool isValid() const { return d != nullptr; }
    bool isDetached() const;
    QString name() const;
    void setName(const QString &name);
    qint64 attributes() const;
    void setAttributes(qint64 attributes);
    QDateTime dateCreated() const;
    QDateTime lastUpdated() const;
    qint64 recordCount() const; // -1 while detached
    bool updatable() const;

    Fields fields() const;
    Indexes indexes() const;
    // Makes a detached field; add it with fields().append.
    Field createField(const QString &name, FieldType type, int size = -1) const;
    Index createIndex(const QString &name) const;

    TableSchema schema() const;

private:
    friend class Fields;
    friend class Indexes;
    friend class TableDefs;
    friend class Database;
    struct Data;
    std::shared_ptr<Data> d;
    static TableDef bound(FileRef file, const QString &name);
    // Local spec while detached, the catalogue's entry when bound; raises ObjectInvalid if the
    // table is gone.
    const TableSchema &current() const;
    void requireBound() const;
    const FileRef &file() const;
    // Const methods that hand out mutable lists: the lists live in the shared data, so the
    // handle's constness does not reach them.
    QList<Field> &detachedFields() const;
    QList<Index> &detachedIndexes() const;
};

class Fields : public Collection<Field>
{
public:
    explicit Fields(TableDef owner);
    QList<Field> items() const override;
    void append(const Field &field);
    void remove(const QString &name);
    void refresh();

private:
    // The owning table by value; as it shares data with the caller's TableDef, the collection sees
    // changes made through any copy.
    TableDef m_table;
};

class Indexes : public Collection<Index>
{
public:
    explicit Indexes(TableDef owner);
    QList<Index> items() const override;
    void append(const Index &index);
    void remove(const QString &name);
    void refresh();

private:
    TableDef m_table;
};

class TableDefs : public Collection<TableDef>
{
public:
    explicit TableDefs(FileRef file);
    QList<TableDef> items() const override;
    void append(const TableDef &table);
    void remove(const QString &name);
    void refresh();

private:
    FileRef m_file;
};

} // namespace db
