#include "recordset.h"

#include "attachedfiles.h"
#include "ddl.h"
#include "editplan.h"
#include "engineerror.h"
#include "rowversion.h"
#include "sqlentry.h"
#include "valuecodec.h"

#include <QHash>
#include <sqlite3.h>

#include <deque>
#include <limits>
#include <optional>
#include <vector>

namespace db {

namespace {

// How rows are reached: by the keys read at open, by row number in a copy made at open, or by stepping.
enum class Access { Keyed, Numbered, Forward };

constexpr qint64 NoKey = std::numeric_limits<qint64>::min();

int tempCounter = 0;

// What a record source names: a table, a saved query's text or an SQL text of its own.
struct ResolvedSource {
    const TableSchema *table = nullptr;
    QString sql;
    qint32 maxRecords = 0;
};

ResolvedSource resolveSource(const Catalogue &catalogue, const QString &source)
{
    const QString trimmed = source.trimmed();
    const QString bare = trimmed.startsWith('[') && trimmed.endsWith(']') ? trimmed.mid(1, trimmed.size() - 2)
                                                                          : trimmed;
    ResolvedSource resolved{catalogue.table(bare), source, 0};
    if (!resolved.table) {
        if (const QuerySchema *q = catalogue.query(bare)) {
            resolved.sql = q->sql;
            resolved.maxRecords = q->maxRecords;
        } else if (!looksLikeQuery(source)) {
            raise(Err::TableNotFound, bare);
        }
    }
    return resolved;
}

} // namespace

struct Recordset::Data {
    FileRef file;
    RecordsetType type = RecordsetType::Dynaset;
    Access access = Access::Keyed;
    bool updatable = false;
    QString name;
    EditPlan edits;
    QList<int> columnKey; // the key whose table a column writes to, -1 for a column that is read only
    QList<ColumnInfo> columns;
    QHash<QString, int> exactNames;
    QHash<QString, int> foldedNames;

    std::deque<qint64> keys; // Keyed: keyWidth row keys a record, one for each table of a join
    int keyWidth = 1;
    QString newRowKeysSql; // a join: the keys of the record an added row makes, by that row's key
    qint64 numbered = 0;      // Numbered: rows 1..numbered of the copy
    QString keysSql;
    QString rowSql;
    QString copySql; // Numbered: the query the copy is made from
    QString tempTable;
    QList<sql::Attachment> attachments; // other files the copy reads
    QString streamSql;
    std::optional<Statement> stream; // Forward
    bool streamDone = false;
    bool rowInStream = false; // Forward: the current row is read from the statement cell by cell
    qint64 streamSeen = 0;

    qint64 pos = -1;
    bool currentDeleted = false;
    qint64 loadedKey = NoKey;
    qint64 loadedPos = -1;
    QList<QVariant> row;

    EditMode edit = EditMode::None;
    QList<QVariant> buffer;
    QList<bool> dirty;
    qint64 lastModified = 0;
    QHash<QByteArray, QString> insertSql;
    QList<QByteArray> bound; // text bound to the statement being stepped, one per column
    QList<QPair<int, QString>> defaults; // editable column -> its default as an SQLite expression
    QList<RowVersion> versions;          // Edit: each table's row as it was when the edit began

    // The columns that write to each editable table; the table of each set key.
    void mapColumns()
    {
        columnKey = QList<int>(columns.size(), -1);
        for (int i = 0; i < columns.size(); ++i) {
            for (int k = 0; k < edits.tables.size() && !columns[i].sourceField.isEmpty(); ++k) {
                if (edits.editable[k] && sameName(edits.tables[k], columns[i].sourceTable))
                    columnKey[i] = k;
            }
            if (columnKey[i] < 0) {
                columns[i].sourceField.clear();
                columns[i].attributes &= ~FieldAttr::Updatable;
            }
        }
    }

    void findDefaults()
    {
        const TableSchema *table =
            edits.rowTarget >= 0 ? file.catalogue().table(edits.tables[edits.rowTarget]) : nullptr;
        for (int i = 0; table && i < columns.size(); ++i) {
            const FieldSchema *f = columnKey[i] != edits.rowTarget ? nullptr : table->field(columns[i].sourceField);
            const QString expression = f ? defaultExpression(f->defaultValue, f->type) : QString();
            if (!expression.isEmpty())
                defaults << qMakePair(i, expression);
        }
    }

