#pragma once

#include "collection.h"
#include "filestate.h"
#include "recordset.h"

namespace db {

// A saved query; one made with an empty name is temporary and never stored.
class QueryDef
{
public:
    QueryDef();

    bool isValid() const { return d != nullptr; }
    bool isTemporary() const;
    QString name() const;
    void setName(const QString &name);
    QString sql() const;
    void setSql(const QString &sql);
    int type() const;
    QDateTime dateCreated() const;
    QDateTime lastUpdated() const;
    bool returnsRecords() const;
    qint32 maxRecords() const;
    void setMaxRecords(qint32 maxRecords);

    Recordset openRecordset(RecordsetType type = RecordsetType::Dynaset, int options = 0) const;
    qint64 execute() const; // rows affected

private:
    friend class QueryDefs;
    friend class Database;
    struct Data;
    std::shared_ptr<Data> d;
    static QueryDef bound(FileRef file, const QString &name);
    static QueryDef temporary(FileRef file, const QString &sql);
    QuerySchema current() const;
};

class QueryDefs : public Collection<QueryDef>
{
public:
    explicit QueryDefs(FileRef file);
    QList<QueryDef> items() const override;
    void remove(const QString &name);
    void refresh();

private:
    FileRef m_file;
};

// A relation between a primary table and a foreign table.
class Relation
{
public:
    Relation();
    Relation(const QString &name, const QString &table, const QString &foreignTable, qint32 attributes = 0);

    bool isValid() const { return d != nullptr; }
    QString name() const;
    QString table() const;
    QString foreignTable() const;
    qint32 attributes() const;
    QList<RelationField> fields() const;
    void appendField(const QString &name, const QString &foreignName); // while detached
    RelationSchema schema() const;

private:
    friend class Relations;
    struct Data;
    std::shared_ptr<Data> d;
    static Relation bound(FileRef file, const QString &name);
    RelationSchema current() const;
};

class Relations : public Collection<Relation>
{
public:
    explicit Relations(FileRef file);
    QList<Relation> items() const override;
    void append(const Relation &relation);
    void remove(const QString &name);
    void refresh();

private:
    FileRef m_file;
};

} // namespace db
