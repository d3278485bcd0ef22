/*
 * Copies a Jet or ACE database file, read through libmdb, into a new database at the target: each
 * user table with its fields and rows, then the saved queries rebuilt as SQL. copyJetFile opens
 * the file and its catalogue, then creates the target and its system tables inside one
 * transaction. It calls copyTable for each user table and then copyQueries, and commits only after
 * both. copyTable binds one buffer per column, maps libmdb's column types onto field types, and
 * inserts each fetched row through one prepared statement. Queries are rebuilt from MSysQueries
 * rows grouped by object id.
 */
#include "jetfile.h"

#include "catalogue.h"
#include "engineerror.h"
#include "jetqueries.h"
#include "sqlite.h"
#include "valuecodec.h"

#include <QFile>
#include <mdbtools.h>

#include <QtEndian>

#include <cmath>
#include <cstring>
#include <map>
#include <memory>

namespace db::formats {

// An unreadable file, or one shorter than the signature, gives false instead of an error.
bool isJetFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray head = file.read(20);
    // The engine's signature text sits in the 15 bytes starting at offset 4.
    return head.mid(4, 15) == "Standard Jet DB" || head.mid(4, 15) == "Standard ACE DB";
}

namespace {

// Every column gets a buffer this size, and copyJetFile sets the same bind size in libmdb so that
// each value fits its buffer.
const size_t BindSize = 1 << 20; // the longest memo text read whole

struct MdbCloser {
    void operator()(MdbHandle *h) const { mdb_close(h); }
};
struct TableCloser {
    void operator()(MdbTableDef *t) const { mdb_free_tabledef(t); }
};

FieldSchema fieldOf(const MdbColumn &c, bool jet3)
{
    FieldSchema f;
    f.name = QString::fromUtf8(c.name);
    switch (c.col_type) {
    case MDB_BOOL:
    case MDB_BYTE:
    case MDB_INT:
    case MDB_LONGINT:
    case MDB_MONEY:
    case MDB_FLOAT:
    case MDB_DOUBLE:
    case MDB_DATETIME:
    case MDB_MEMO:
        // The libmdb type number is taken over as it stands as the FieldType value.
        f.type = FieldType(c.col_type);
        break;
    case MDB_TEXT:
        f.type = FieldType::Text;
        break;
    case MDB_REPID:
        f.type = FieldType::Guid;
        break;
    case MDB_NUMERIC:
        f.type = FieldType::Double;
        break;
    case MDB_COMPLEX:
        f.type = FieldType::Long;
        break;
    default: // fixed binary and OLE objects
        f.type = FieldType::LongBinary;
    }
    f.size = defaultFieldSize(f.type);
    if (f.type == FieldType::Text) // later versions store two bytes a character
        f.size = std::clamp(jet3 ? c.col_size : c.col_size / 2, 1, 255);
    if (c.is_long_auto && f.type == FieldType::Long)
        f.attributes |= FieldAttr::AutoIncrement;
    f.allowZeroLength = true;
    return f;
}

// A date as the classic engine stores it: days since 30 December 1899, the fraction the time of day.
// Before that day the whole part counts back while the fraction still counts forward.
QVariant dateFromDays(double stored)
{
    // A value that is not finite, or beyond the bound, gives null rather than a date.
    if (!std::isfinite(stored) || std::fabs(stored) > 3e6)
        return QVariant();
    const double whole = std::trunc(stored);
    // Example: -1.25 has whole part -1 and fraction 0.25, giving 29 December 1899 06:00. 2.5 gives
    // 1 January 1900 12:00.
    const qint64 seconds = std::llround(std::fabs(stored - whole) * 86400.0);
    const QDateTime d = wallClock(QDate(1899, 12, 30).addDays(qint64(whole)), QTime(0, 0)).addSecs(seconds);
    return d.isValid() ? QVariant(d) : QVariant();
}

// The value libmdb gives as text, in the field's own type.
QVariant valueOf(const QByteArray &text, const FieldSchema &field, int mdbType)
{
    // Empty text, OLE and binary columns give null, so their contents are not copied.
    if (text.isEmpty() || mdbType == MDB_OLE || mdbType == MDB_BINARY)
        return QVariant();
    // Any text other than "0" counts as true.
    if (field.type == FieldType::Boolean)
        return QVariant(text != "0");
    try {
        return convertForField(QVariant(QString::fromUtf8(text)), field.type);
    } catch (const EngineError &) {
        return QVariant(QString::fromUtf8(text)); // kept as it reads rather than lost
    }
}

void copyTable(MdbCatalogEntry *entry, Catalogue &catalogue, Connection &connection, bool jet3)
{
    std::unique_ptr<MdbTableDef, TableCloser> table(mdb_read_table(entry));
    if (!table)
        return;
    mdb_read_columns(table.get());
    mdb_rewind_table(table.get());
    TableSchema schema;
    schema.name = QString::fromUtf8(entry->object_name);
    // libmdb binds columns by 1-based number, hence i + 1 below.
    const unsigned columns = table->num_cols;
    std::vector<QByteArray> buffers(columns, QByteArray(BindSize, '\0'));
    std::vector<int> lengths(columns, 0);
    std::vector<int> types(columns, 0);
    for (unsigned i = 0; i < columns; ++i) {
        const auto *c = static_cast<MdbColumn *>(g_ptr_array_index(table->columns, i));
        schema.fields << fieldOf(*c, jet3);
        types[i] = c->col_type;
        mdb_bind_column(table.get(), int(i + 1), buffers[i].data(), &lengths[i]);
    }
    // A table with no columns is neither created nor filled.
    if (schema.fields.isEmpty())
        return;
    catalogue.createTable(schema);
    QStringList marks;
    for (unsigned i = 0; i < columns; ++i)
        marks << QStringLiteral("?");
    // One statement, prepared once, inserts every row with one placeholder per column, in column
    // order.
    Statement insert = connection.prepare(QStringLiteral("INSERT INTO %1 VALUES (%2)").arg(quoteName(schema.name), marks.join(", ")));
    std::vector<QByteArray> kept(columns);
    while (mdb_fetch_row(table.get())) {
        for (unsigned i = 0; i < columns; ++i) {
            const auto *c = static_cast<MdbColumn *>(g_ptr_array_index(table->columns, i));
            QVariant value;
            // Dates are read from the page buffer only when the value is 8 bytes and lies inside
            // that buffer. Otherwise the value stays null.
            if (types[i] == MDB_DATETIME) {
                // libmdb's own text loses years it cannot format; the stored number holds them all.
                if (lengths[i] > 0 && c->cur_value_len == 8 && c->cur_value_start >= 0 &&
                    c->cur_value_start + 8 <= int(sizeof(table->entry->mdb->pg_buf))) {
                    double stored = 0;
                    std::memcpy(&stored, table->entry->mdb->pg_buf + c->cur_value_start, 8);
                    value = dateFromDays(qFromLittleEndian(stored));
                }
            } else {
                value = valueOf(QByteArray(buffers[i].constData(), lengths[i]), schema.fields[int(i)], types[i]);
            }
            bindStored(insert.handle(), int(i + 1), value, schema.fields[int(i)].type, kept[i]);
        }
        insert.exec();
        // Resetting after each exec lets the same statement take the next row's bindings.
        insert.reset();
    }
}

// Saved queries keep their parts as rows of MSysQueries, named by the low three bytes of the query's id.
std::map<qint64, QList<JetQueryRow>> queryRows(MdbCatalogEntry *queriesTable)
{
    std::map<qint64, QList<JetQueryRow>> rows;
    std::unique_ptr<MdbTableDef, TableCloser> table(mdb_read_table(queriesTable));
    if (!table)
        return rows;
    mdb_read_columns(table.get());
    mdb_rewind_table(table.get());
    // The six columns are read by name. If any is missing the map stays empty, and the queries are
    // then created without SQL.
    const char *const names[] = {"ObjectId", "Attribute", "Name1", "Name2", "Expression", "Flag"};
    std::vector<QByteArray> buffers(std::size(names), QByteArray(BindSize, '\0'));
    std::vector<int> lengths(std::size(names), 0);
    for (size_t i = 0; i < std::size(names); ++i)
        if (mdb_bind_column_by_name(table.get(), const_cast<gchar *>(names[i]), buffers[i].data(), &lengths[i]) < 0)
            return rows;
    const auto text = [&](size_t i) { return QString::fromUtf8(buffers[i].constData(), lengths[i]); };
    while (mdb_fetch_row(table.get())) {
        JetQueryRow row;
        row.attribute = text(1).toInt();
        row.name1 = text(2);
        row.name2 = text(3);
        row.expression = text(4);
        row.flag = text(5).toInt();
        // The key is the low 24 bits of ObjectId, the same mask copyQueries applies to an entry's
        // table_pg, so the two match up.
        rows[text(0).toLongLong() & 0xFFFFFF].append(row);
    }
    return rows;
}

// Copies the saved queries with their SQL; one this engine cannot run fails when it is run, not here.
void copyQueries(MdbHandle *mdb, Catalogue &catalogue)
{
    MdbCatalogEntry *queriesTable = nullptr;
    // If the catalogue lists more than one MSysQueries table, the last one is used.
    for (guint i = 0; i < mdb->num_catalog; ++i) {
        auto *entry = static_cast<MdbCatalogEntry *>(g_ptr_array_index(mdb->catalog, i));
        if (entry->object_type == MDB_TABLE && qstrcmp(entry->object_name, "MSysQueries") == 0)
            queriesTable = entry;
    }
    if (!queriesTable)
        return;
    const std::map<qint64, QList<JetQueryRow>> rows = queryRows(queriesTable);
    for (guint i = 0; i < mdb->num_catalog; ++i) {
        auto *entry = static_cast<MdbCatalogEntry *>(g_ptr_array_index(mdb->catalog, i));
        if (entry->object_type != MDB_QUERY)
            continue;
        const auto found = rows.find(qint64(entry->table_pg & 0xFFFFFF));
        QuerySchema query;
        query.name = QString::fromUtf8(entry->object_name);
        // A query with no rows in MSysQueries gets empty SQL.
        query.sql = found == rows.end() ? QString() : jetQuerySql(found->second);
        try {
            catalogue.createQuery(query);
        } catch (const EngineError &) {
            // a name this engine does not allow: the tables still come across
        }
    }
}

} // namespace

