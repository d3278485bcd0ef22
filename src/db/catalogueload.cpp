#include "catalogue.h"

#include "catalogueformat.h"
#include "engineerror.h"
#include "sqlite.h"
#include "valuecodec.h"

#include <QFileInfo>
#include <QSet>

#include <algorithm>
#include <utility>

// Reading a file's catalogue: SQLite's own schema for what exists, the engine's catalogue tables for
// what SQLite does not keep, and metadata derived from declared types where those tables say nothing.
namespace db {

using namespace catalogueformat;

namespace {

const char *const catalogueTables[] = {"PSysDatabase", "PSysTables", "PSysFields",
                                       "PSysIndexes", "PSysQueries", "PSysRelations"};

// What the engine's catalogue tables say about a table; absent for a table made by another tool.
struct StoredTable {
    qint64 attributes;
    QDateTime created, updated;
};

// One table as SQLite's schema and the stored metadata describe it.
TableSchema readTable(Connection &connection, const QString &name, const QString &sql, const StoredTable *row,
                      const QList<FieldSchema> &fieldMeta, const QList<IndexSchema> &indexMeta,
                      const QSet<QString> &storedIndexes, const QDateTime &fileTime)
{
    TableSchema table;
    table.name = name;
    table.hasRowId = !sql.contains(QLatin1String("WITHOUT ROWID"), Qt::CaseInsensitive);
    if (table.name.startsWith(QLatin1String("sqlite_"), Qt::CaseInsensitive) || isCatalogueTableName(table.name))
        table.attributes = TableAttr::SystemObject;
    table.described = row && !table.isSystem();
    if (table.described) {
        table.attributes = row->attributes;
        table.created = row->created;
        table.updated = row->updated;
    } else {
        table.created = table.updated = fileTime;
    }

    QString rowIdAlias;
    Statement columns = connection.prepare(QStringLiteral("PRAGMA table_xinfo(%1)").arg(quoteName(table.name)));
    int primaryColumns = 0;
    QString primaryName, primaryType;
    while (columns.step()) {
        if (columns.columnInt(6) != 0) // hidden or generated
            continue;
        const QString column = columns.columnText(1);
        const QString declared = columns.columnText(2);
        if (columns.columnInt(5) > 0) {
            ++primaryColumns;
            primaryName = column;
            primaryType = declared;
        }
        const auto known = std::find_if(fieldMeta.begin(), fieldMeta.end(),
                                        [&](const FieldSchema &f) { return sameName(f.name, column); });
        FieldSchema field;
        if (known != fieldMeta.end()) {
            field = *known;
            field.name = column;
        } else {
            const DerivedType derived = deriveFieldType(declared);
            field.name = column;
            field.type = derived.type;
            field.size = derived.size;
            field.required = columns.columnInt(3) != 0;
            field.allowZeroLength = true;
            field.defaultValue = columns.isNull(4) ? QString() : columns.columnText(4);
        }
        table.fields << field;
    }
    // A lone INTEGER PRIMARY KEY column is SQLite's row key: numbered by the engine, like a counter.
    if (primaryColumns == 1 && table.hasRowId && primaryType.compare(QLatin1String("INTEGER"), Qt::CaseInsensitive) == 0)
        rowIdAlias = primaryName;
    if (!table.described && !rowIdAlias.isEmpty()) {
        const qsizetype at = table.fieldIndex(rowIdAlias);
        table.fields[at].attributes |= FieldAttr::AutoIncrement;
        table.fields[at].required = true;
        IndexSchema key;
        key.name = QStringLiteral("PrimaryKey");
        key.fields = {IndexField{rowIdAlias, false}};
        key.primary = key.unique = key.required = true;
        table.indexes << key;
    }

    QSet<QString> covered;
    for (const IndexSchema &index : indexMeta) {
        if (!index.storedName.isEmpty() && !storedIndexes.contains(index.storedName))
            continue; // dropped by another tool
        table.indexes << index;
        covered.insert(index.storedName);
    }
    Statement list = connection.prepare(QStringLiteral("PRAGMA index_list(%1)").arg(quoteName(table.name)));
    while (list.step()) {
        const QString stored = list.columnText(1);
        if (covered.contains(stored))
            continue;
        IndexSchema index;
        index.storedName = stored;
        index.unique = list.columnInt(2) != 0;
        index.primary = list.columnText(3) == QLatin1String("pk");
        index.required = index.primary;
        index.ignoreNulls = list.columnInt(4) != 0;
        index.name = index.primary ? QStringLiteral("PrimaryKey") : stored;
        Statement info = connection.prepare(QStringLiteral("PRAGMA index_xinfo(%1)").arg(quoteName(stored)));
        while (info.step()) {
            if (info.columnInt(5) == 0 || info.isNull(2))
                continue; // the row key or an expression
            index.fields << IndexField{info.columnText(2), info.columnInt(3) != 0};
        }
        if (!index.fields.isEmpty())
            table.indexes << index;
    }
    return table;
}

} // namespace

bool isCatalogueTableName(const QString &name)
{
    return std::any_of(std::begin(catalogueTables), std::end(catalogueTables),
                       [&](const char *t) { return sameName(name, QLatin1String(t)); });
}

Catalogue::Catalogue(Connection &connection) : m_connection(connection) {}

void Catalogue::createSystemTables(Connection &connection)
{
    connection.exec(QStringLiteral(
        "CREATE TABLE IF NOT EXISTS PSysDatabase (key TEXT PRIMARY KEY COLLATE NOCASE, value);"
        "CREATE TABLE IF NOT EXISTS PSysTables (name TEXT PRIMARY KEY COLLATE NOCASE, attributes INTEGER NOT NULL "
        "DEFAULT 0, created TEXT, updated TEXT);"
        "CREATE TABLE IF NOT EXISTS PSysFields (id INTEGER PRIMARY KEY, tbl TEXT NOT NULL COLLATE NOCASE, "
        "name TEXT NOT NULL COLLATE NOCASE, type INTEGER NOT NULL, size INTEGER NOT NULL, attributes INTEGER NOT "
        "NULL, required INTEGER NOT NULL, allowZeroLength INTEGER NOT NULL, defaultValue TEXT, UNIQUE (tbl, name));"
        "CREATE TABLE IF NOT EXISTS PSysIndexes (seq INTEGER PRIMARY KEY, tbl TEXT NOT NULL COLLATE NOCASE, "
        "name TEXT NOT NULL COLLATE NOCASE, storedName TEXT NOT NULL, fields TEXT NOT NULL, isPrimary INTEGER NOT "
        "NULL, isUnique INTEGER NOT NULL, ignoreNulls INTEGER NOT NULL, required INTEGER NOT NULL, isForeign "
        "INTEGER NOT NULL, UNIQUE (tbl, name));"
        "CREATE TABLE IF NOT EXISTS PSysQueries (name TEXT PRIMARY KEY COLLATE NOCASE, sql TEXT NOT NULL, type "
        "INTEGER NOT NULL, created TEXT, updated TEXT, maxRecords INTEGER NOT NULL DEFAULT 0);"
        "CREATE TABLE IF NOT EXISTS PSysRelations (name TEXT PRIMARY KEY COLLATE NOCASE, tbl TEXT NOT NULL, "
        "foreignTbl TEXT NOT NULL, attributes INTEGER NOT NULL, fields TEXT NOT NULL);"));
}

// ---- loading --------------------------------------------------------------------------------

void Catalogue::load()
{
    m_adoptPending = false;
    m_tables.clear();
    m_queries.clear();
    m_relations.clear();
    m_constraintFields.clear();
    m_hasSystemTables =
        m_connection.scalarInt(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type='table' AND "
                                              "name='PSysTables' COLLATE NOCASE")) > 0;