    qint64 count() const
    {
        switch (access) {
        case Access::Keyed:
            return qint64(keys.size()) / keyWidth;
        case Access::Numbered:
            return numbered;
        case Access::Forward:
            return streamSeen;
        }
        return 0;
    }
    bool hasCurrent() const
    {
        if (access == Access::Forward)
            return pos >= 0 && !streamDone;
        return pos >= 0 && pos < count() && !currentDeleted;
    }
    // Binds the changed values of the key's table (all of them for -1) in column order; returns the next
    // parameter number.
    int bindChanged(Statement &s, int key = -1)
    {
        bound.resize(columns.size());
        int bindAt = 1;
        for (int i = 0; i < columns.size(); ++i) {
            if (dirty[i] && (key < 0 || columnKey[i] == key))
                bindStored(s.handle(), bindAt++, buffer[i], columns[i].type, bound[i]);
        }
        return bindAt;
    }

    void requireCurrent() const
    {
        if (currentDeleted)
            raise(Err::RecordDeleted);
        if (!hasCurrent())
            raise(Err::NoCurrentRecord);
    }
    qint64 keyAt(qint64 p) const { return access == Access::Keyed ? keys[size_t(p * keyWidth)] : p + 1; }
    qint64 keyOf(qint64 p, int k) const { return keys[size_t(p * keyWidth + k)]; }
    // The table whose rows Delete and AddNew reach; a join with no many side has none.
    void requireRowTarget() const
    {
        if (edits.rowTarget < 0)
            raise(Err::RecordsetNotUpdatable);
    }
    const QString &targetTable() const
    {
        requireRowTarget();
        return edits.tables[edits.rowTarget];
    }

    void indexColumns()
    {
        exactNames.clear();
        foldedNames.clear();
        for (int i = int(columns.size()) - 1; i >= 0; --i) { // the first of equal names wins
            exactNames.insert(columns[i].name, i);
            foldedNames.insert(columns[i].name.toCaseFolded(), i);
        }
    }

    QVariant readCell(sqlite3_stmt *stmt, int i) const
    {
        return columns[i].typed ? readStored(stmt, i, columns[i].type) : readNatural(stmt, i);
    }

    void readRow(sqlite3_stmt *stmt)
    {
        row.resize(columns.size());
        for (int i = 0; i < columns.size(); ++i)
            row[i] = readCell(stmt, i);
    }

    void load()
    {
        if (access == Access::Forward)
            return;
        const qint64 key = keyAt(pos);
        if (key == loadedKey && (keyWidth == 1 || pos == loadedPos))
            return;
        Statement s = file.connection().cached(rowSql);
        for (int k = 0; k < keyWidth; ++k)
            s.bindInt(k + 1, keys.empty() ? key : keys[size_t(pos * keyWidth + k)]);
        if (!s.step()) {
            loadedKey = NoKey;
            raise(Err::RecordDeleted); // removed behind this record set's back
        }
        readRow(s.handle());
        loadedKey = key;
        loadedPos = pos;
    }

    void fetchKeys()
    {
        keys.clear();
        Statement s = file.connection().prepare(keysSql);
        sqlite3_stmt *h = s.handle();
        while (s.step()) {
            for (int k = 0; k < keyWidth; ++k)
                keys.push_back(sqlite3_column_int64(h, k));
        }
    }

