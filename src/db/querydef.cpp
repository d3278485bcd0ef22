/*
 * Provides handles for stored and temporary queries and for relations; each handle's state sits
 * behind a shared_ptr, so copies see the same changes. A stored QueryDef or bound Relation keeps
 * only its name and file and rereads the catalogue on every access, raising ObjectInvalid once
 * that name is gone. A temporary query or unbound relation holds its whole schema itself. Changes
 * to stored objects call requireWritable before touching the catalogue. The collections hand out
 * bound handles and pass removal and refresh on to the catalogue.
 */
#include "querydef.h"

#include "engineerror.h"
#include "sqlrunner.h"

namespace db {

// ---- QueryDef -------------------------------------------------------------------------------

struct QueryDef::Data {
    QuerySchema spec; // the whole query while temporary; only the name once stored
    FileRef file;
    bool temporary = false;
};

QueryDef::QueryDef() = default;

// Only the name is recorded; current() looks up everything else in the file's catalogue.
QueryDef QueryDef::bound(FileRef file, const QString &name)
{
    QueryDef q;
    q.d = std::make_shared<Data>();
    q.d->spec.name = name;
    q.d->file = std::move(file);
    return q;
}

QueryDef QueryDef::temporary(FileRef file, const QString &sql)
{
    QueryDef q;
    q.d = std::make_shared<Data>();
    q.d->spec.sql = sql;
    // The type is derived from the SQL here, and setSql keeps it in step.
    q.d->spec.type = queryTypeOf(sql);
    q.d->spec.created = q.d->spec.updated = QDateTime::currentDateTime();
    q.d->file = std::move(file);
    q.d->temporary = true;
    return q;
}

QuerySchema QueryDef::current() const
{
    // A default-constructed QueryDef has no data, so every getter built on current() raises
    // ObjectInvalid for it.
    if (!d)
        raise(Err::ObjectInvalid);
    if (d->temporary)
        return d->spec;
    const QuerySchema *q = d->file.catalogue().query(d->spec.name);
    if (!q)
        raise(Err::ObjectInvalid);
    return *q;
}

bool QueryDef::isTemporary() const
{
    return d && d->temporary;
}

QString QueryDef::name() const
{
    // Unlike the other getters, this gives an empty name for a null handle instead of raising.
    return d ? current().name : QString();
}

void QueryDef::setName(const QString &name)
{
    if (!d)
        raise(Err::ObjectInvalid);
    if (d->temporary)
        raise(Err::InvalidOperation);
    d->file.requireWritable();
    d->file.catalogue().renameQuery(d->spec.name, name);
    // The local name changes only after the catalogue rename returns, so a rename that throws
    // leaves the handle on its old name.
    d->spec.name = name;
}

QString QueryDef::sql() const
{
    return current().sql;
}

void QueryDef::setSql(const QString &sql)
{
    if (!d)
        raise(Err::ObjectInvalid);
    // A temporary query changes in memory only, so the file does not need to be writable.
    if (d->temporary) {
        d->spec.sql = sql;
        d->spec.type = queryTypeOf(sql);
        return;
    }
    d->file.requireWritable();
    d->file.catalogue().setQuerySql(d->spec.name, sql);
}

int QueryDef::type() const
{
    return current().type;
}

QDateTime QueryDef::dateCreated() const
{
    return current().created;
}

QDateTime QueryDef::lastUpdated() const
{
    return current().updated;
}

bool QueryDef::returnsRecords() const
{
    return current().returnsRecords();
}

qint32 QueryDef::maxRecords() const
{
    return current().maxRecords;
}

void QueryDef::setMaxRecords(qint32 maxRecords)
{
    if (!d)
        raise(Err::ObjectInvalid);
    if (d->temporary) {
        d->spec.maxRecords = maxRecords;
        return;
    }
    d->file.requireWritable();
    d->file.catalogue().setQueryMaxRecords(d->spec.name, maxRecords);
}

Recordset QueryDef::openRecordset(RecordsetType type, int options) const
{
    // The query's own record limit is passed along with its SQL to the recordset.
    const QuerySchema q = current();
    return Recordset::open(d->file, q.sql, type, options, q.maxRecords);
}

qint64 QueryDef::execute() const
{
    return executeSql(d->file, current().sql);
}

QueryDefs::QueryDefs(FileRef file) : m_file(std::move(file)) {}

QList<QueryDef> QueryDefs::items() const
{
    QList<QueryDef> list;
    // Each handle shares m_file but gets its own Data, so handles from separate items() calls
    // share no state.
    for (const QuerySchema &q : m_file.catalogue().queries())
        list << QueryDef::bound(m_file, q.name);
    return list;
}

void QueryDefs::remove(const QString &name)
{
    m_file.requireWritable();
    m_file.catalogue().dropQuery(name);
}

void QueryDefs::refresh()
{
    // The handles need no update after a reload, since they look their objects up by name.
    m_file.catalogue().reloadIfChangedElsewhere();
}

// ---- Relation -------------------------------------------------------------------------------

struct Relation::Data {
    RelationSchema spec;
    FileRef file;
};

Relation::Relation() = default;

// With no file set, the relation is unbound and its schema lives here until Relations::append
// stores it.
Relation::Relation(const QString &name, const QString &table, const QString &foreignTable, qint32 attributes)
    : d(std::make_shared<Data>())
{
    d->spec.name = name;
    d->spec.table = table;
    d->spec.foreignTable = foreignTable;
    d->spec.attributes = attributes;
}

Relation Relation::bound(FileRef file, const QString &name)
{
    // The table names stay empty because current() fetches the real ones from the catalogue by
    // name.
    Relation r(name, QString(), QString());
    r.d->file = std::move(file);
    return r;
}

RelationSchema Relation::current() const
{
    if (!d)
        raise(Err::ObjectInvalid);
    // A null file marks an unbound relation, which answers from its own spec.
    if (!d->file)
        return d->spec;
    const RelationSchema *r = d->file.catalogue().relation(d->spec.name);
    if (!r)
        raise(Err::ObjectInvalid);
    return *r;
}

QString Relation::name() const
{
    return d ? current().name : QString();
}

QString Relation::table() const
{
    return current().table;
}

QString Relation::foreignTable() const
{
    return current().foreignTable;
}

qint32 Relation::attributes() const
{
    return current().attributes;
}

QList<RelationField> Relation::fields() const
{
    return current().fields;
}

void Relation::appendField(const QString &name, const QString &foreignName)
{
    // Fields can be added only while the relation is unbound; a bound relation's fields come from
    // the catalogue.
    if (!d || d->file)
        raise(Err::InvalidOperation);
    d->spec.fields << RelationField{name, foreignName};
}

RelationSchema Relation::schema() const
{
    return current();
}

Relations::Relations(FileRef file) : m_file(std::move(file)) {}

QList<Relation> Relations::items() const
{
    QList<Relation> list;
    for (const RelationSchema &r : m_file.catalogue().relations())
        list << Relation::bound(m_file, r.name);
    return list;
}

void Relations::append(const Relation &relation)
{
    // A relation that is already bound to a file cannot be appended again.
    if (!relation.isValid() || relation.d->file)
        raise(Err::InvalidOperation);
    m_file.requireWritable();
    m_file.catalogue().createRelation(relation.d->spec);
    // The file is set only after createRelation succeeds. Since Data is shared, every copy of the
    // appended relation becomes bound at once.
    relation.d->file = m_file;
}

void Relations::remove(const QString &name)
{
    m_file.requireWritable();
    m_file.catalogue().dropRelation(name);
}

void Relations::refresh()
{
    m_file.catalogue().reloadIfChangedElsewhere();
}

} // namespace db
