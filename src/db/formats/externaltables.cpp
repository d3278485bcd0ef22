#include "externaltables.h"

#include "catalogue.h"
#include "engineerror.h"
#include "sqlite.h"
#include "sqliteerror.h"
#include "valuecodec.h"

#include <sqlite3.h>

#include <memory>
#include <optional>

namespace db::formats {

namespace {

const char *const ModuleName = "prospectra_external";

QString literal(const QString &text)
{
    return QLatin1Char('\'') + QString(text).replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
}

// A module argument arrives as the text written in the statement: a quoted literal.
QString unquoted(const char *argument)
{
    QString text = QString::fromUtf8(argument).trimmed();
    if (text.size() >= 2 && text.startsWith(QLatin1Char('\'')) && text.endsWith(QLatin1Char('\'')))
        text = text.mid(1, text.size() - 2).replace(QStringLiteral("''"), QStringLiteral("'"));
    return text;
}

struct ExternalTable : sqlite3_vtab {
    const Format *format = nullptr;
    QString database;
    QString table;
    QList<FieldType> types;
    // A reader left by the last lookup of one row, so that reading row after row by key goes on from
    // there instead of from the start of the file.
    std::unique_ptr<Reader> parked;
    qint64 parkedRow = 0;
};

struct ExternalCursor : sqlite3_vtab_cursor {
    std::unique_ptr<Reader> reader;
    QList<QVariant> row;
    qint64 rowid = 0;
    bool eof = true;
    bool single = false;
    bool placesOnly = false; // the statement reads no column: rows are skipped, not decoded

