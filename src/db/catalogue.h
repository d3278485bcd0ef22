#pragma once

#include "schema.h"

#include <QHash>

namespace db {

class Connection;

// What the engine keeps about the file as a whole.
struct DatabaseProperties {
    QString version = QStringLiteral("3.0");
    QString locale;
    QDateTime created;
    QString passwordSalt; // hex; empty when the file has no password
    QString passwordHash; // hex
    int passwordRounds = 0;
};

// The metadata of one database file: loaded from SQLite's schema and the engine's catalogue tables,
// and changed only through the operations below, each in one transaction that also keeps the
// catalogue tables exact. Lookups compare names without regard to case.
class Catalogue
{
public:
    explicit Catalogue(Connection &connection);

    void load();
    bool reloadIfChangedElsewhere(); // another connection committed a catalogue change
    static void createSystemTables(Connection &connection);

    // Tables in catalogue order (by name, without regard to case), system tables included.
    // Lists the tables SQLite or the engine made for itself in the last changes (sqlite_sequence with the first
    // counter, the catalogue tables with the first change to another tool's file). Called where the table list
    // is handed out, never inside a change: it moves the list's entries.
    void adoptNewSystemTables();
    const QList<TableSchema> &tables() const { return m_tables; }
    const TableSchema *table(const QString &name) const;
    const TableSchema &requireTable(const QString &name) const; // 3078 when missing
    const QList<QuerySchema> &queries() const { return m_queries; }
    const QuerySchema *query(const QString &name) const;
    const QList<RelationSchema> &relations() const { return m_relations; }
    const RelationSchema *relation(const QString &name) const;
    const DatabaseProperties &properties() const { return m_properties; }
    // The file's connection, for a statement whose meaning depends on its data (a crosstab's columns).
    Connection &connection() const { return m_connection; }
    bool nameInUse(const QString &name) const; // a table or query has it

    qint64 recordCount(const QString &table) const;
    QString fieldForConstraint(const QString &constraint) const;

    // Tables.
    // queryColumns: the fields are a query's columns, whose names may carry their source ("A.ac").
    void createTable(TableSchema table, bool queryColumns = false);
    void dropTable(const QString &name);
    void renameTable(const QString &name, const QString &newName);
    void setTableAttributes(const QString &name, qint64 attributes);

    // Fields.
    // oldRowsMayBeNull: as ALTER TABLE ADD does, a required field leaves Null in the rows already there
    // (only rows written from then on need a value); otherwise such a field is refused (3314).
    void addField(const QString &table, FieldSchema field, bool oldRowsMayBeNull = false);
    void dropField(const QString &table, const QString &field);
    void renameField(const QString &table, const QString &field, const QString &newName);
    void alterField(const QString &table, const QString &field, const FieldSchema &changed);
    // ALTER COLUMN: a new type and size too, the values converted; refused for a field in a relation.
    void redefineField(const QString &table, const QString &field, const FieldSchema &changed);

    // Indexes.
    void addIndex(const QString &table, IndexSchema index);
    void dropIndex(const QString &table, const QString &index);
    void renameIndex(const QString &table, const QString &index, const QString &newName);

    // Saved queries.
    void createQuery(QuerySchema query);
    void dropQuery(const QString &name);
    void renameQuery(const QString &name, const QString &newName);
    void setQuerySql(const QString &name, const QString &sql);
    void setQueryMaxRecords(const QString &name, qint32 maxRecords);

    // Relations.
    void createRelation(RelationSchema relation);
    void dropRelation(const QString &name);

    // File properties.
    void setProperties(const DatabaseProperties &properties);

private:
    // table names the table the work changes, for the message when a reader holds it.
    template <typename Work>
    void apply(Work &&work, QString table = QString());
    void reloadAfterFailure();
    void adoptMadeTables();
    void checkNoReaders(const QString &table) const; // 3211 while a statement still reads
    TableSchema &mutableTable(const QString &name);
    TableSchema &userTable(const QString &name);
    void ensureSystemTables();
    void describe(TableSchema &table); // writes the metadata of a table made by another tool
    void storeRow(const char *insert, const QVariantList &values);
    void storeTable(const TableSchema &table);
    void storeFields(const TableSchema &table);
    void storeIndexes(const TableSchema &table);
    void touch(TableSchema &table);
    void bumpStamp();
    void assignFieldIds(TableSchema &table);
    QString freeIndexName(const QString &table, const QString &index) const;
    QString freeObjectName(const QString &base) const; // base, or base~2, base~3 ... when taken
    // Builds the table afresh from after (for changes SQLite cannot make in place), copying the rows.
    void rebuild(const TableSchema &before, TableSchema &after, bool renumber);
    void replaceField(TableSchema &table, qsizetype at, FieldSchema field);
    void checkNewField(const TableSchema &table, const FieldSchema &field, bool queryColumn = false) const;
    void sortTables();
    void loadProperties();
    qint64 stampOnDisk() const;

    Connection &m_connection;
    QList<TableSchema> m_tables;
    QList<QuerySchema> m_queries;
    QList<RelationSchema> m_relations;
    DatabaseProperties m_properties;
    QHash<int, QString> m_constraintFields; // field id -> field name
    bool m_hasSystemTables = false;
    bool m_adoptPending = false; // a change may have made a system table not listed yet
    qint64 m_stamp = 0;
    qint64 m_dataVersion = 0;
    qint64 m_schemaVersion = 0;
};

// Names of the engine's own catalogue tables inside every file it creates.
bool isCatalogueTableName(const QString &name);

} // namespace db