    QHash<QString, StoredTable> described;
    QHash<QString, QList<FieldSchema>> fieldMeta;
    QHash<QString, QList<IndexSchema>> indexMeta;
    if (m_hasSystemTables) {
        Statement t = m_connection.prepare(QStringLiteral("SELECT name, attributes, created, updated FROM PSysTables"));
        while (t.step())
            described.insert(t.columnText(0).toLower(),
                             {t.columnInt(1), parseStoredDate(t.columnText(2)), parseStoredDate(t.columnText(3))});
        Statement f = m_connection.prepare(
            QStringLiteral("SELECT tbl, name, id, type, size, attributes, required, allowZeroLength, defaultValue "
                           "FROM PSysFields"));
        while (f.step()) {
            FieldSchema field;
            field.name = f.columnText(1);
            field.id = int(f.columnInt(2));
            field.type = isValidFieldType(int(f.columnInt(3))) ? FieldType(f.columnInt(3)) : FieldType::Memo;
            field.size = int(f.columnInt(4));
            field.attributes = qint32(f.columnInt(5));
            field.required = f.columnInt(6) != 0;
            field.allowZeroLength = f.columnInt(7) != 0;
            field.defaultValue = f.columnText(8);
            fieldMeta[f.columnText(0).toLower()] << field;
        }
        Statement i = m_connection.prepare(
            QStringLiteral("SELECT tbl, name, storedName, fields, isPrimary, isUnique, ignoreNulls, required, "
                           "isForeign FROM PSysIndexes ORDER BY seq"));
        while (i.step()) {
            IndexSchema index;
            index.name = i.columnText(1);
            index.storedName = i.columnText(2);
            try {
                index.fields = parseStoredIndexFields(i.columnText(3));
            } catch (const EngineError &) {
                continue;
            }
            index.primary = i.columnInt(4);
            index.unique = i.columnInt(5);
            index.ignoreNulls = i.columnInt(6);
            index.required = i.columnInt(7);
            index.foreign = i.columnInt(8);
            indexMeta[i.columnText(0).toLower()] << index;
        }
        Statement q = m_connection.prepare(
            QStringLiteral("SELECT name, sql, type, created, updated, maxRecords FROM PSysQueries"));
        while (q.step()) {
            QuerySchema query;
            query.name = q.columnText(0);
            query.sql = q.columnText(1);
            query.type = int(q.columnInt(2));
            query.created = parseStoredDate(q.columnText(3));
            query.updated = parseStoredDate(q.columnText(4));
            query.maxRecords = qint32(q.columnInt(5));
            m_queries << query;
        }
        Statement r = m_connection.prepare(
            QStringLiteral("SELECT name, tbl, foreignTbl, attributes, fields FROM PSysRelations"));
        while (r.step())
            m_relations << RelationSchema{r.columnText(0), r.columnText(1), r.columnText(2), qint32(r.columnInt(3)),
                                          parseRelationFields(r.columnText(4))};
    }

