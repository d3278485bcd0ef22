#include "sqlrunner.h"

#include "attachedfiles.h"
#include "catalogue.h"
#include "connecttext.h"
#include "databasefile.h"
#include "engine.h"
#include "formats/format.h"
#include "valuecodec.h"

#include <sqlite3.h>
#include "engineerror.h"
#include "sql/parser.h"
#include "sqlentry.h"

#include <QFile>
#include <QFileInfo>

namespace db {

namespace {

// The table SELECT ... INTO makes: each column keeps its source field's type and size; expressions
// take the type of their value.
TableSchema tableForColumns(const QString &name, const QList<sql::OutputColumn> &columns)
{
    TableSchema table;
    table.name = name;
    for (const sql::OutputColumn &c : columns) {
        FieldSchema f;
        if (c.field) {
            f = *c.field;
            f.id = 0;
            f.required = false;
            f.attributes &= ~FieldAttr::AutoIncrement; // a copied counter is a plain number
        } else {
            switch (c.type) {
            case sql::ValueType::Number:
                f.type = FieldType::Double;
                break;
            case sql::ValueType::Date:
                f.type = FieldType::Date;
                break;
            case sql::ValueType::Boolean:
                f.type = FieldType::Boolean;
                break;
            default:
                f.type = FieldType::Memo;
            }
            f.size = defaultFieldSize(f.type);
            f.allowZeroLength = true;
        }
        f.name = c.name;
        // The same name twice (a join of tables that share a field name) is told apart by its table.
        for (int n = 2; table.field(f.name); ++n)
            f.name = (c.baseTable.isEmpty() ? c.name + QString::number(n) : c.baseTable + '.' + c.name);
        table.fields << f;
    }
    return table;
}

// The columns the SELECT gives. Where the translator could not see a column's field (a table of another
// file is only looked at when the statement runs) the prepared statement's declared type tells it.
QList<sql::OutputColumn> resultColumns(const SqlPlan &plan, Connection &connection)
{
    Statement probe = prepareUserSql(connection, plan.sqlite);
    const int count = probe.columnCount();
    QList<sql::OutputColumn> columns = plan.columns;
    if (columns.size() != count)
        columns = QList<sql::OutputColumn>(count);
    for (int i = 0; i < count; ++i) {
        sql::OutputColumn &c = columns[i];
        if (c.name.isEmpty())
            c.name = probe.columnName(i);
        const char *declared = sqlite3_column_decltype(probe.handle(), i);
        if (c.field || !declared)
            continue;
        FieldSchema f;
        const DerivedType derived = deriveFieldType(QString::fromUtf8(declared));
        f.type = derived.type;
        f.size = derived.size;
        f.allowZeroLength = true;
        c.field = f;
    }
    return columns;
}

qint64 runChange(Connection &connection, const QString &sqlite)
{
    Statement s = prepareUserSql(connection, sqlite);
    s.exec();
    return connection.changes();
}

qint64 selectIntoOtherFile(const FileRef &file, const SqlPlan &plan);

// SELECT ... INTO [Text;DATABASE=folder].[name]: the rows stream into the format's writer; the new table
// appears only when every row is written.
qint64 writeToFormat(const FileRef &file, const SqlPlan &plan, const ConnectText &connect)
{
    const formats::Format &format = formats::formatFor(connect.format);
    AttachedFiles attached(file.connection(), plan.attachments);
    const QList<sql::OutputColumn> output = resultColumns(plan, file.connection());
    const TableSchema table = tableForColumns(plan.into->name, output);
    QList<formats::Column> columns;
    for (const FieldSchema &f : table.fields)
        columns << formats::Column{f.name, f.type, f.size};
    Statement rows = prepareUserSql(file.connection(), plan.sqlite);
    std::unique_ptr<formats::Writer> writer =
        format.write(connect.value(QStringLiteral("DATABASE")), plan.into->name, columns);
    qint64 count = 0;
    QList<QVariant> row(columns.size());
    while (rows.step()) {
        for (int i = 0; i < columns.size(); ++i) {
            if (output[i].field || output[i].type != sql::ValueType::Unknown)
                readStoredInto(rows.handle(), i, columns[i].type, row[i]);
            else
                row[i] = readNatural(rows.handle(), i);
        }
        writer->write(row);
        ++count;
    }
    writer->finish();
    return count;
}

qint64 selectInto(const FileRef &file, const SqlPlan &plan)
{
    const sql::Target &target = *plan.into;
    Catalogue &catalogue = file.catalogue();
    Connection &connection = file.connection();
    if (!target.external.isEmpty())
        return selectIntoOtherFile(file, plan);
    if (catalogue.nameInUse(target.name))
        raise(Err::TableExists, target.name);
    AttachedFiles attached(connection, plan.attachments); // SQLite attaches only outside a transaction
    const TableSchema table = tableForColumns(target.name, resultColumns(plan, connection));
    QStringList names;
    for (const FieldSchema &f : table.fields)
        names << quoteName(f.name);
    try {
        Transaction tx(connection);
        catalogue.createTable(table, true);
        const qint64 rows = runChange(connection, QStringLiteral("INSERT INTO %1 (%2) %3")
                                                      .arg(quoteName(target.name), names.join(QStringLiteral(", ")), plan.sqlite));
        tx.commit();
        return rows;
    } catch (...) {
        catalogue.load(); // the new table was rolled back with the rows
        throw;
    }
}

// Fills the table T in the engine file at path (made beforehand when missing): the table is made through
// the file's own catalogue, then filled over an attachment; if filling fails the new table is dropped again.
qint64 fillEngineFile(const FileRef &file, const SqlPlan &plan, const QString &path, const QString &password,
                      bool createFile)
{
    const sql::Target &target = *plan.into;
    FileRef other;
    other.file = createFile ? FileState::create(path, GeneralLocale, password)
                            : FileState::open(path, FileState::Access::Shared, true, password);
    struct Release {
        FileRef &ref;
        ~Release() { ref.file->release(FileState::Access::Shared); }
    } release{other};
    if (other.catalogue().nameInUse(target.name))
        raise(Err::TableExists, target.name);
    AttachedFiles attached(file.connection(), plan.attachments);
    const TableSchema table = tableForColumns(target.name, resultColumns(plan, file.connection()));
    other.catalogue().createTable(table, true);
    QStringList names;
    for (const FieldSchema &f : table.fields)
        names << quoteName(f.name);
    try {
        attached.attach(QStringLiteral("target"), path);
        return runChange(file.connection(), QStringLiteral("INSERT INTO target.%1 (%2) %3")
                                                .arg(quoteName(target.name), names.join(QStringLiteral(", ")), plan.sqlite));
    } catch (...) {
        try {
            other.catalogue().dropTable(target.name);
        } catch (...) {
        }
        throw;
    }
}

// SELECT ... INTO [;DATABASE=path;].[T] or [DATABASE=path;].[T]: an engine file, made when missing and
// removed again when the statement fails, so a failed export leaves no empty file behind.
qint64 selectIntoOtherFile(const FileRef &file, const SqlPlan &plan)
{
    const ConnectText connect = parseConnectText(plan.into->external);
    if (!connect.format.isEmpty())
        return writeToFormat(file, plan, connect);
    const QString path = connect.value(QStringLiteral("DATABASE"));
    const QString password = connect.value(QStringLiteral("pwd"));
    if (QFileInfo::exists(path))
        return fillEngineFile(file, plan, path, password, false);
    // A new file never lands in the working folder.
    if (path.trimmed().isEmpty() || QFileInfo(path).isRelative())
        raise(Err::InvalidPath, path);
    try {
        return fillEngineFile(file, plan, path, password, true);
    } catch (...) {
        removeDatabaseFiles(path);
        throw;
    }
}

const TableSchema &existingTable(Catalogue &catalogue, const QString &name, int missing)
{
    const TableSchema *t = catalogue.table(name);
    if (!t || t->isSystem())
        raise(missing, name);
    return *t;
}

// The relations of REFERENCES clauses, made once their table or field is there. When one cannot be made
// the table made by the same CREATE TABLE goes again.
void createRelations(Catalogue &catalogue, const SqlPlan &plan)
{
    try {
        for (const RelationSchema &r : plan.relations)
            catalogue.createRelation(r);
    } catch (...) {
        if (plan.kind == SqlKind::CreateTable) {
            for (const RelationSchema &r : plan.relations) {
                if (catalogue.relation(r.name) && sameName(catalogue.relation(r.name)->foreignTable, plan.table.name))
                    catalogue.dropRelation(r.name);
            }
            catalogue.dropTable(plan.table.name);
        }
        throw;
    }
}

} // namespace

qint64 executeSql(const FileRef &file, const QString &sql)
{
    if (!file)
        raise(Err::ObjectInvalid);
    // A SELECT is refused as soon as it reads as one, before its names are looked up.
    const sql::Statement parsed = sql::parse(sql);
    if (parsed.kind == SqlKind::Select && !parsed.select->into)
        raise(Err::CannotExecuteSelect);
    Catalogue &catalogue = file.catalogue();
    const SqlPlan plan = planSql(sql, catalogue);
    file.requireWritable();
    switch (plan.kind) {
    case SqlKind::Select:
        return selectInto(file, plan);
    case SqlKind::CreateTable:
        catalogue.createTable(plan.table);
        createRelations(catalogue, plan);
        return 0;
    case SqlKind::AlterColumn:
        catalogue.redefineField(existingTable(catalogue, plan.table.name, Err::TableNotFound).name, plan.objectName,
                                plan.table.fields.first());
        createRelations(catalogue, plan);
        return 0;
    case SqlKind::DropTable:
        catalogue.dropTable(existingTable(catalogue, plan.objectName, Err::TableDoesNotExist).name);
        return 0;
    case SqlKind::CreateIndex:
        catalogue.addIndex(existingTable(catalogue, plan.table.name, Err::TableNotFound).name, plan.index);
        return 0;
    case SqlKind::DropIndex:
        catalogue.dropIndex(existingTable(catalogue, plan.table.name, Err::TableNotFound).name, plan.objectName);
        return 0;
    case SqlKind::AlterAdd: {
        const QString table = existingTable(catalogue, plan.table.name, Err::TableNotFound).name;
        if (!plan.table.fields.isEmpty())
            catalogue.addField(table, plan.table.fields.first(), true);
        if (!plan.index.fields.isEmpty())
            catalogue.addIndex(table, plan.index);
        createRelations(catalogue, plan);
        return 0;
    }
    case SqlKind::AlterDrop: {
        const QString table = existingTable(catalogue, plan.table.name, Err::TableNotFound).name;
        if (!plan.index.name.isEmpty())
            catalogue.dropIndex(table, plan.index.name);
        else
            catalogue.dropField(table, plan.objectName);
        return 0;
    }
    case SqlKind::Insert:
    case SqlKind::Update:
    case SqlKind::Delete: {
        AttachedFiles attached(file.connection(), plan.attachments);
        return runChange(file.connection(), plan.sqlite);
    }
    }
    raise(Err::InvalidStatement);
}

} // namespace db