    // A streamed row's cells are converted only when asked for, straight from the statement: a reader
    // going through a million rows pays for no row copy it does not use.
    void stepStream()
    {
        rowInStream = stream->step();
        if (rowInStream)
            ++streamSeen;
        else
            streamDone = true;
    }
};

Recordset::Recordset() = default;
Recordset::Recordset(Recordset &&) noexcept = default;
Recordset &Recordset::operator=(Recordset &&other) noexcept
{
    if (this != &other) {
        close();
        d = std::move(other.d);
    }
    return *this;
}

Recordset::~Recordset()
{
    close();
}

Recordset::Data &Recordset::data() const
{
    if (!d)
        raise(Err::ObjectInvalid);
    return *d;
}

namespace {

ColumnInfo columnFromField(const TableSchema &table, const FieldSchema &f, bool editable)
{
    ColumnInfo c;
    c.name = f.name;
    c.type = f.type;
    c.typed = true;
    c.size = f.size;
    c.attributes = f.attributes | (isFixedSize(f.type) ? FieldAttr::Fixed : FieldAttr::Variable) |
                   (editable ? FieldAttr::Updatable : 0);
    c.sourceTable = table.name;
    c.sourceField = editable ? f.name : QString();
    c.autoIncrement = f.autoIncrement();
    return c;
}

// Names, types and editable base columns of a prepared statement's result.
QList<ColumnInfo> describeColumns(const Catalogue &catalogue, sqlite3_stmt *stmt, bool editable)
{
    QList<ColumnInfo> columns;
    const int n = sqlite3_column_count(stmt);
    for (int i = 0; i < n; ++i) {
        ColumnInfo c;
        c.name = QString::fromUtf8(sqlite3_column_name(stmt, i));
        const char *table = sqlite3_column_table_name(stmt, i);
        const char *origin = sqlite3_column_origin_name(stmt, i);
        const TableSchema *t = table ? catalogue.table(QString::fromUtf8(table)) : nullptr;
        const FieldSchema *f = t && origin ? t->field(QString::fromUtf8(origin)) : nullptr;
        if (f) {
            ColumnInfo base = columnFromField(*t, *f, editable);
            base.name = c.name;
            c = base;
        } else if (const char *declared = sqlite3_column_decltype(stmt, i)) {
            const DerivedType derived = deriveFieldType(QString::fromUtf8(declared));
            c.type = derived.type;
            c.size = derived.size;
            c.typed = true;
        }
        columns << c;
    }
    return columns;
}

} // namespace

Recordset Recordset::open(const FileRef &file, const QString &source, RecordsetType type, int options,
                          qint32 maxRecords)
{
    if (!file)
        raise(Err::ObjectInvalid);
    Catalogue &catalogue = file.catalogue();
    Recordset rs;
    rs.d = std::make_unique<Data>();
    Data &d = *rs.d;
    d.file = file;
    d.type = type;
    d.name = source;
    const bool readOnly = (options & RecordsetOption::ReadOnly) || file.readOnly || !file.file->writable() ||
                          type == RecordsetType::Snapshot || type == RecordsetType::ForwardOnly;

    const ResolvedSource resolved = resolveSource(catalogue, source);
    const TableSchema *table = resolved.table;
    QString sql = resolved.sql;
    if (!maxRecords)
        maxRecords = resolved.maxRecords;

    // A snapshot copies its rows at open: it must not follow later changes as a keyed set would.
    const bool keyable = (type == RecordsetType::Dynaset || type == RecordsetType::Table) && !maxRecords;
    if (type == RecordsetType::Table && !table)
        raise(Err::InvalidOperation); // a table-type set opens a base table only
    if (table && table->hasRowId && keyable) {
        d.access = Access::Keyed;
        d.updatable = !readOnly && !table->isSystem();
        d.edits = {{table->name}, {d.updatable}, d.updatable ? 0 : -1};
        QStringList names;
        for (const FieldSchema &f : table->fields) {
            d.columns << columnFromField(*table, f, d.updatable);
            names << quoteName(f.name);
        }
        d.rowSql = QStringLiteral("SELECT %1 FROM %2 WHERE _rowid_ = ?").arg(names.join(", "), quoteName(table->name));
        d.keysSql = QStringLiteral("SELECT _rowid_ FROM %1 ORDER BY _rowid_").arg(quoteName(table->name));
        d.fetchKeys();
    } else {
        if (table)
            sql = QStringLiteral("SELECT * FROM [%1]").arg(table->name);
        const SqlPlan plan = planSql(sql, catalogue);
        if (plan.kind != SqlKind::Select || plan.into)
            raise(Err::InvalidOperation);
        // Rows from other files are copied while the files are attached.
        d.attachments = plan.attachments;
        AttachedFiles attached(file.connection(), d.attachments);
        QString text = plan.sqlite;
        if (maxRecords > 0)
            text = QStringLiteral("SELECT * FROM (%1) LIMIT %2").arg(text).arg(maxRecords);
        if (type == RecordsetType::ForwardOnly && d.attachments.isEmpty()) {
            d.access = Access::Forward;
            d.streamSql = text;
            d.stream.emplace(prepareUserSql(file.connection(), text));
            d.columns = describeColumns(catalogue, d.stream->handle(), false);
        } else if (plan.keyed && keyable && d.attachments.isEmpty()) {
            // Keyed by the row of each table (through saved queries to their base tables); the tables whose
            // rows a record stands for exactly can be changed through it.
            d.access = Access::Keyed;
            d.keyWidth = int(plan.keyedSources.size());
            d.edits = planEdits(catalogue, plan.keyedSources, plan.keyedLinks);
            for (int k = 0; k < d.keyWidth; ++k) {
                if (readOnly || catalogue.requireTable(d.edits.tables[k]).isSystem())
                    d.edits.editable[k] = false;
            }
            if (d.edits.rowTarget >= 0 && !d.edits.editable[d.edits.rowTarget])
                d.edits.rowTarget = -1;
            d.updatable = d.edits.editable.contains(true);
            QStringList keys, match;
            for (int k = 0; k < d.keyWidth; ++k) {
                keys << plan.keyedSources[k].key;
                match << QStringLiteral("%1 = ?%2").arg(plan.keyedSources[k].key).arg(k + 1);
            }
            d.rowSql = QStringLiteral("SELECT %1 FROM %2 WHERE %3")
                           .arg(plan.keyedColumns, plan.keyedRowFrom, match.join(QStringLiteral(" AND ")));
            d.keysSql = QStringLiteral("SELECT %1 FROM %2 %3").arg(plan.keyList, plan.keyedFrom, plan.keyedTail);
            if (d.keyWidth > 1 && d.edits.rowTarget >= 0)
                d.newRowKeysSql = QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                                      .arg(keys.join(QStringLiteral(", ")), plan.keyedRowFrom, keys[d.edits.rowTarget]);
            Statement probe = prepareUserSql(file.connection(), d.rowSql);
            d.columns = describeColumns(catalogue, probe.handle(), d.updatable);
            d.fetchKeys();
        } else {
            // Joins, grouping and the like are copied aside once, in query order, and read by row number.
            d.access = Access::Numbered;
            Statement probe = prepareUserSql(file.connection(), text);
            d.columns = describeColumns(catalogue, probe.handle(), false);
            d.tempTable = QStringLiteral("rs_copy_%1").arg(++tempCounter);
            d.copySql = text;
            file.connection().exec(QStringLiteral("CREATE TEMP TABLE %1 AS %2").arg(quoteName(d.tempTable), text));
            d.numbered = file.connection().scalarInt(
                QStringLiteral("SELECT coalesce(max(_rowid_), 0) FROM temp.%1").arg(quoteName(d.tempTable)));
            d.rowSql = QStringLiteral("SELECT * FROM temp.%1 WHERE _rowid_ = ?").arg(quoteName(d.tempTable));
        }
    }
    d.indexColumns();
    d.mapColumns();
    if (d.updatable)
        d.findDefaults();
    if (d.access == Access::Forward) {
        d.pos = 0;
        d.stepStream();
    } else {
        d.pos = d.count() > 0 ? 0 : -1;
    }
    return rs;
}

QStringList Recordset::fieldNames(const FileRef &file, const QString &source)
{
    if (!file)
        raise(Err::ObjectInvalid);
    Catalogue &catalogue = file.catalogue();
    const ResolvedSource resolved = resolveSource(catalogue, source);
    QStringList names;
    if (resolved.table) {
        for (const FieldSchema &f : resolved.table->fields)
            names << f.name;
        return names;
    }
    const SqlPlan plan = planSql(resolved.sql, catalogue);
    if (plan.kind != SqlKind::Select || plan.into)
        raise(Err::InvalidOperation);
    // Prepared, never stepped: a sorted query over a million rows costs nothing here.
    AttachedFiles attached(file.connection(), plan.attachments);
    Statement probe = prepareUserSql(file.connection(), plan.sqlite);
    for (const ColumnInfo &column : describeColumns(catalogue, probe.handle(), false))
        names << column.name;
    return names;
}

namespace {

// The statement of a source that is no table, in SQLite's dialect, with the files it reads attached.
SqlPlan selectPlan(const Catalogue &catalogue, const QString &sql)
{
    SqlPlan plan = planSql(sql, catalogue);
    if (plan.kind != SqlKind::Select || plan.into)
        raise(Err::InvalidOperation);
    return plan;
}

// Notes the tables of the main file a statement reads while SQLite prepares it.
class ReadTables
{
public:
    explicit ReadTables(sqlite3 *db) : m_db(db) { sqlite3_set_authorizer(m_db, &ReadTables::note, this); }
    ~ReadTables() { sqlite3_set_authorizer(m_db, nullptr, nullptr); }
    ReadTables(const ReadTables &) = delete;
    ReadTables &operator=(const ReadTables &) = delete;