void copyJetFile(const QString &jetPath, const QString &target)
{
    std::unique_ptr<MdbHandle, MdbCloser> mdb(mdb_open(QFile::encodeName(jetPath).constData(), MDB_NOFLAGS));
    // A file libmdb cannot open, or whose catalogue it cannot read, is reported as not a database.
    if (!mdb || !mdb_read_catalog(mdb.get(), MDB_ANY))
        raise(Err::NotADatabase, jetPath);
    mdb_set_bind_size(mdb.get(), BindSize);
    const bool jet3 = IS_JET3(mdb.get());
    Connection connection(target, Connection::Mode::Create);
    Transaction tx(connection);
    // The system tables are created before the catalogue loads them.
    Catalogue::createSystemTables(connection);
    Catalogue catalogue(connection);
    catalogue.load();
    for (guint i = 0; i < mdb->num_catalog; ++i) {
        auto *entry = static_cast<MdbCatalogEntry *>(g_ptr_array_index(mdb->catalog, i));
        // Only user tables are copied; system tables are skipped.
        if (entry->object_type == MDB_TABLE && mdb_is_user_table(entry))
            copyTable(entry, catalogue, connection, jet3);
    }
    // Queries come after all the tables have been copied.
    copyQueries(mdb.get(), catalogue);
    // The commit is reached only when every table and query has gone through.
    tx.commit();
}

} // namespace db::formats
