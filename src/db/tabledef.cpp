/*
 * Gives field, index and table definitions two states: detached, where each object keeps its own
 * schema in shared data and setters edit it freely, and bound to a file, where getters look the
 * object up in the file's catalogue by name on every call and setters call requireWritable and
 * then change the catalogue. Copies of a handle share one data block, so binding one copy binds
 * them all; each collection's append relies on this when it binds a temporary copy of the caller's
 * object. Fields and Indexes choose their path by whether the owning TableDef is detached.
 * TableDefs::append turns a detached table into a catalogue table, binds its fields and indexes
 * and empties its local lists.
 */
#include "tabledef.h"

#include "engineerror.h"

namespace db {

// ---- Field ----------------------------------------------------------------------------------

struct Field::Data {
    FieldSchema spec; // the whole definition while detached; only the name once bound
    // Tests false while detached; every method checks it to choose between the local spec and the
    // catalogue.
    FileRef file;
    // Name of the owning table, used with spec.name to find the field in the catalogue; only bind
    // sets it.
    QString table;
};

Field::Field() = default;

Field::Field(const QString &name, FieldType type, int size) : d(std::make_shared<Data>())
{
    d->spec.name = name;
    d->spec.type = type;
    // A negative size asks for the type's default, and a fixed-size type gets its default whatever
    // size is passed, so a caller's size only counts for the other types.
    d->spec.size = size < 0 || isFixedSize(type) ? defaultFieldSize(type) : size;
}

// A handle to a field already in the catalogue: only the name is kept, so every getter reads the
// catalogue.
Field Field::bound(FileRef file, const QString &table, const QString &name)
{
    Field f;
    f.d = std::make_shared<Data>();
    f.d->spec.name = name;
    f.d->file = std::move(file);
    f.d->table = table;
    return f;
}

// Writes into the shared data, so every copy of this Field, including the one a caller still
// holds, becomes bound at once.
void Field::bind(FileRef file, const QString &table)
{
    d->file = std::move(file);
    d->table = table;
}

// Raises ObjectInvalid on a null handle, or when the table or the field is no longer in the
// catalogue under the names this handle holds, e.g. after it was dropped or renamed through
// another handle.
FieldSchema Field::current() const
{
    if (!d)
        raise(Err::ObjectInvalid);
    if (!d->file)
        return d->spec;
    const TableSchema *t = d->file.catalogue().table(d->table);
    const FieldSchema *f = t ? t->field(d->spec.name) : nullptr;
    if (!f)
        raise(Err::ObjectInvalid);
    return *f;
}

// Detached, the edit goes straight to spec. Bound, it is applied to a fresh copy of the
// catalogue's definition and written back whole with alterField, because the local spec then holds
// only the name.
void Field::changeBound(const std::function<void(FieldSchema &)> &edit)
{
    if (!d)
        raise(Err::ObjectInvalid);
    if (!d->file) {
        edit(d->spec);
        return;
    }
    // Checked before anything is read, so a read-only file raises before the edit function runs.
    d->file.requireWritable();
    FieldSchema changed = current();
    edit(changed);
    d->file.catalogue().alterField(d->table, d->spec.name, changed);
}

QString Field::name() const
{
    // A bound name comes from the catalogue and so raises if the field is gone; a null handle
    // gives an empty string instead of raising.
    return d ? (d->file ? current().name : d->spec.name) : QString();
}

void Field::setName(const QString &name)
{
    if (d && d->file) {
        d->file.requireWritable();
        // The catalogue rename runs first; if it raises, the local name is left as it was and the
        // handle still finds the field under its old name.
        d->file.catalogue().renameField(d->table, d->spec.name, name);
    }
    if (d)
        d->spec.name = name;
}

FieldType Field::type() const
{
    return current().type;
}

void Field::setType(FieldType type)
{
    // Only a detached field can change type. Memo and LongBinary also reset size to the type
    // default; other variable types keep the size already set.
    if (!d || d->file)
        raise(Err::InvalidOperation);
    d->spec.type = type;
    if (isFixedSize(type) || type == FieldType::Memo || type == FieldType::LongBinary)
        d->spec.size = defaultFieldSize(type);
}

int Field::size() const
{
    return current().size;
}

void Field::setSize(int size)
{
    if (!d || d->file)
        raise(Err::InvalidOperation);
    // Only a Text field takes the new size; for any other type the call has no effect.
    if (d->spec.type == FieldType::Text)
        d->spec.size = size;
}

qint32 Field::attributes() const
{
    const FieldSchema f = current();
    // Fixed or Variable comes from the type and Updatable from being bound; these derived bits are
    // added on each read, and setAttributes masks them off again.
    qint32 bits = f.attributes | (isFixedSize(f.type) ? FieldAttr::Fixed : FieldAttr::Variable);
    if (d->file)
        bits |= FieldAttr::Updatable;
    return bits;
}

void Field::setAttributes(qint32 attributes)
{
    // Only AutoIncrement and Hyperlink are kept from the caller's bits.
    const qint32 user = attributes & (FieldAttr::AutoIncrement | FieldAttr::Hyperlink);
    if (d && d->file) {
        // A bound field may change Hyperlink but not AutoIncrement: a value whose AutoIncrement
        // bit differs from the catalogue's raises InvalidOperation.
        if ((user & FieldAttr::AutoIncrement) != (current().attributes & FieldAttr::AutoIncrement))
            raise(Err::InvalidOperation);
        changeBound([&](FieldSchema &f) { f.attributes = user; });
        return;
    }
    changeBound([&](FieldSchema &f) { f.attributes = user; });
}

bool Field::required() const
{
    return current().required;
}

void Field::setRequired(bool required)
{
    changeBound([&](FieldSchema &f) { f.required = required; });
}

bool Field::allowZeroLength() const
{
    return current().allowZeroLength;
}

void Field::setAllowZeroLength(bool allow)
{
    changeBound([&](FieldSchema &f) { f.allowZeroLength = allow; });
}

QString Field::defaultValue() const
{
    return current().defaultValue;
}

void Field::setDefaultValue(const QString &value)
{
    changeBound([&](FieldSchema &f) { f.defaultValue = value; });
}

int Field::ordinalPosition() const
{
    // A detached field reports 0, the same value as the first field of a bound table, so the
    // result alone cannot tell the two apart.
    if (!d || !d->file)
        return 0;
    const TableSchema *t = d->file.catalogue().table(d->table);
    return t ? int(t->fieldIndex(d->spec.name)) : 0;
}

QString Field::table() const
{
    return d && d->file ? d->table : QString();
}

FieldSchema Field::schema() const
{
    return current();
}

// ---- Index ----------------------------------------------------------------------------------

struct Index::Data {
    IndexSchema spec;
    FileRef file;
    QString table;
};

Index::Index() = default;

Index::Index(const QString &name) : d(std::make_shared<Data>())
{
    d->spec.name = name;
}

// Unlike Field::bound, goes through the public constructor and bind, so the result matches a
// detached index that was later bound.
Index Index::bound(FileRef file, const QString &table, const QString &name)
{
    Index i(name);
    i.bind(std::move(file), table);
    return i;
}

void Index::bind(FileRef file, const QString &table)
{
    d->file = std::move(file);
    d->table = table;
}

IndexSchema Index::current() const
{
    if (!d)
        raise(Err::ObjectInvalid);
    if (!d->file)
        return d->spec;
    const TableSchema *t = d->file.catalogue().table(d->table);
    // A missing table and a missing index both end as -1, so both raise ObjectInvalid below.
    const qsizetype at = t ? t->indexIndex(d->spec.name) : -1;
    if (at < 0)
        raise(Err::ObjectInvalid);
    return t->indexes[at];
}

// Takes a pointer to one bool member of IndexSchema so the four flag setters share one check.
void Index::setFlag(bool IndexSchema::*flag, bool value)
{
    if (!d || d->file)
        raise(Err::InvalidOperation); // an appended index is fixed; delete and append it again
    d->spec.*flag = value;
}

QString Index::name() const
{
    return d ? (d->file ? current().name : d->spec.name) : QString();
}

void Index::setName(const QString &name)
{
    if (d && d->file) {
        d->file.requireWritable();
        d->file.catalogue().renameIndex(d->table, d->spec.name, name);
    }
    if (d)
        d->spec.name = name;
}

QString Index::fields() const
{
    return current().fieldsText();
}

void Index::setFields(const QString &fields)
{
    if (!d || d->file)
        raise(Err::InvalidOperation);
    // Replaces the whole field list with what parseIndexFields makes of the text.
    d->spec.fields = parseIndexFields(fields);
}

void Index::appendField(const QString &name, bool descending)
{
    if (!d || d->file)
        raise(Err::InvalidOperation);
    d->spec.fields << IndexField{name, descending};
}

bool Index::primary() const
{
    return current().primary;
}

void Index::setPrimary(bool value)
{
    setFlag(&IndexSchema::primary, value);
}

bool Index::unique() const
{
    // A primary index reports unique even when its own unique flag is false; required below
    // follows the same rule.
    return current().unique || current().primary;
}

void Index::setUnique(bool value)
{
    setFlag(&IndexSchema::unique, value);
}

bool Index::ignoreNulls() const
{
    return current().ignoreNulls;
}

void Index::setIgnoreNulls(bool value)
{
    setFlag(&IndexSchema::ignoreNulls, value);
}

bool Index::required() const
{
    return current().required || current().primary;
}

void Index::setRequired(bool value)
{
    setFlag(&IndexSchema::required, value);
}

bool Index::foreign() const
{
    return current().foreign;
}

IndexSchema Index::schema() const
{
    return current();
}

// ---- TableDef -------------------------------------------------------------------------------

struct TableDef::Data {
    TableSchema spec; // name and attributes while detached
    // Field handles appended while detached, in append order; TableDefs::append binds them and
    // then clears this list, after which the fields come from the catalogue.
    QList<Field> fields;
    QList<Index> indexes;
    FileRef file;
};

TableDef::TableDef() = default;

TableDef::TableDef(const QString &name, qint64 attributes) : d(std::make_shared<Data>())
{
    d->spec.name = name;
    d->spec.attributes = attributes;
}

TableDef TableDef::bound(FileRef file, const QString &name)
{
    TableDef t(name);
    // Only the name is filled in, so every property of the result is read from the catalogue.
    t.d->file = std::move(file);
    return t;
}

bool TableDef::isDetached() const
{
    return d && !d->file;
}

void TableDef::requireBound() const
{
    if (!d || !d->file)
        raise(Err::ObjectInvalid);
}

const FileRef &TableDef::file() const
{
    return d->file;
}

const TableSchema &TableDef::current() const
{
    if (!d)
        raise(Err::ObjectInvalid);
    if (!d->file)
        return d->spec;
    // Looked up by spec.name on each call; ObjectInvalid when the catalogue no longer has the
    // table.
    const TableSchema *t = d->file.catalogue().table(d->spec.name);
    if (!t)
        raise(Err::ObjectInvalid);
    return *t;
}

QList<Field> &TableDef::detachedFields() const
{
    return d->fields;
}

QList<Index> &TableDef::detachedIndexes() const
{
    return d->indexes;
}

QString TableDef::name() const
{
    return d ? current().name : QString();
}

void TableDef::setName(const QString &name)
{
    if (!d)
        raise(Err::ObjectInvalid);
    if (d->file) {
        d->file.requireWritable();
        // The catalogue rename runs before the local name changes, so a failed rename leaves the
        // handle pointing at the old name.
        d->file.catalogue().renameTable(d->spec.name, name);
    }
    d->spec.name = name;
}

qint64 TableDef::attributes() const
{
    return current().attributes;
}

void TableDef::setAttributes(qint64 attributes)
{
    if (!d)
        raise(Err::ObjectInvalid);
    if (d->file) {
        d->file.requireWritable();
        d->file.catalogue().setTableAttributes(d->spec.name, attributes);
    } else {
        d->spec.attributes = attributes;
    }
}

QDateTime TableDef::dateCreated() const
{
    return current().created;
}

QDateTime TableDef::lastUpdated() const
{
    return current().updated;
}

qint64 TableDef::recordCount() const
{
    if (isDetached())
        return -1;
    // The name is read through current, so a missing table raises ObjectInvalid instead of
    // reaching the record count.
    return d->file.catalogue().recordCount(current().name);
}

bool TableDef::updatable() const
{
    if (isDetached())
        return true;
    const TableSchema &t = current();
    // Bound tables are updatable only when the handle is not read-only, the file is writable and
    // the table is not a system table.
    return !d->file.readOnly && d->file.file->writable() && !t.isSystem();
}

Fields TableDef::fields() const
{
    return Fields(*this);
}

Indexes TableDef::indexes() const
{
    return Indexes(*this);
}

Field TableDef::createField(const QString &name, FieldType type, int size) const
{
    // Makes a detached field without adding it; it joins this table only through fields().append.
    return Field(name, type, size);
}

Index TableDef::createIndex(const QString &name) const
{
    return Index(name);
}

TableSchema TableDef::schema() const
{
    if (!isDetached())
        return current();
    // Detached, the schema is built from the local name and attributes plus each appended field's
    // and index's schema in append order; TableDefs::append hands this to createTable.
    TableSchema t = d->spec;
    t.fields.clear();
    t.indexes.clear();
    for (const Field &f : d->fields)
        t.fields << f.schema();
    for (const Index &i : d->indexes)
        t.indexes << i.schema();
    return t;
}

// ---- collections ----

namespace {

// Removes the item of that name (without regard to case) from a detached table's list; 3265 when absent.
template <typename Item>
void removeByName(QList<Item> &list, const QString &name)
{
    const qsizetype before = list.size();
    list.removeIf([&](const Item &item) { return sameName(item.name(), name); });
    // An unchanged size after removeIf means no name matched.
    if (list.size() == before)
        raise(Err::ItemNotFound);
}

} // namespace------------------------------------------------------------------------

Fields::Fields(TableDef owner) : m_table(std::move(owner)) {}

QList<Field> Fields::items() const
{
    // Detached gives the very handles that were appended; bound builds new name-only handles on
    // each call, which share no data with the Field objects that were appended.
    if (m_table.isDetached())
        return m_table.detachedFields();
    QList<Field> list;
    const TableSchema &t = m_table.current();
    for (const FieldSchema &f : t.fields)
        list << Field::bound(m_table.file(), t.name, f.name);
    return list;
}

void Fields::append(const Field &field)
{
    // Only a valid, detached field with a legal name not already used in this collection may join.
    if (!field.isValid() || field.d->file)
        raise(Err::InvalidOperation);
    if (!isValidObjectName(field.name()))
        raise(Err::InvalidName, field.name());
    if (contains(field.name()))
        raise(Err::NameInCollection);
    if (m_table.isDetached()) {
        m_table.detachedFields() << field;
        return;
    }
    m_table.file().requireWritable();
    const QString table = m_table.name();
    m_table.file().catalogue().addField(table, field.schema());
    // Field(field) copies the handle, not the data, so bind reaches the caller's const object and
    // its handle follows the catalogue from now on.
    Field(field).bind(m_table.file(), table);
}

void Fields::remove(const QString &name)
{
    if (m_table.isDetached()) {
        removeByName(m_table.detachedFields(), name);
        return;
    }
    m_table.file().requireWritable();
    m_table.file().catalogue().dropField(m_table.name(), name);
}

void Fields::refresh()
{
    if (!m_table.isDetached())
        m_table.file().catalogue().reloadIfChangedElsewhere();
}

Indexes::Indexes(TableDef owner) : m_table(std::move(owner)) {}

QList<Index> Indexes::items() const
{
    if (m_table.isDetached())
        return m_table.detachedIndexes();
    QList<Index> list;
    const TableSchema &t = m_table.current();
    for (const IndexSchema &i : t.indexes)
        list << Index::bound(m_table.file(), t.name, i.name);
    return list;
}

void Indexes::append(const Index &index)
{
    if (!index.isValid() || index.d->file)
        raise(Err::InvalidOperation);
    if (!isValidObjectName(index.name()))
        raise(Err::InvalidName, index.name());
    if (contains(index.name()))
        raise(Err::IndexExists);
    // An index with no fields is refused whether the table is detached or bound.
    if (index.d->spec.fields.isEmpty())
        raise(Err::NoFields);
    if (m_table.isDetached()) {
        // On a detached table a second primary index is refused here, before the index is kept.
        if (index.primary()) {
            for (const Index &other : m_table.detachedIndexes()) {
                if (other.primary())
                    raise(Err::PrimaryKeyExists);
            }
        }
        m_table.detachedIndexes() << index;
        return;
    }
    m_table.file().requireWritable();
    const QString table = m_table.name();
    m_table.file().catalogue().addIndex(table, index.schema());
    Index(index).bind(m_table.file(), table);
}

void Indexes::remove(const QString &name)
{
    if (m_table.isDetached()) {
        removeByName(m_table.detachedIndexes(), name);
        return;
    }
    m_table.file().requireWritable();
    m_table.file().catalogue().dropIndex(m_table.name(), name);
}

void Indexes::refresh()
{
    if (!m_table.isDetached())
        m_table.file().catalogue().reloadIfChangedElsewhere();
}

TableDefs::TableDefs(FileRef file) : m_file(std::move(file)) {}

QList<TableDef> TableDefs::items() const
{
    QList<TableDef> list;
    // Called before listing, so the returned handles include system tables the catalogue has just
    // taken in.
    m_file.catalogue().adoptNewSystemTables();
    for (const TableSchema &t : m_file.catalogue().tables())
        list << TableDef::bound(m_file, t.name);
    return list;
}

void TableDefs::append(const TableDef &table)
{
    if (!table.isDetached())
        raise(Err::InvalidOperation);
    m_file.requireWritable();
    // The whole table, fields and indexes included, goes to the catalogue in one createTable call.
    const TableSchema schema = table.schema();
    m_file.catalogue().createTable(schema);
    // Sets the file in the shared data, so every copy of the TableDef, the caller's included, is
    // bound from here on.
    table.d->file = m_file;
    for (const Field &f : table.d->fields)
        Field(f).bind(m_file, schema.name);
    for (const Index &i : table.d->indexes)
        Index(i).bind(m_file, schema.name);
    // Once bound, fields and indexes are read from the catalogue, so the local lists are emptied.
    table.d->fields.clear();
    table.d->indexes.clear();
}

void TableDefs::remove(const QString &name)
{
    m_file.requireWritable();
    m_file.catalogue().dropTable(name);
}

void TableDefs::refresh()
{
    m_file.catalogue().reloadIfChangedElsewhere();
}

} // namespace db