    const QStringList &tables() const { return m_tables; }

private:
    static int note(void *self, int action, const char *table, const char *, const char *database, const char *)
    {
        if (action == SQLITE_READ && table && database && qstrcmp(database, "main") == 0) {
            QStringList &tables = static_cast<ReadTables *>(self)->m_tables;
            const QString name = QString::fromUtf8(table);
            if (!name.startsWith(QLatin1String("sqlite_")) && !tables.contains(name, Qt::CaseInsensitive))
                tables << name;
        }
        return SQLITE_OK;
    }

    sqlite3 *m_db;
    QStringList m_tables;
};

} // namespace

QStringList Recordset::tablesRead(const FileRef &file, const QString &source)
{
    if (!file)
        raise(Err::ObjectInvalid);
    Catalogue &catalogue = file.catalogue();
    const ResolvedSource resolved = resolveSource(catalogue, source);
    if (resolved.table)
        return {resolved.table->name};
    const SqlPlan plan = selectPlan(catalogue, resolved.sql);
    AttachedFiles attached(file.connection(), plan.attachments);
    ReadTables read(file.connection().handle());
    Statement probe = prepareUserSql(file.connection(), plan.sqlite);
    QStringList tables;
    for (const QString &name : read.tables()) {
        if (const TableSchema *table = catalogue.table(name))
            tables << table->name;
    }
    return tables;
}

qint64 Recordset::countRows(const FileRef &file, const QString &source)
{
    if (!file)
        raise(Err::ObjectInvalid);
    Catalogue &catalogue = file.catalogue();
    const ResolvedSource resolved = resolveSource(catalogue, source);
    if (resolved.table)
        return file.connection().scalarInt(QStringLiteral("SELECT count(*) FROM %1").arg(quoteName(resolved.table->name)));
    const SqlPlan plan = selectPlan(catalogue, resolved.sql);
    QString text = plan.sqlite;
    if (resolved.maxRecords > 0)
        text = QStringLiteral("SELECT * FROM (%1) LIMIT %2").arg(text).arg(resolved.maxRecords);
    AttachedFiles attached(file.connection(), plan.attachments);
    Statement count = prepareUserSql(file.connection(), QStringLiteral("SELECT count(*) FROM (%1)").arg(text));
    return count.step() ? count.columnInt(0) : 0;
}

bool Recordset::isOpen() const
{
    return d != nullptr;
}

RecordsetType Recordset::type() const
{
    return data().type;
}

bool Recordset::updatable() const
{
    return data().updatable;
}

QString Recordset::name() const
{
    return data().name;
}

bool Recordset::eof() const
{
    const Data &d = data();
    if (d.access == Access::Forward)
        return d.streamDone;
    return d.count() == 0 || d.pos >= d.count();
}

bool Recordset::bof() const
{
    const Data &d = data();
    if (d.access == Access::Forward)
        return d.streamSeen == 0;
    return d.count() == 0 || d.pos < 0;
}

void Recordset::moveFirst()
{
    Data &d = data();
    d.edit = EditMode::None;
    if (d.access == Access::Forward) {
        if (d.streamSeen > 1 || d.streamDone)
            raise(Err::NotSupported);
        return;
    }
    if (d.count() == 0)
        raise(Err::NoCurrentRecord);
    d.pos = 0;
    d.currentDeleted = false;
}

void Recordset::moveLast()
{
    Data &d = data();
    d.edit = EditMode::None;
    if (d.access == Access::Forward) {
        if (d.streamDone)
            raise(Err::NoCurrentRecord);
        // Step to the end, keeping the last row as the current one.
        d.readRow(d.stream->handle());
        QList<QVariant> last = d.row;
        for (;;) {
            d.stepStream();
            if (d.streamDone)
                break;
            d.readRow(d.stream->handle());
            last.swap(d.row);
        }
        d.row = std::move(last);
        d.rowInStream = false;
        d.streamDone = false;
        d.stream.reset();
        return;
    }
    if (d.count() == 0)
        raise(Err::NoCurrentRecord);
    d.pos = d.count() - 1;
    d.currentDeleted = false;
}

void Recordset::moveNext()
{
    Data &d = data();
    d.edit = EditMode::None;
    if (d.access == Access::Forward) {
        if (d.streamDone)
            raise(Err::NoCurrentRecord);
        if (!d.stream) { // after moveLast
            d.streamDone = true;
            return;
        }
        d.stepStream();
        return;
    }
    if (d.currentDeleted) { // the next record has moved into the deleted one's place
        d.currentDeleted = false;
        return;
    }
    if (d.count() == 0 || d.pos >= d.count())
        raise(Err::NoCurrentRecord);
    ++d.pos;
}

void Recordset::movePrevious()
{
    Data &d = data();
    d.edit = EditMode::None;
    if (d.access == Access::Forward)
        raise(Err::NotSupported);
    if (d.count() == 0 || d.pos < 0)
        raise(Err::NoCurrentRecord);
    d.currentDeleted = false;
    --d.pos;
}

void Recordset::move(qint64 rows)
{
    if (rows == 0)
        return;
    Data &d = data();
    if (d.access == Access::Forward) {
        if (rows < 0)
            raise(Err::NotSupported);
        while (rows-- > 0)
            moveNext();
        return;
    }
    // Moving on from beyond an end is refused, as MoveNext there is; moving back from EOF is not.
    if (d.count() == 0 || (rows > 0 && d.pos >= d.count()) || (rows < 0 && d.pos < 0))
        raise(Err::NoCurrentRecord);
    d.edit = EditMode::None;
    d.currentDeleted = false;
    d.pos = std::clamp<qint64>(d.pos + rows, -1, d.count());
}

qint64 Recordset::recordCount() const
{
    return data().count();
}

qint64 Recordset::absolutePosition() const
{
    const Data &d = data();
    if (!d.hasCurrent())
        return -1;
    return d.access == Access::Forward ? d.streamSeen - 1 : d.pos;
}

void Recordset::setAbsolutePosition(qint64 position)
{
    Data &d = data();
    if (d.access == Access::Forward)
        raise(Err::NotSupported);
    if (position < 0 || position >= d.count())
        raise(Err::InvalidArgument);
    d.edit = EditMode::None;
    d.currentDeleted = false;
    d.pos = position;
}

qint64 Recordset::bookmark() const
{
    const Data &d = data();
    if (!d.hasCurrent() || d.access == Access::Forward)
        raise(Err::NoCurrentRecord);
    // A row of a join has no single key; its place in the key set marks it while the set lives.
    return d.keyWidth > 1 ? d.pos + 1 : d.keyAt(d.pos);
}

void Recordset::setBookmark(qint64 key)
{
    Data &d = data();
    if (d.access == Access::Keyed && d.keyWidth > 1) {
        if (key < 1 || key > d.count())
            raise(Err::InvalidArgument);
        d.pos = key - 1;
    } else if (d.access == Access::Keyed) {
        const auto it = std::find(d.keys.begin(), d.keys.end(), key);
        if (it == d.keys.end())
            raise(Err::InvalidArgument);
        d.pos = it - d.keys.begin();
    } else if (d.access == Access::Numbered && key >= 1 && key <= d.numbered) {
        d.pos = key - 1;
    } else {
        raise(Err::InvalidArgument);
    }
    d.edit = EditMode::None;
    d.currentDeleted = false;
}

qint64 Recordset::lastModified() const
{
    return data().lastModified;
}

int Recordset::fieldCount() const
{
    return int(data().columns.size());
}

const ColumnInfo &Recordset::column(int index) const
{
    const Data &d = data();
    if (index < 0 || index >= d.columns.size())
        raise(Err::ItemNotFound);
    return d.columns[index];
}

int Recordset::fieldIndex(const QString &name) const
{
    const Data &d = data();
    const auto exact = d.exactNames.constFind(name);
    if (exact != d.exactNames.constEnd())
        return exact.value();
    return d.foldedNames.value(name.toCaseFolded(), -1);
}

QVariant Recordset::value(int index) const
{
    Data &d = data();
    if (index < 0 || index >= d.columns.size())
        raise(Err::ItemNotFound);
    if (d.edit != EditMode::None)
        return d.buffer[index];
    d.requireCurrent();
    if (d.rowInStream)
        return d.readCell(d.stream->handle(), index);
    d.load();
    return d.row[index];
}

QVariant Recordset::value(const QString &name) const
{
    const int index = fieldIndex(name);
    if (index < 0)
        raise(Err::ItemNotFound);
    return value(index);
}

void Recordset::setValue(int index, const QVariant &value)
{
    Data &d = data();
    if (index < 0 || index >= d.columns.size())
        raise(Err::ItemNotFound);
    if (d.edit == EditMode::None)
        raise(Err::UpdateWithoutEdit);
    const ColumnInfo &c = d.columns[index];
    // A new row of a join is a row of its many-side table only.
    const bool otherTable = d.edit == EditMode::AddNew && d.columnKey[index] != d.edits.rowTarget;
    if (c.sourceField.isEmpty() || c.autoIncrement || otherTable)
        raise(Err::FieldNotUpdatable);
    QVariant converted = c.typed ? convertForField(value, c.type) : value;
    // A text longer than its column is refused as it is assigned, so guarded assignments leave out only
    // that column instead of losing the whole row on Update. Sizes count characters, as length() does.
    if (c.typed && c.type == FieldType::Text && c.size > 0 && converted.typeId() == QMetaType::QString) {
        const QString text = converted.toString();
        if (text.size() > c.size && text.toUcs4().size() > c.size)
            raise(Err::FieldTooSmall);
    }
    d.buffer[index] = std::move(converted);
    d.dirty[index] = true;
}

void Recordset::setValue(const QString &name, const QVariant &value)
{
    const int index = fieldIndex(name);
    if (index < 0)
        raise(Err::ItemNotFound);
    setValue(index, value);
}

EditMode Recordset::editMode() const
{
    return data().edit;
}

namespace {

void requireUpdatable(const Recordset &rs, const FileRef &file)
{
    file.requireWritable();
    if (!rs.updatable())
        raise(Err::RecordsetNotUpdatable);
}

} // namespace

void Recordset::addNew()
{
    Data &d = data();
    requireUpdatable(*this, d.file);
    d.requireRowTarget();
    d.buffer = QList<QVariant>(d.columns.size());
    d.dirty = QList<bool>(d.columns.size(), false);
    // Show the defaults the engine will store, as the classic engine fills them in on AddNew.
    for (const auto &[column, expression] : d.defaults) {
        Statement s = d.file.connection().cached(QStringLiteral("SELECT ") + expression);
        if (s.step())
            d.buffer[column] = readStored(s.handle(), 0, d.columns[column].type);
    }
    d.edit = EditMode::AddNew;
}

void Recordset::edit()
{
    Data &d = data();
    requireUpdatable(*this, d.file);
    d.requireCurrent();
    d.loadedKey = NoKey; // the values the edit starts from are the file's own now
    d.load();
    d.versions.clear();
    for (int k = 0; k < d.keyWidth; ++k)
        d.versions << (d.edits.editable[k]
                           ? RowVersion::read(d.file.connection(), d.edits.tables[k], d.keyOf(d.pos, k))
                           : RowVersion());
    d.buffer = d.row;
    d.dirty = QList<bool>(d.columns.size(), false);
    d.edit = EditMode::Edit;
}

void Recordset::update()
{
    Data &d = data();
    if (d.edit == EditMode::None)
        raise(Err::UpdateWithoutEdit);
    Connection &connection = d.file.connection();
    QByteArray mask(d.columns.size(), '0');
    for (int i = 0; i < d.columns.size(); ++i) {
        if (d.dirty[i])
            mask[i] = '1';
    }
    if (d.edit == EditMode::AddNew) {
        auto sqlIt = d.insertSql.find(mask);
        if (sqlIt == d.insertSql.end()) {
            QStringList names, marks;
            for (int i = 0; i < d.columns.size(); ++i) {
                if (d.dirty[i]) {
                    names << quoteName(d.columns[i].sourceField);
                    marks << QStringLiteral("?");
                }
            }
            const QString table = quoteName(d.targetTable());
            const QString sql = names.isEmpty() ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(table)
                                                : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                                      .arg(table, names.join(", "), marks.join(", "));
            sqlIt = d.insertSql.insert(mask, sql);
        }
        Statement s = connection.cached(sqlIt.value());
        d.bindChanged(s);
        s.exec();
        const qint64 key = connection.lastInsertRowId();
        d.lastModified = key;
        if (d.keyWidth == 1) {
            d.keys.push_back(key);
        } else {
            // The new row joins the set with the rows it is joined to; one with none is in its table only.
            Statement keys = connection.cached(d.newRowKeysSql);
            keys.bindInt(1, key);
            d.lastModified = 0;
            if (keys.step()) {
                for (int k = 0; k < d.keyWidth; ++k)
                    d.keys.push_back(keys.columnInt(k));
                d.lastModified = d.count();
            }
        }
    } else {
        if (!mask.contains('1')) {
            d.edit = EditMode::None;
            return;
        }
        // Written only where no one else changed or deleted the rows since Edit; on a conflict nothing is
        // written and the edit stays open with its values.
        Transaction transaction(connection);
        for (int k = 0; k < d.keyWidth; ++k) {
            QStringList sets;
            for (int i = 0; i < d.columns.size(); ++i) {
                if (d.dirty[i] && d.columnKey[i] == k)
                    sets << quoteName(d.columns[i].sourceField) + QStringLiteral(" = ?");
            }
            if (sets.isEmpty())
                continue;
            const QString &table = d.edits.tables[k];
            const qint64 key = d.keyOf(d.pos, k);
            if (RowVersion::read(connection, table, key) != d.versions[k]) {
                d.loadedKey = NoKey; // show their values once the edit is cancelled
                raise(Err::WriteConflict);
            }
            Statement s = connection.cached(
                QStringLiteral("UPDATE %1 SET %2 WHERE _rowid_ = ?").arg(quoteName(table), sets.join(", ")));
            s.bindInt(d.bindChanged(s, k), key);
            s.exec();
        }
        transaction.commit();
        d.loadedKey = NoKey;
        d.lastModified = d.keyWidth > 1 ? d.pos + 1 : d.keyAt(d.pos);
    }
    d.edit = EditMode::None;
}

void Recordset::cancelUpdate()
{
    Data &d = data();
    if (d.edit == EditMode::None)
        raise(Err::UpdateWithoutEdit);
    d.edit = EditMode::None;
}

void Recordset::deleteCurrent()
{
    Data &d = data();
    requireUpdatable(*this, d.file);
    d.requireCurrent();
    d.edit = EditMode::None;
    // Through a join, the many-side row goes and the row it was joined to stays.
    const QString &table = d.targetTable();
    Statement s = d.file.connection().cached(QStringLiteral("DELETE FROM %1 WHERE _rowid_ = ?").arg(quoteName(table)));
    s.bindInt(1, d.keyOf(d.pos, d.edits.rowTarget));
    s.exec();
    if (d.file.connection().changes() == 0)
        raise(Err::RecordDeleted); // someone else deleted it first
    const auto first = d.keys.begin() + d.pos * d.keyWidth;
    d.keys.erase(first, first + d.keyWidth);
    d.loadedKey = NoKey;
    d.currentDeleted = true;
}

void Recordset::requery()
{
    Data &d = data();
    d.edit = EditMode::None;
    d.currentDeleted = false;
    d.loadedKey = NoKey;
    switch (d.access) {
    case Access::Keyed:
        d.fetchKeys();
        break;
    case Access::Numbered: {
        Connection &c = d.file.connection();
        AttachedFiles attached(c, d.attachments);
        c.exec(QStringLiteral("DELETE FROM temp.%1").arg(quoteName(d.tempTable)));
        c.exec(QStringLiteral("INSERT INTO temp.%1 SELECT * FROM (%2)").arg(quoteName(d.tempTable), d.copySql));
        d.numbered = c.scalarInt(QStringLiteral("SELECT coalesce(max(_rowid_), 0) FROM temp.%1").arg(quoteName(d.tempTable)));
        break;
    }
    case Access::Forward:
        d.stream.emplace(d.file.connection().prepare(d.streamSql));
        d.streamDone = false;
        d.streamSeen = 0;
        d.pos = 0;
        d.stepStream();
        return;
    }
    d.pos = d.count() > 0 ? 0 : -1;
}

void Recordset::close()
{
    if (!d)
        return;
    d->stream.reset();
    if (!d->tempTable.isEmpty()) {
        try {
            d->file.connection().exec(QStringLiteral("DROP TABLE IF EXISTS temp.%1").arg(quoteName(d->tempTable)));
        } catch (const EngineError &) {
        }
    }
    d.reset();
}

} // namespace db