    const QDateTime fileTime = QFileInfo(m_connection.path()).lastModified();
    QSet<QString> storedIndexes;
    {
        Statement s = m_connection.prepare(QStringLiteral("SELECT name FROM sqlite_master WHERE type='index'"));
        while (s.step())
            storedIndexes.insert(s.columnText(0));
    }

    Statement tables = m_connection.prepare(
        QStringLiteral("SELECT name, sql FROM sqlite_master WHERE type='table' ORDER BY rowid"));
    while (tables.step()) {
        const QString name = tables.columnText(0);
        const QString key = name.toLower();
        const auto row = described.constFind(key);
        TableSchema table = readTable(m_connection, name, tables.columnText(1),
                                      row != described.constEnd() ? &*row : nullptr, fieldMeta.value(key),
                                      indexMeta.value(key), storedIndexes, fileTime);
        for (const FieldSchema &field : table.fields) {
            if (field.id)
                m_constraintFields.insert(field.id, field.name);
        }
        m_tables << table;
    }
    sortTables();
    std::sort(m_queries.begin(), m_queries.end(), [](const QuerySchema &a, const QuerySchema &b) {
        return a.name.compare(b.name, Qt::CaseInsensitive) < 0;
    });
    std::sort(m_relations.begin(), m_relations.end(), [](const RelationSchema &a, const RelationSchema &b) {
        return a.name.compare(b.name, Qt::CaseInsensitive) < 0;
    });
    loadProperties();
    m_stamp = stampOnDisk();
    m_dataVersion = m_connection.scalarInt(QStringLiteral("PRAGMA data_version"));
    m_schemaVersion = m_connection.scalarInt(QStringLiteral("PRAGMA schema_version"));
}

