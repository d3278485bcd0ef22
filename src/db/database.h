#pragma once

#include "filestate.h"
#include "querydef.h"
#include "recordset.h"
#include "tabledef.h"

namespace db {

class Workspace;

// An open database file. Copies share one open handle; the file closes with the last copy or close().
class Database
{
public:
    Database();

    bool isOpen() const;
    QString name() const; // the file's path
    QString connect() const;
    QString version() const;
    bool updatable() const;
    bool exclusive() const;
    void close();

    TableDefs tableDefs() const;
    QueryDefs queryDefs() const;
    Relations relations() const;

    TableDef createTableDef(const QString &name = QString(), qint64 attributes = 0) const;
    // A named query is stored at once; an empty name makes a temporary query.
    QueryDef createQueryDef(const QString &name, const QString &sql) const;
    Relation createRelation(const QString &name, const QString &table, const QString &foreignTable,
                            qint32 attributes = 0) const;

    qint64 execute(const QString &sql);
    qint64 recordsAffected() const;
    Recordset openRecordset(const QString &source, RecordsetType type = RecordsetType::Dynaset,
                            int options = 0) const;
    // A table's, saved query's or SQL text's column names, in order; the query is prepared, not run.
    QStringList fieldNames(const QString &source) const;
    // The base tables a table, saved query or SQL text reads its rows from, through saved queries, joins
    // and subqueries; the query is prepared, not run. A forward-only record set follows the file as it is
    // written, so a copy that writes to one of these tables reads a dynaset instead.
    QStringList tablesRead(const QString &source) const;
    // The rows a table, saved query or SQL text gives, counted without reading them out.
    qint64 countRows(const QString &source) const;

    // Sets, changes or (with an empty new one) removes the file's password.
    void newPassword(const QString &oldPassword, const QString &newPassword);

    const FileRef &fileRef() const;

private:
    friend class Workspace;
    // format: the connect text's type part, empty for the engine's own files.
    static Database openFile(const void *workspace, const QString &path, FileState::Access access, bool readOnly,
                             const QString &connect, const QString &password, const QString &format);
    static Database createFile(const void *workspace, const QString &path, const QString &locale,
                               const QString &password);
    struct Data;
    std::shared_ptr<Data> d;
    Data &data() const;
};

} // namespace db