    ExternalTable &table() const { return *static_cast<ExternalTable *>(pVtab); }
    void advance(bool decode = true)
    {
        eof = decode && !placesOnly ? !reader->next(row) : !reader->skip(row);
        if (!eof)
            ++rowid;
    }
};

// idxNum bits: one row by its number; no column read.
const int OneRow = 1;
const int NoColumns = 2;

// A reader's failure becomes SQLite's, with the engine's own error kept for the statement to raise.
int failed(sqlite3_vtab *table, const EngineError &error)
{
    keepPendingError(error);
    sqlite3_free(table->zErrMsg);
    table->zErrMsg = sqlite3_mprintf("%s", error.description().toUtf8().constData());
    return SQLITE_ERROR;
}

template <typename Work>
int guarded(sqlite3_vtab *table, Work &&work)
{
    try {
        work();
        return SQLITE_OK;
    } catch (const EngineError &e) {
        return failed(table, e);
    } catch (const std::bad_alloc &) {
        return SQLITE_NOMEM;
    }
}

int connect(sqlite3 *db, void *, int argc, const char *const *argv, sqlite3_vtab **result, char **error)
{
    if (argc != 8) {
        *error = sqlite3_mprintf("%s takes five arguments", ModuleName);
        return SQLITE_ERROR;
    }
    auto table = std::make_unique<ExternalTable>();
    try {
        table->format = &formatFor(unquoted(argv[3]));
    } catch (const EngineError &e) {
        keepPendingError(e);
        *error = sqlite3_mprintf("%s", e.description().toUtf8().constData());
        return SQLITE_ERROR;
    }
    table->database = unquoted(argv[4]);
    table->table = unquoted(argv[5]);
    for (const QString &code : unquoted(argv[7]).split(QLatin1Char(','), Qt::SkipEmptyParts))
        table->types << FieldType(code.toInt());
    const QByteArray declaration = (QStringLiteral("CREATE TABLE x(") + unquoted(argv[6]) + QLatin1Char(')')).toUtf8();
    const int rc = sqlite3_declare_vtab(db, declaration.constData());
    if (rc != SQLITE_OK)
        return rc;
    *result = table.release();
    return SQLITE_OK;
}

int disconnect(sqlite3_vtab *table)
{
    delete static_cast<ExternalTable *>(table);
    return SQLITE_OK;
}

// A full scan, or one row by its number.
int bestIndex(sqlite3_vtab *, sqlite3_index_info *info)
{
    const int columns = info->colUsed == 0 ? NoColumns : 0;
    for (int i = 0; i < info->nConstraint; ++i) {
        const auto &c = info->aConstraint[i];
        if (c.usable && c.iColumn == -1 && c.op == SQLITE_INDEX_CONSTRAINT_EQ) {
            info->aConstraintUsage[i].argvIndex = 1;
            info->aConstraintUsage[i].omit = 1;
            info->idxNum = OneRow | columns;
            info->estimatedCost = 10;
            info->estimatedRows = 1;
            info->idxFlags = SQLITE_INDEX_SCAN_UNIQUE;
            return SQLITE_OK;
        }
    }
    info->idxNum = columns;
    info->estimatedCost = 1e6;
    info->estimatedRows = 1000000;
    return SQLITE_OK;
}

int open(sqlite3_vtab *, sqlite3_vtab_cursor **result)
{
    *result = new ExternalCursor;
    return SQLITE_OK;
}

int close(sqlite3_vtab_cursor *cursor)
{
    auto *c = static_cast<ExternalCursor *>(cursor);
    if (c->reader && !c->eof) {
        c->table().parked = std::move(c->reader);
        c->table().parkedRow = c->rowid;
    }
    delete c;
    return SQLITE_OK;
}

int filter(sqlite3_vtab_cursor *cursor, int idxNum, const char *, int argc, sqlite3_value **argv)
{
    auto *c = static_cast<ExternalCursor *>(cursor);
    ExternalTable &table = c->table();
    return guarded(&table, [&] {
        c->single = idxNum & OneRow;
        c->placesOnly = idxNum & NoColumns;
        const qint64 wanted = c->single && argc > 0 ? sqlite3_value_int64(argv[0]) : 0;
        if (c->single && wanted < 1) {
            c->eof = true;
            return;
        }
        if (c->single && table.parked && table.parkedRow < wanted) {
            c->reader = std::move(table.parked);
            c->rowid = table.parkedRow;
        } else {
            c->reader = table.format->read(table.database, table.table);
            c->rowid = 0;
        }
        c->eof = false;
        // The rows before the one wanted are only counted.
        while (c->single && !c->eof && c->rowid < wanted - 1)
            c->advance(false);
        if (!c->eof)
            c->advance();
    });
}

int next(sqlite3_vtab_cursor *cursor)
{
    auto *c = static_cast<ExternalCursor *>(cursor);
    if (c->single) {
        c->eof = true;
        return SQLITE_OK;
    }
    return guarded(c->pVtab, [&] { c->advance(); });
}

int eof(sqlite3_vtab_cursor *cursor)
{
    return static_cast<ExternalCursor *>(cursor)->eof;
}

int column(sqlite3_vtab_cursor *cursor, sqlite3_context *context, int i)
{
    auto *c = static_cast<ExternalCursor *>(cursor);
    const ExternalTable &table = c->table();
    if (i < 0 || i >= c->row.size() || i >= table.types.size()) {
        sqlite3_result_null(context);
        return SQLITE_OK;
    }
    resultStored(context, c->row[i], table.types[i]);
    return SQLITE_OK;
}

int rowid(sqlite3_vtab_cursor *cursor, sqlite3_int64 *result)
{
    *result = static_cast<ExternalCursor *>(cursor)->rowid;
    return SQLITE_OK;
}

const sqlite3_module &module()
{
    static const sqlite3_module m = [] {
        sqlite3_module made{};
        made.iVersion = 1;
        made.xCreate = connect;
        made.xConnect = connect;
        made.xBestIndex = bestIndex;
        made.xDisconnect = disconnect;
        made.xDestroy = disconnect;
        made.xOpen = open;
        made.xClose = close;
        made.xFilter = filter;
        made.xNext = next;
        made.xEof = eof;
        made.xColumn = column;
        made.xRowid = rowid;
        return made;
    }();
    return m;
}

} // namespace

void registerExternalTables(sqlite3 *db)
{
    sqlite3_create_module(db, ModuleName, &module(), nullptr);
}

void linkExternalTable(Connection &connection, const QString &name, const QString &connectType,
                       const QString &database, const QString &table)
{
    const std::unique_ptr<Reader> reader = formatFor(connectType).read(database, table);
    QStringList declared, types;
    for (const Column &c : reader->columns()) {
        declared << quoteName(c.name) + QLatin1Char(' ') + declaredType(c.type, c.size)
                        + (isTextType(c.type) ? QStringLiteral(" COLLATE NOCASE") : QString());
        types << QString::number(int(c.type));
    }
    if (declared.isEmpty())
        raise(Err::ExternalFormat, table);
    connection.exec(QStringLiteral("CREATE VIRTUAL TABLE %1 USING %2(%3, %4, %5, %6, %7)")
                        .arg(name, QLatin1String(ModuleName), literal(connectType), literal(database),
                             literal(table), literal(declared.join(QStringLiteral(", "))),
                             literal(types.join(QLatin1Char(',')))));
}

void linkTables(const QString &connectType, const QString &database, const QString &target)
{
    const QStringList tables = formatFor(connectType).tables(database);
    Connection connection(target, Connection::Mode::Create);
    Transaction tx(connection);
    Catalogue::createSystemTables(connection);
    // A file its format cannot read is left out, so that one damaged file does not hide the rest of the
    // folder; when none can be read, the first one's error says why.
    QStringList linked;
    std::optional<EngineError> firstFailure;
    for (const QString &name : tables) {
        if (linked.contains(name, Qt::CaseInsensitive))
            continue; // files whose names differ only in case: the engine's names do not
        try {
            linkExternalTable(connection, quoteName(name), connectType, database, name);
            linked << name;
        } catch (const EngineError &e) {
            if (!firstFailure)
                firstFailure = e;
        }
    }
    if (linked.isEmpty() && firstFailure)
        throw *firstFailure;
    tx.commit();
}

} // namespace db::formats