// Without this, such a table appeared only at the next opening and moved the positions of the tables after it.
void Catalogue::adoptNewSystemTables()
{
    if (!std::exchange(m_adoptPending, false))
        return;
    try {
        adoptMadeTables();
    } catch (const EngineError &) {
        // Listed at the next load then.
    }
}

void Catalogue::adoptMadeTables()
{
    QList<std::pair<QString, QString>> fresh;
    Statement tables = m_connection.prepare(QStringLiteral("SELECT name, sql FROM sqlite_master WHERE type='table'"));
    while (tables.step()) {
        const QString name = tables.columnText(0);
        if ((name.startsWith(QLatin1String("sqlite_"), Qt::CaseInsensitive) || isCatalogueTableName(name)) &&
            !table(name))
            fresh.append({name, tables.columnText(1)});
    }
    if (fresh.isEmpty())
        return;
    const QDateTime fileTime = QFileInfo(m_connection.path()).lastModified();
    for (const auto &[name, sql] : fresh)
        m_tables << readTable(m_connection, name, sql, nullptr, {}, {}, {}, fileTime);
    sortTables();
}

void Catalogue::loadProperties()
{
    m_properties = DatabaseProperties();
    if (!m_hasSystemTables)
        return;
    Statement s = m_connection.prepare(QStringLiteral("SELECT key, value FROM PSysDatabase"));
    while (s.step()) {
        const QString key = s.columnText(0).toLower();
        const QString value = s.columnText(1);
        if (key == QLatin1String("version"))
            m_properties.version = value;
        else if (key == QLatin1String("locale"))
            m_properties.locale = value;
        else if (key == QLatin1String("created"))
            m_properties.created = parseStoredDate(value);
        else if (key == QLatin1String("passwordsalt"))
            m_properties.passwordSalt = value;
        else if (key == QLatin1String("passwordhash"))
            m_properties.passwordHash = value;
        else if (key == QLatin1String("passwordrounds"))
            m_properties.passwordRounds = value.toInt();
    }
}

qint64 Catalogue::stampOnDisk() const
{
    if (!m_hasSystemTables)
        return 0;
    return m_connection.scalarInt(QStringLiteral("SELECT value FROM PSysDatabase WHERE key='stamp'"));
}

bool Catalogue::reloadIfChangedElsewhere()
{
    const qint64 dataVersion = m_connection.scalarInt(QStringLiteral("PRAGMA data_version"));
    if (dataVersion == m_dataVersion)
        return false;
    m_dataVersion = dataVersion;
    const qint64 schemaVersion = m_connection.scalarInt(QStringLiteral("PRAGMA schema_version"));
    const bool hasTables =
        m_connection.scalarInt(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name='PSysDatabase'")) > 0;
    if (schemaVersion == m_schemaVersion && hasTables == m_hasSystemTables && stampOnDisk() == m_stamp)
        return false;
    load();
    return true;
}

void Catalogue::sortTables()
{
    std::stable_sort(m_tables.begin(), m_tables.end(), [](const TableSchema &a, const TableSchema &b) {
        return a.name.compare(b.name, Qt::CaseInsensitive) < 0;
    });
}

} // namespace db
