/*
 * Keeps the database schema in memory and in the PSys catalogue tables of the SQLite file, and
 * changes both together: tables, fields, indexes, saved queries, relations and file properties.
 * Lookups search the in-memory lists by sameName. Each change first checks its input against
 * memory, then runs its SQL and catalogue writes inside apply. apply opens a transaction, creates
 * the catalogue tables on first use, raises the stored stamp and commits; on any failure it
 * reloads memory from the file. Field changes that SQLite cannot make in place go through rebuild,
 * which copies the table into a new one.
 */
#include "catalogue.h"

#include "catalogueformat.h"

#include "ddl.h"
#include "engineerror.h"
#include "sqlite.h"
#include "valuecodec.h"


#include <sqlite3.h>

#include <algorithm>
#include <functional>

namespace db {

using namespace catalogueformat;

namespace {

QDateTime now()
{
    const QDateTime t = QDateTime::currentDateTime();
    // Times are kept to whole seconds: 12:00:05.734 becomes 12:00:05.
    return t.addMSecs(-t.time().msec());
}

bool indexUsesField(const IndexSchema &index, const QString &field)
{
    // True when any field of the index matches the name by sameName.
    return std::any_of(index.fields.begin(), index.fields.end(),
                       [&](const IndexField &f) { return sameName(f.name, field); });
}

void validateName(const QString &name)
{
    if (!isValidObjectName(name))
        raise(Err::InvalidName, name);
}

// SQLite keeps table names that start with "sqlite_" for itself.
void validateTableName(const QString &name)
{
    validateName(name);
    // The prefix test ignores case, so "SQLITE_x" is refused as well as "sqlite_x".
    if (name.startsWith(QLatin1String("sqlite_"), Qt::CaseInsensitive))
        raise(Err::InvalidName, name);
}

} // namespace

// ---- lookups --------------------------------------------------------------------------------

const TableSchema *Catalogue::table(const QString &name) const
{
    // A linear search that returns the first table matched by sameName, or null when none matches.
    for (const TableSchema &t : m_tables) {
        if (sameName(t.name, name))
            return &t;
    }
    return nullptr;
}

const TableSchema &Catalogue::requireTable(const QString &name) const
{
    const TableSchema *t = table(name);
    if (!t)
        raise(Err::TableNotFound, name);
    return *t;
}

// A table whose definition the user may change: not one of the catalogue's or SQLite's own.
TableSchema &Catalogue::userTable(const QString &name)
{
    // mutableTable raises ItemNotFound for an unknown name, and system tables are refused here
    // with ReadOnly.
    TableSchema &t = mutableTable(name);
    if (t.isSystem())
        raise(Err::ReadOnly);
    return t;
}

TableSchema &Catalogue::mutableTable(const QString &name)
{
    for (TableSchema &t : m_tables) {
        if (sameName(t.name, name))
            return t;
    }
    raise(Err::ItemNotFound);
}

const QuerySchema *Catalogue::query(const QString &name) const
{
    for (const QuerySchema &q : m_queries) {
        if (sameName(q.name, name))
            return &q;
    }
    return nullptr;
}

const RelationSchema *Catalogue::relation(const QString &name) const
{
    for (const RelationSchema &r : m_relations) {
        if (sameName(r.name, name))
            return &r;
    }
    return nullptr;
}

bool Catalogue::nameInUse(const QString &name) const
{
    // Tables and saved queries share one set of names, so a query cannot take a table's name and a
    // table cannot take a query's.
    return table(name) || query(name);
}

qint64 Catalogue::recordCount(const QString &name) const
{
    const TableSchema &t = requireTable(name);
    // The table's stored spelling is used in the SQL, not the caller's.
    return m_connection.scalarInt(QStringLiteral("SELECT count(*) FROM %1").arg(quoteName(t.name)));
}

QString Catalogue::fieldForConstraint(const QString &constraint) const
{
    // The constraint text is first turned into a field id, then looked up in m_constraintFields.
    // An id with no entry gives an empty string.
    return m_constraintFields.value(fieldIdFromConstraint(constraint));
}

// ---- writing the catalogue tables -----------------------------------------------------------

// Runs one catalogue change in a transaction. On failure the savepoint rolls back and the in-memory
// catalogue is read again from the file, so memory never disagrees with disk.
template <typename Work>
void Catalogue::apply(Work &&work, QString table)
{
    try {
        Transaction tx(m_connection);
        // The catalogue tables are created inside the same transaction as the first change, so a
        // failed first change leaves no catalogue behind.
        if (!m_hasSystemTables)
            createSystemTables(m_connection);
        work();
        // The stamp is raised inside the transaction, so it commits with the change or not at all.
        bumpStamp();
        tx.commit();
        // The flag is set only after commit. If the commit throws, it stays false and the next
        // change creates the tables again.
        m_hasSystemTables = true;
    } catch (const EngineError &e) {
        // The work edits TableSchema entries in place, for example renamed fields. Reloading
        // before the rethrow puts memory back to what the file holds.
        reloadAfterFailure();
        if (e.number() == Err::TableLocked && !table.isEmpty())
            raise(Err::TableLocked, table); // SQLite does not say which table is in use
        throw;
    } catch (...) {
        reloadAfterFailure();
        throw;
    }
    // Reached only when the change committed.
    m_adoptPending = true;
}

// SQLite cannot drop a table's storage while any statement of the connection is still reading, and a failure
// half-way through a rebuild would abort those readers; so such changes are refused before they start.
void Catalogue::checkNoReaders(const QString &table) const
{
    // Walks every prepared statement of the connection. A read-only one that has started stepping
    // and has not finished or been reset counts as a reader.
    for (sqlite3_stmt *s = sqlite3_next_stmt(m_connection.handle(), nullptr); s;
         s = sqlite3_next_stmt(m_connection.handle(), s)) {
        if (sqlite3_stmt_busy(s) && sqlite3_stmt_readonly(s))
            raise(Err::TableLocked, table);
    }
}

void Catalogue::reloadAfterFailure()
{
    // Errors while reloading are swallowed, so the caller sees the failure that caused the reload.
    try {
        load();
    } catch (...) {
    }
}

void Catalogue::bumpStamp()
{
    // The upsert makes the first stamp 1 and adds 1 on each later change.
    m_connection.exec(QStringLiteral("INSERT INTO PSysDatabase (key, value) VALUES ('stamp', 1) ON CONFLICT(key) "
                                     "DO UPDATE SET value = value + 1"));
    m_stamp = stampOnDisk();
    // schema_version is read after the change's own SQL, so memory records the version this change
    // produced.
    m_schemaVersion = m_connection.scalarInt(QStringLiteral("PRAGMA schema_version"));
}

void Catalogue::storeRow(const char *insert, const QVariantList &values)
{
    Statement s = m_connection.cached(QLatin1String(insert));
    // The values bind in order to the statement's ? placeholders.
    s.bindAll(values);
    s.exec();
}

void Catalogue::storeTable(const TableSchema &table)
{
    // INSERT OR REPLACE replaces a conflicting row, so one call serves both a new table and a
    // changed one.
    storeRow("INSERT OR REPLACE INTO PSysTables (name, attributes, created, updated) VALUES (?, ?, ?, ?)",
             {table.name, table.attributes, dateText(table.created), dateText(table.updated)});
}

void Catalogue::storeFields(const TableSchema &table)
{
    // All of the table's rows are deleted and then written again, so a removed field leaves no
    // stale row behind. storeIndexes does the same for indexes.
    storeRow("DELETE FROM PSysFields WHERE tbl = ?", {table.name});
    for (const FieldSchema &f : table.fields)
        storeRow("INSERT INTO PSysFields (id, tbl, name, type, size, attributes, required, allowZeroLength, "
                 "defaultValue) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
                 {f.id, table.name, f.name, int(f.type), f.size, f.attributes, int(f.required),
                  int(f.allowZeroLength), f.defaultValue});
}

void Catalogue::storeIndexes(const TableSchema &table)
{
    storeRow("DELETE FROM PSysIndexes WHERE tbl = ?", {table.name});
    for (const IndexSchema &i : table.indexes)
        storeRow("INSERT INTO PSysIndexes (tbl, name, storedName, fields, isPrimary, isUnique, ignoreNulls, required, "
                 "isForeign) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
                 {table.name, i.name, i.storedName, indexFieldsText(i.fields), int(i.primary), int(i.unique),
                  int(i.ignoreNulls), int(i.required), int(i.foreign)});
}

void Catalogue::touch(TableSchema &table)
{
    table.updated = now();
    storeTable(table);
}

void Catalogue::assignFieldIds(TableSchema &table)
{
    // Ids continue after the highest id in PSysFields across all tables. With a maximum of 41, two
    // new fields get 42 and 43; with no rows the first id is 1. Fields that already have an id
    // keep it.
    qint64 next = m_connection.scalarInt(QStringLiteral("SELECT coalesce(max(id), 0) + 1 FROM PSysFields"));
    for (FieldSchema &f : table.fields) {
        if (!f.id)
            f.id = int(next++);
    }
}

void Catalogue::describe(TableSchema &table)
{
    // A table not yet described gets its field ids and all its catalogue rows written once. Later
    // calls return at once. Callers run it inside apply, so the writes share the change's
    // transaction.
    if (table.described)
        return;
    if (table.isSystem())
        raise(Err::ReadOnly);
    assignFieldIds(table);
    table.described = true;
    storeTable(table);
    storeFields(table);
    storeIndexes(table);
}

QString Catalogue::freeIndexName(const QString &table, const QString &index) const
{
    // Table "Orders" and index "Date" give "Orders.Date", or "Orders.Date~2" if that name is
    // already taken.
    return freeObjectName(table + '.' + index);
}

// SQLite compares object names without regard to case, and so must the search for a free one.
QString Catalogue::freeObjectName(const QString &base) const
{
    QString candidate = base;
    // Tries base, then base~2, base~3 and so on, until sqlite_master holds no object of that name.
    for (int n = 2;; ++n) {
        Statement s = m_connection.cached(
            QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name = ? COLLATE NOCASE"));
        s.bindText(1, candidate);
        s.step();
        if (s.columnInt(0) == 0)
            return candidate;
        candidate = base + QStringLiteral("~%1").arg(n);
    }
}

// ---- tables ---------------------------------------------------------------------------------

void Catalogue::checkNewField(const TableSchema &table, const FieldSchema &field, bool queryColumn) const
{
    const qsizetype dot = field.name.indexOf('.');
    // For a query column, "T.F" is checked as two separate names. A name with no dot, or one that
    // starts with a dot, is checked whole.
    if (queryColumn && dot > 0) {
        validateName(field.name.left(dot));
        validateName(field.name.mid(dot + 1));
    } else {
        validateName(field.name);
    }
    if (!isValidFieldType(int(field.type)))
        raise(Err::InvalidFieldType);
    // Text fields hold 1 to 255 characters; 0 or 256 is refused.
    if (field.type == FieldType::Text && (field.size < 1 || field.size > 255))
        raise(Err::InvalidArgument);
    // Only a Long may count up, and a table may hold one such field. Checking the existing counter
    // again under its own name passes.
    if (field.autoIncrement()) {
        if (field.type != FieldType::Long)
            raise(Err::InvalidFieldType);
        const FieldSchema *counter = table.autoIncrementField();
        if (counter && !sameName(counter->name, field.name))
            raise(Err::InvalidOperation);
    }
}

namespace {

void normaliseField(FieldSchema &f)
{
    // Fixed-size, Memo and LongBinary fields take their type's default size whatever size was
    // asked. Only text types may allow zero length. All attributes except AutoIncrement and
    // Hyperlink are dropped.
    if (isFixedSize(f.type) || f.type == FieldType::Memo || f.type == FieldType::LongBinary)
        f.size = defaultFieldSize(f.type);
    if (!isTextType(f.type))
        f.allowZeroLength = false;
    f.attributes &= (FieldAttr::AutoIncrement | FieldAttr::Hyperlink);
    if (f.autoIncrement())
        f.required = false; // the engine numbers it
}

} // namespace

void Catalogue::createTable(TableSchema table, bool queryColumns)
{
    validateTableName(table.name);
    if (nameInUse(table.name))
        raise(Err::TableExists, table.name);
    if (table.fields.isEmpty())
        raise(Err::NoFields);
    // checked grows one field at a time, so a duplicate name or a second counter is caught against
    // the fields before it.
    TableSchema checked;
    checked.name = table.name;
    for (FieldSchema &f : table.fields) {
        normaliseField(f);
        if (checked.field(f.name))
            raise(Err::FieldDefinedTwice);
        checkNewField(checked, f, queryColumns);
        checked.fields << f;
    }
    bool hasPrimary = false;
    for (IndexSchema &index : table.indexes) {
        validateName(index.name);
        // The count includes the index itself, so a result above 1 means another index has the
        // same name.
        if (std::count_if(table.indexes.begin(), table.indexes.end(),
                          [&](const IndexSchema &o) { return sameName(o.name, index.name); }) > 1)
            raise(Err::IndexExists);
        // std::exchange returns the old value. The first primary index sets hasPrimary; a second
        // one sees true and is refused.
        if (index.primary && std::exchange(hasPrimary, true))
            raise(Err::PrimaryKeyExists);
        if (index.fields.isEmpty())
            raise(Err::NoFields);
        for (IndexField &f : index.fields) {
            const FieldSchema *field = table.field(f.name);
            if (!field)
                raise(Err::InvalidFieldInIndex, f.name);
            // Index fields take the table's spelling of the field name.
            f.name = field->name;
        }
    }
    // A new table is never a system object and always has a rowid, whatever the caller passed.
    table.attributes &= ~TableAttr::SystemObject;
    table.created = table.updated = now();
    table.described = true;
    table.hasRowId = true;

    apply([&] {
        assignFieldIds(table);
        m_connection.exec(createTableStatement(table.name, table));
        const FieldSchema *counter = table.autoIncrementField();
        for (IndexSchema &index : table.indexes) {
            // A unique or primary index on the counter field alone is marked with an empty
            // storedName instead of a free index name.
            const bool rowKey = counter && index.fields.size() == 1 && sameName(index.fields[0].name, counter->name) &&
                                (index.unique || index.primary);
            index.storedName = rowKey ? QString() : freeIndexName(table.name, index.name);
            for (const QString &sql : createIndexStatements(table.name, index))
                m_connection.exec(sql);
        }
        storeTable(table);
        storeFields(table);
        storeIndexes(table);
    });
    // Memory is updated only after apply returns, so a failed create leaves the lists untouched.
    for (const FieldSchema &f : table.fields)
        m_constraintFields.insert(f.id, f.name);
    m_tables << table;
    sortTables();
}

void Catalogue::dropTable(const QString &name)
{
    const TableSchema *t = table(name);
    if (!t)
        raise(Err::ItemNotFound);
    if (t->isSystem())
        raise(Err::InvalidOperation);
    // A table that is on either side of any relation must lose its relations before it can be
    // dropped.
    for (const RelationSchema &r : m_relations) {
        if (sameName(r.table, name) || sameName(r.foreignTable, name))
            raise(Err::InRelationship);
    }
    const QString stored = t->name;
    // Passing stored to apply lets a TableLocked error name the table.
    checkNoReaders(stored);
    apply([&] {
        m_connection.exec(QStringLiteral("DROP TABLE ") + quoteName(stored));
        for (const char *sql : {"DELETE FROM PSysTables WHERE name = ?", "DELETE FROM PSysFields WHERE tbl = ?",
                                "DELETE FROM PSysIndexes WHERE tbl = ?"}) {
            Statement s = m_connection.cached(QLatin1String(sql));
            s.bindText(1, stored);
            s.exec();
        }
    }, stored);
    // Removed from memory only after the drop committed.
    m_tables.removeIf([&](const TableSchema &x) { return sameName(x.name, stored); });
}

void Catalogue::renameTable(const QString &name, const QString &newName)
{
    TableSchema &t = mutableTable(name);
    if (t.isSystem())
        raise(Err::InvalidOperation);
    validateTableName(newName);
    if (!sameName(name, newName) && nameInUse(newName))
        raise(Err::TableExists, newName);
    const QString old = t.name;
    apply([&] {
        describe(t);
        if (sameName(old, newName)) { // SQLite refuses a rename that only changes case
            // For example, "orders" to "Orders" goes through "orders~", or "orders~~2" if that
            // name is taken, and then to "Orders".
            const QString step = freeObjectName(old + QStringLiteral("~"));
            m_connection.exec(QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(quoteName(old), quoteName(step)));
            m_connection.exec(QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(quoteName(step), quoteName(newName)));
        } else {
            m_connection.exec(QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(quoteName(old), quoteName(newName)));
        }
        // Relations match the old name with NOCASE; the other catalogue tables match the exact
        // stored name.
        for (const char *sql : {"UPDATE PSysTables SET name = ?1 WHERE name = ?2",
                                "UPDATE PSysFields SET tbl = ?1 WHERE tbl = ?2",
                                "UPDATE PSysIndexes SET tbl = ?1 WHERE tbl = ?2",
                                "UPDATE PSysRelations SET tbl = ?1 WHERE tbl = ?2 COLLATE NOCASE",
                                "UPDATE PSysRelations SET foreignTbl = ?1 WHERE foreignTbl = ?2 COLLATE NOCASE"}) {
            Statement s = m_connection.cached(QLatin1String(sql));
            s.bindText(1, newName);
            s.bindText(2, old);
            s.exec();
        }
        t.name = newName;
        touch(t);
    }, old);
    // The in-memory relations are renamed only after commit, to match the PSysRelations rows
    // updated above.
    for (RelationSchema &r : m_relations) {
        if (sameName(r.table, old))
            r.table = newName;
        if (sameName(r.foreignTable, old))
            r.foreignTable = newName;
    }
    sortTables();
}

void Catalogue::setTableAttributes(const QString &name, qint64 attributes)
{
    TableSchema &t = mutableTable(name);
    // Neither a system table nor the SystemObject bit may be set through this call.
    if (t.isSystem() || (attributes & TableAttr::SystemObject))
        raise(Err::InvalidOperation);
    apply([&] {
        describe(t);
        t.attributes = attributes;
        touch(t);
    });
}

// ---- rebuilding -----------------------------------------------------------------------------

void Catalogue::rebuild(const TableSchema &before, TableSchema &after, bool renumber)
{
    // Copies the table into a new one built from after. The new table is created under a free
    // temporary name and filled from the columns of fields whose ids match. The old table is then
    // dropped, the new one renamed, and indexes, delayed NOT NULL triggers and relation triggers
    // are remade. Matching by id rather than name lets a renamed field keep its data, and fields
    // new in after get no copied values. The caller runs this inside apply.
    const QString temp = freeObjectName(before.name + QStringLiteral("~rebuild"));
    // A required field whose old rows still hold Null keeps its triggers in place of NOT NULL.
    TableSchema created = after;
    QList<FieldSchema> requiredLater;
    // Only fields that were already required in before and still hold a Null are eased. Their new
    // column is made without NOT NULL, and triggers are added after the copy.
    for (FieldSchema &f : created.fields) {
        const auto old = std::find_if(before.fields.begin(), before.fields.end(),
                                      [&](const FieldSchema &o) { return o.id == f.id && o.required; });
        if (f.required && old != before.fields.end() &&
            m_connection.scalarInt(QStringLiteral("SELECT EXISTS (SELECT 1 FROM %1 WHERE %2 IS NULL)")
                                       .arg(quoteName(before.name), quoteName(old->name)))) {
            f.required = false;
            requiredLater << f;
        }
    }
    m_connection.exec(createTableStatement(temp, created));
    QStringList from, to;
    const FieldSchema *newCounter = after.autoIncrementField();
    bool counterCopied = false;
    for (const FieldSchema &f : after.fields) {
        const auto old = std::find_if(before.fields.begin(), before.fields.end(),
                                      [&](const FieldSchema &o) { return o.id == f.id; });
        if (old == before.fields.end())
            continue;
        // With renumber the counter column is left out of the copy so rows get numbers afresh;
        // otherwise its values are copied as they are.
        if (newCounter && f.id == newCounter->id) {
            if (renumber)
                continue;
            counterCopied = true;
        }
        from << quoteName(old->name);
        to << quoteName(f.name);
    }
    // For example, a table without a counter copies its rowids; one whose counter values are
    // copied, or that is renumbered, does not.
    const bool keepRowIds = before.hasRowId && !renumber && !counterCopied;
    if (keepRowIds) {
        from.prepend(QStringLiteral("rowid"));
        to.prepend(QStringLiteral("rowid"));
    }
    // When no column carries over, no rows are copied. ORDER BY rowid keeps the old row order, so
    // renumbered counters follow it.
    if (!to.isEmpty())
        m_connection.exec(QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM %4%5")
                              .arg(quoteName(temp), to.join(", "), from.join(", "), quoteName(before.name),
                                   before.hasRowId ? QStringLiteral(" ORDER BY rowid") : QString()));
    m_connection.exec(QStringLiteral("DROP TABLE ") + quoteName(before.name));
    // The legacy rename mode is on only for the single rename below and is switched off right
    // after.
    m_connection.exec(QStringLiteral("PRAGMA legacy_alter_table = ON"));
    m_connection.exec(QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(quoteName(temp), quoteName(after.name)));
    m_connection.exec(QStringLiteral("PRAGMA legacy_alter_table = OFF"));
    // sqlite_sequence holds the last number handed out for the table. With rows renumbered 1 to 50
    // it becomes 50, so the next row gets 51.
    if (renumber && newCounter) // hand out numbers afresh after the last one now in use
        m_connection.exec(QStringLiteral("UPDATE sqlite_sequence SET seq = (SELECT coalesce(max(rowid), 0) FROM %1) "
                                         "WHERE name = %2")
                              .arg(quoteName(after.name), quoteText(after.name)));
    for (IndexSchema &index : after.indexes) {
        // SQLite's own indexes behind UNIQUE and PRIMARY KEY constraints of another tool's table went with
        // the old table; the new one keeps their rules in indexes of ours.
        if (index.storedName.startsWith(QLatin1String("sqlite_"), Qt::CaseInsensitive))
            index.storedName = freeIndexName(after.name, index.name);
        for (const QString &sql : createIndexStatements(after.name, index))
            m_connection.exec(sql);
    }
    for (const FieldSchema &f : std::as_const(requiredLater)) {
        for (const QString &sql : requiredFieldTriggerStatements(after.name, f))
            m_connection.exec(sql);
    }
    // The relations' triggers on the old table went with it.
    for (const RelationSchema &r : m_relations) {
        if (!sameName(r.table, after.name) && !sameName(r.foreignTable, after.name))
            continue;
        // Every relation touching this table on either side has its triggers dropped and written
        // again against the new table.
        for (const QString &sql : dropRelationTriggerStatements(r) + relationTriggerStatements(r))
            m_connection.exec(sql);
    }
}

// ---- fields ---------------------------------------------------------------------------------

void Catalogue::addField(const QString &tableName, FieldSchema field, bool oldRowsMayBeNull)
{
    // userTable refuses system tables and unknown names before anything else is checked.
    TableSchema &t = userTable(tableName);
    normaliseField(field);
    if (t.field(field.name))
        raise(Err::NameInCollection);
    checkNewField(t, field);
    field.id = 0;
    bool nonConstant = false;
    // defaultExpression also reports whether the default is not constant. ALTER TABLE ADD COLUMN
    // cannot take such a default, so that case rebuilds.
    const bool hasDefault = !defaultExpression(field.defaultValue, field.type, &nonConstant).isEmpty();
    // Rows already there keep Null in a new required field; only rows written from now on need a value.
    const bool requiredLater = oldRowsMayBeNull && field.required && !hasDefault && !field.autoIncrement() &&
                               m_connection.scalarInt(QStringLiteral("SELECT EXISTS (SELECT 1 FROM %1)").arg(quoteName(t.name)));
    // The table is rebuilt when the column needs NOT NULL on every row, counts up, or has a
    // non-constant default; otherwise one ADD COLUMN does. For example, a required field with no
    // default, added to a table with rows and oldRowsMayBeNull true, is added without NOT NULL and
    // gets triggers.
    const bool rebuilds = (field.required && !requiredLater) || field.autoIncrement() || nonConstant;
    if (rebuilds)
        checkNoReaders(t.name);
    apply([&] {
        describe(t);
        const TableSchema before = t;
        TableSchema after = t;
        after.fields << field;
        assignFieldIds(after);
        if (rebuilds) {
            // A new counter makes renumber true, so existing rows are numbered afresh.
            rebuild(before, after, field.autoIncrement());
        } else {
            FieldSchema added = after.fields.last();
            // NOT NULL is left off when old rows keep Null, and the triggers below enforce the
            // rule for new writes.
            added.required = added.required && !requiredLater;
            m_connection.exec(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2").arg(quoteName(t.name), columnDefinition(added)));
            if (requiredLater) {
                for (const QString &sql : requiredFieldTriggerStatements(t.name, after.fields.last()))
                    m_connection.exec(sql);
            }
        }
        // t is the catalogue's own entry, so memory changes here and is read back from the file if
        // apply fails later on.
        t = after;
        storeFields(t);
        storeIndexes(t);
        touch(t);
    }, t.name);
    // The added field is the last one, now carrying the id it was given.
    m_constraintFields.insert(t.fields.last().id, t.fields.last().name);
}

void Catalogue::dropField(const QString &tableName, const QString &fieldName)
{
    TableSchema &t = userTable(tableName);
    const qsizetype at = t.fieldIndex(fieldName);
    if (at < 0)
        raise(Err::ItemNotFound);
    for (const IndexSchema &index : t.indexes) {
        if (indexUsesField(index, fieldName))
            raise(Err::FieldInIndex);
    }
    // A table must keep at least one field.
    if (t.fields.size() == 1)
        raise(Err::InvalidOperation);
    for (const RelationSchema &r : m_relations) {
        for (const RelationField &f : r.fields) {
            if ((sameName(r.table, t.name) && sameName(f.name, fieldName)) ||
                (sameName(r.foreignTable, t.name) && sameName(f.foreignName, fieldName)))
                raise(Err::InRelationship);
        }
    }
    // Dropping the counter, or any field of a table without rowid, rebuilds the table; other
    // fields go with ALTER TABLE DROP COLUMN.
    const bool rebuilds = t.fields[at].autoIncrement() || !t.hasRowId;
    if (rebuilds)
        checkNoReaders(t.name);
    apply([&] {
        describe(t);
        const TableSchema before = t;
        TableSchema after = t;
        after.fields.removeAt(at);
        // The required-field triggers go in both paths, since the field leaves the table either
        // way.
        for (const QString &sql : dropRequiredFieldTriggerStatements(before.fields[at]))
            m_connection.exec(sql);
        if (rebuilds)
            rebuild(before, after, false);
        else
            m_connection.exec(QStringLiteral("ALTER TABLE %1 DROP COLUMN %2")
                                  .arg(quoteName(t.name), quoteName(before.fields[at].name)));
        t = after;
        storeFields(t);
        storeIndexes(t);
        touch(t);
    }, t.name);
}

void Catalogue::renameField(const QString &tableName, const QString &fieldName, const QString &newName)
{
    TableSchema &t = userTable(tableName);
    const qsizetype at = t.fieldIndex(fieldName);
    if (at < 0)
        raise(Err::ItemNotFound);
    validateName(newName);
    if (!sameName(fieldName, newName) && t.field(newName))
        raise(Err::NameInCollection);
    const QString old = t.fields[at].name;
    apply([&] {
        describe(t);
        m_connection.exec(QStringLiteral("ALTER TABLE %1 RENAME COLUMN %2 TO %3")
                              .arg(quoteName(t.name), quoteName(old), quoteName(newName)));
        t.fields[at].name = newName;
        // Index and relation field names are updated in memory, and a relation whose fields
        // changed is also written back to PSysRelations.
        for (IndexSchema &index : t.indexes) {
            for (IndexField &f : index.fields) {
                if (sameName(f.name, old))
                    f.name = newName;
            }
        }
        for (RelationSchema &r : m_relations) {
            bool changed = false;
            for (RelationField &f : r.fields) {
                if (sameName(r.table, t.name) && sameName(f.name, old))
                    f.name = newName, changed = true;
                if (sameName(r.foreignTable, t.name) && sameName(f.foreignName, old))
                    f.foreignName = newName, changed = true;
            }
            if (changed) {
                Statement s = m_connection.cached(QStringLiteral("UPDATE PSysRelations SET fields = ? WHERE name = ?"));
                s.bindText(1, relationFieldsText(r.fields));
                s.bindText(2, r.name);
                s.exec();
            }
        }
        storeFields(t);
        storeIndexes(t);
        touch(t);
    }, t.name);
    // The constraint map follows the new name under the field's unchanged id.
    m_constraintFields.insert(t.fields[at].id, newName);
}

void Catalogue::alterField(const QString &tableName, const QString &fieldName, const FieldSchema &changed)
{
    TableSchema &t = userTable(tableName);
    const qsizetype at = t.fieldIndex(fieldName);
    if (at < 0)
        raise(Err::ItemNotFound);
    // The request is normalised first, so a Memo asked with another size still compares equal to
    // the stored one.
    FieldSchema field = changed;
    normaliseField(field);
    const FieldSchema &current = t.fields[at];
    if (field.type != current.type || field.size != current.size || field.autoIncrement() != current.autoIncrement())
        raise(Err::InvalidOperation); // fixed once the field is part of a table
    replaceField(t, at, field);
}

// Builds the table afresh with the field at that place replaced, keeping its id and name.
void Catalogue::replaceField(TableSchema &t, qsizetype at, FieldSchema field)
{
    // This is always a rebuild, so open readers are refused before the change starts.
    checkNoReaders(t.name);
    apply([&] {
        describe(t);
        const TableSchema before = t;
        TableSchema after = t;
        // Id and name come from the current field whatever changed says, and rebuild finds the old
        // column by that id.
        field.id = before.fields[at].id;
        field.name = before.fields[at].name;
        after.fields[at] = field;
        rebuild(before, after, false);
        t = after;
        storeFields(t);
        storeIndexes(t);
        touch(t);
    }, t.name);
}

void Catalogue::redefineField(const QString &tableName, const QString &fieldName, const FieldSchema &changed)
{
    TableSchema &t = userTable(tableName);
    const qsizetype at = t.fieldIndex(fieldName);
    if (at < 0)
        raise(Err::ItemNotFound);
    // Fields used by any relation cannot be redefined.
    for (const RelationSchema &r : m_relations) {
        for (const RelationField &f : r.fields) {
            if ((sameName(r.table, t.name) && sameName(f.name, fieldName)) ||
                (sameName(r.foreignTable, t.name) && sameName(f.foreignName, fieldName)))
                raise(Err::InRelationship);
        }
    }
    FieldSchema field = changed;
    normaliseField(field);
    // The name is kept and the field is then checked like a new one; the counter check passes
    // because the name matches the counter's own.
    field.name = t.fields[at].name;
    checkNewField(t, field);
    const FieldSchema &current = t.fields[at];
    if (field.autoIncrement() != current.autoIncrement())
        raise(Err::InvalidOperation);
    // Dates are stored as text of their own shape: no other type converts to or from one in place.
    if ((field.type == FieldType::Date) != (current.type == FieldType::Date))
        raise(Err::ConversionError);
    replaceField(t, at, field);
}

// ---- indexes --------------------------------------------------------------------------------

void Catalogue::addIndex(const QString &tableName, IndexSchema index)
{
    TableSchema &t = userTable(tableName);
    validateName(index.name);
    if (t.indexIndex(index.name) >= 0)
        raise(Err::IndexExists);
    if (index.fields.isEmpty())
        raise(Err::NoFields);
    for (IndexField &f : index.fields) {
        const FieldSchema *field = t.field(f.name);
        if (!field)
            raise(Err::InvalidFieldInIndex, f.name);
        f.name = field->name;
    }
    if (index.primary &&
        std::any_of(t.indexes.begin(), t.indexes.end(), [](const IndexSchema &i) { return i.primary; }))
        raise(Err::PrimaryKeyExists);
    apply([&] {
        describe(t);
        const FieldSchema *counter = t.autoIncrementField();
        // Unlike in createTable, an index flagged foreign on the counter still gets a stored index
        // of its own.
        const bool rowKey = counter && index.fields.size() == 1 && sameName(index.fields[0].name, counter->name) &&
                            (index.unique || index.primary) && !index.foreign;
        index.storedName = rowKey ? QString() : freeIndexName(t.name, index.name);
        // An index that refuses Nulls fails if any row already has Null in any of its fields.
        // Fields A and B give the test "A IS NULL OR B IS NULL".
        if (index.nullsRefused() && !rowKey) {
            QStringList tests;
            for (const IndexField &f : index.fields)
                tests << quoteName(f.name) + QStringLiteral(" IS NULL");
            if (m_connection.scalarInt(QStringLiteral("SELECT EXISTS (SELECT 1 FROM %1 WHERE %2)")
                                           .arg(quoteName(t.name), tests.join(QStringLiteral(" OR ")))))
                raise(Err::IndexNullValue);
        }
        for (const QString &sql : createIndexStatements(t.name, index))
            m_connection.exec(sql);
        t.indexes << index;
        storeIndexes(t);
        touch(t);
    }, t.name);
}

void Catalogue::dropIndex(const QString &tableName, const QString &indexName)
{
    TableSchema &t = userTable(tableName);
    const qsizetype at = t.indexIndex(indexName);
    if (at < 0)
        raise(Err::ItemNotFound);
    // An index made for a relation is removed only through dropRelation.
    if (t.indexes[at].foreign)
        raise(Err::InRelationship);
    apply([&] {
        describe(t);
        for (const QString &sql : dropIndexStatements(t.indexes[at]))
            m_connection.exec(sql);
        t.indexes.removeAt(at);
        storeIndexes(t);
        touch(t);
    }, t.name);
}

void Catalogue::renameIndex(const QString &tableName, const QString &indexName, const QString &newName)
{
    TableSchema &t = userTable(tableName);
    const qsizetype at = t.indexIndex(indexName);
    if (at < 0)
        raise(Err::ItemNotFound);
    validateName(newName);
    if (!sameName(indexName, newName) && t.indexIndex(newName) >= 0)
        raise(Err::IndexExists);
    apply([&] {
        describe(t);
        // Only the catalogue name changes; the SQLite index keeps its storedName.
        t.indexes[at].name = newName;
        storeIndexes(t);
        touch(t);
    });
}

// ---- saved queries --------------------------------------------------------------------------

void Catalogue::createQuery(QuerySchema query)
{
    validateName(query.name);
    // A query cannot take a table's or another query's name.
    if (nameInUse(query.name))
        raise(Err::ObjectExists, query.name);
    query.created = query.updated = now();
    query.type = queryTypeOf(query.sql);
    apply([&] {
        Statement s = m_connection.cached(QStringLiteral(
            "INSERT INTO PSysQueries (name, sql, type, created, updated, maxRecords) VALUES (?, ?, ?, ?, ?, ?)"));
        s.bindText(1, query.name);
        s.bindText(2, query.sql);
        s.bindInt(3, query.type);
        s.bindText(4, dateText(query.created));
        s.bindText(5, dateText(query.updated));
        s.bindInt(6, query.maxRecords);
        s.exec();
    });
    m_queries << query;
    // Queries are kept sorted by name with case ignored.
    std::sort(m_queries.begin(), m_queries.end(), [](const QuerySchema &a, const QuerySchema &b) {
        return a.name.compare(b.name, Qt::CaseInsensitive) < 0;
    });
}

void Catalogue::dropQuery(const QString &name)
{
    const QuerySchema *q = query(name);
    if (!q)
        raise(Err::ItemNotFound);
    const QString stored = q->name;
    apply([&] {
        Statement s = m_connection.cached(QStringLiteral("DELETE FROM PSysQueries WHERE name = ?"));
        s.bindText(1, stored);
        s.exec();
    });
    m_queries.removeIf([&](const QuerySchema &x) { return sameName(x.name, stored); });
}

void Catalogue::renameQuery(const QString &name, const QString &newName)
{
    const QuerySchema *q = query(name);
    if (!q)
        raise(Err::ItemNotFound);
    validateName(newName);
    if (!sameName(name, newName) && nameInUse(newName))
        raise(Err::ObjectExists, newName);
    QuerySchema updated = *q;
    updated.name = newName;
    updated.updated = now();
    apply([&] {
        Statement s = m_connection.cached(QStringLiteral("UPDATE PSysQueries SET name = ?, updated = ? WHERE name = ?"));
        s.bindText(1, newName);
        s.bindText(2, dateText(updated.updated));
        s.bindText(3, name);
        s.exec();
    });
    // The old entry is replaced in memory only after the rename committed.
    m_queries.removeIf([&](const QuerySchema &x) { return sameName(x.name, name); });
    m_queries << updated;
    std::sort(m_queries.begin(), m_queries.end(), [](const QuerySchema &a, const QuerySchema &b) {
        return a.name.compare(b.name, Qt::CaseInsensitive) < 0;
    });
}

void Catalogue::setQuerySql(const QString &name, const QString &sql)
{
    // The query is found by sameName, and both the SQL text and its type are replaced.
    auto it = std::find_if(m_queries.begin(), m_queries.end(), [&](const QuerySchema &q) { return sameName(q.name, name); });
    if (it == m_queries.end())
        raise(Err::ItemNotFound);
    const QDateTime when = now();
    const int type = queryTypeOf(sql);
    apply([&] {
        Statement s = m_connection.cached(
            QStringLiteral("UPDATE PSysQueries SET sql = ?, type = ?, updated = ? WHERE name = ?"));
        s.bindText(1, sql);
        s.bindInt(2, type);
        s.bindText(3, dateText(when));
        s.bindText(4, name);
        s.exec();
    });
    // Memory is updated only after commit, with the same time that was stored.
    it->sql = sql;
    it->type = type;
    it->updated = when;
}

void Catalogue::setQueryMaxRecords(const QString &name, qint32 maxRecords)
{
    auto it = std::find_if(m_queries.begin(), m_queries.end(), [&](const QuerySchema &q) { return sameName(q.name, name); });
    if (it == m_queries.end())
        raise(Err::ItemNotFound);
    apply([&] {
        Statement s = m_connection.cached(QStringLiteral("UPDATE PSysQueries SET maxRecords = ? WHERE name = ?"));
        s.bindInt(1, maxRecords);
        s.bindText(2, name);
        s.exec();
    });
    it->maxRecords = maxRecords;
}

// ---- relations ------------------------------------------------------------------------------

void Catalogue::createRelation(RelationSchema relation)
{
    validateName(relation.name);
    if (this->relation(relation.name))
        raise(Err::ObjectExists, relation.name);
    if (relation.fields.isEmpty())
        raise(Err::NoRelationFields);
    TableSchema &primary = mutableTable(relation.table);
    TableSchema &foreign = mutableTable(relation.foreignTable);
    if (primary.isSystem() || foreign.isSystem())
        raise(Err::InvalidOperation);
    // The relation gets an index on the foreign table's fields, named after the relation, and
    // dropRelation removes it by that name.
    IndexSchema foreignIndex;
    foreignIndex.name = relation.name;
    foreignIndex.foreign = true;
    for (RelationField &f : relation.fields) {
        const FieldSchema *a = primary.field(f.name);
        const FieldSchema *b = foreign.field(f.foreignName);
        // When both fields are missing, the primary side's name is reported.
        if (!a || !b)
            raise(Err::InvalidFieldInIndex, a ? f.foreignName : f.name);
        f.name = a->name;
        f.foreignName = b->name;
        foreignIndex.fields << IndexField{b->name, false};
    }
    // The tables' stored spellings are recorded in the relation.
    relation.table = primary.name;
    relation.foreignTable = foreign.name;
    if (foreign.indexIndex(foreignIndex.name) >= 0)
        raise(Err::IndexExists);
    apply([&] {
        describe(primary);
        describe(foreign);
        foreignIndex.storedName = freeIndexName(foreign.name, foreignIndex.name);
        for (const QString &sql : createIndexStatements(foreign.name, foreignIndex))
            m_connection.exec(sql);
        foreign.indexes << foreignIndex;
        storeIndexes(foreign);
        // Checked after the index is made and before the triggers. Rows that already break the
        // relation abort the whole change, index included.
        if (!(relation.attributes & RelationAttr::DontEnforce) && m_connection.scalarInt(orphanedRowsQuery(relation)))
            raise(Err::RelatedRecordRequired, relation.table); // rows already break the relation
        for (const QString &sql : relationTriggerStatements(relation))
            m_connection.exec(sql);
        Statement s = m_connection.cached(QStringLiteral(
            "INSERT INTO PSysRelations (name, tbl, foreignTbl, attributes, fields) VALUES (?, ?, ?, ?, ?)"));
        s.bindText(1, relation.name);
        s.bindText(2, relation.table);
        s.bindText(3, relation.foreignTable);
        s.bindInt(4, relation.attributes);
        s.bindText(5, relationFieldsText(relation.fields));
        s.exec();
    });
    m_relations << relation;
    std::sort(m_relations.begin(), m_relations.end(), [](const RelationSchema &a, const RelationSchema &b) {
        return a.name.compare(b.name, Qt::CaseInsensitive) < 0;
    });
}

void Catalogue::dropRelation(const QString &name)
{
    const RelationSchema *r = relation(name);
    if (!r)
        raise(Err::ItemNotFound);
    const RelationSchema removed = *r;
    apply([&] {
        for (const QString &sql : dropRelationTriggerStatements(removed))
            m_connection.exec(sql);
        // The foreign table may no longer be there, and only an index marked foreign under the
        // relation's name is removed.
        if (TableSchema *foreign = const_cast<TableSchema *>(table(removed.foreignTable))) {
            const qsizetype at = foreign->indexIndex(removed.name);
            if (at >= 0 && foreign->indexes[at].foreign) {
                for (const QString &sql : dropIndexStatements(foreign->indexes[at]))
                    m_connection.exec(sql);
                foreign->indexes.removeAt(at);
                storeIndexes(*foreign);
            }
        }
        Statement s = m_connection.cached(QStringLiteral("DELETE FROM PSysRelations WHERE name = ?"));
        s.bindText(1, removed.name);
        s.exec();
    });
    m_relations.removeIf([&](const RelationSchema &x) { return sameName(x.name, removed.name); });
}

// ---- file properties ------------------------------------------------------------------------

void Catalogue::setProperties(const DatabaseProperties &properties)
{
    apply([&] {
        // Every property is written each time, with the password rounds stored as decimal text.
        const QList<QPair<QString, QString>> rows = {
            {QStringLiteral("version"), properties.version},
            {QStringLiteral("locale"), properties.locale},
            {QStringLiteral("created"), dateText(properties.created)},
            {QStringLiteral("passwordSalt"), properties.passwordSalt},
            {QStringLiteral("passwordHash"), properties.passwordHash},
            {QStringLiteral("passwordRounds"), QString::number(properties.passwordRounds)},
        };
        for (const auto &row : rows) {
            Statement s = m_connection.cached(QStringLiteral("INSERT OR REPLACE INTO PSysDatabase (key, value) VALUES (?, ?)"));
            s.bindText(1, row.first);
            s.bindText(2, row.second);
            s.exec();
        }
    });
    // The properties are kept in memory only after the write committed.
    m_properties = properties;
}

} // namespace db
