#include "database.h"

#include "engineerror.h"
#include "sqlrunner.h"

namespace db {

struct Database::Data {
    FileRef file;
    FileState::Access access = FileState::Access::Shared;
    QString path;
    QString connect;
    qint64 recordsAffected = 0;

    ~Data()
    {
        if (file.file)
            file.file->release(access);
    }
};

Database::Database() = default;

Database Database::openFile(const void *workspace, const QString &path, FileState::Access access, bool readOnly,
                            const QString &connect, const QString &password, const QString &format)
{
    Database db;
    db.d = std::make_shared<Data>();
    db.d->file.file = format.isEmpty() ? FileState::open(path, access, !readOnly, password)
                                       : FileState::openExternal(path, format, access);
    db.d->file.readOnly = readOnly;
    db.d->file.workspace = workspace;
    db.d->access = access;
    db.d->path = path;
    db.d->connect = connect;
    return db;
}

Database Database::createFile(const void *workspace, const QString &path, const QString &locale,
                              const QString &password)
{
    Database db;
    db.d = std::make_shared<Data>();
    db.d->file.file = FileState::create(path, locale, password);
    db.d->file.workspace = workspace;
    db.d->path = path;
    return db;
}

Database::Data &Database::data() const
{
    if (!d || !d->file)
        raise(Err::ObjectInvalid);
    return *d;
}

bool Database::isOpen() const
{
    return d && d->file;
}

QString Database::name() const
{
    return d ? d->path : QString();
}

QString Database::connect() const
{
    return d ? d->connect : QString();
}

QString Database::version() const
{
    return data().file.catalogue().properties().version;
}

bool Database::updatable() const
{
    const Data &x = data();
    return !x.file.readOnly && x.file.file->writable();
}

bool Database::exclusive() const
{
    return data().access == FileState::Access::Exclusive;
}

void Database::close()
{
    if (!d || !d->file)
        return;
    d->file.file->release(d->access);
    d->file = FileRef();
}

TableDefs Database::tableDefs() const
{
    return TableDefs(data().file);
}

QueryDefs Database::queryDefs() const
{
    return QueryDefs(data().file);
}

Relations Database::relations() const
{
    return Relations(data().file);
}

TableDef Database::createTableDef(const QString &name, qint64 attributes) const
{
    data();
    return TableDef(name, attributes);
}

QueryDef Database::createQueryDef(const QString &name, const QString &sql) const
{
    const Data &x = data();
    if (name.isEmpty())
        return QueryDef::temporary(x.file, sql);
    x.file.requireWritable();
    QuerySchema q;
    q.name = name;
    q.sql = sql;
    x.file.catalogue().createQuery(q);
    return QueryDef::bound(x.file, name);
}

Relation Database::createRelation(const QString &name, const QString &table, const QString &foreignTable,
                                  qint32 attributes) const
{
    data();
    return Relation(name, table, foreignTable, attributes);
}

qint64 Database::execute(const QString &sql)
{
    Data &x = data();
    x.recordsAffected = 0;
    x.recordsAffected = executeSql(x.file, sql);
    return x.recordsAffected;
}

qint64 Database::recordsAffected() const
{
    return data().recordsAffected;
}

Recordset Database::openRecordset(const QString &source, RecordsetType type, int options) const
{
    return Recordset::open(data().file, source, type, options);
}

QStringList Database::fieldNames(const QString &source) const
{
    return Recordset::fieldNames(data().file, source);
}

QStringList Database::tablesRead(const QString &source) const
{
    return Recordset::tablesRead(data().file, source);
}

qint64 Database::countRows(const QString &source) const
{
    return Recordset::countRows(data().file, source);
}

void Database::newPassword(const QString &oldPassword, const QString &newPassword)
{
    Data &x = data();
    x.file.requireWritable();
    x.file.file->setPassword(oldPassword, newPassword);
}

const FileRef &Database::fileRef() const
{
    return data().file;
}

} // namespace db
