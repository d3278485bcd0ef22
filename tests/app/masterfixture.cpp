/*
 * Builds a small master database for tests through the engine's default workspace, runs SQL
 * against it and reads single values back. `create` makes the file, then passes every table, row
 * and variant table to `execute` as one ordered list, and adds the saved query last.
 * `listTableSql` turns a column list into a CREATE TABLE statement, so the full list-table layout
 * and its altered copies come from `ListColumns`. Each helper opens the database again through the
 * workspace, so `execute` and `scalar` can be called any number of times once `create` has made
 * the file.
 */
#include "masterfixture.h"

#include <engine.h>

#include <QVariant>

namespace {

// Gives each column a type from its name: "Date" gets DATETIME, "index" gets COUNTER, and every
// other column gets TEXT(60). Brackets let names with spaces or slashes, such as "Tract / BNA
// Code", stand as they are. For example, name "t" with columns {"ln", "Date"} gives "CREATE TABLE
// [t] ([ln] TEXT(60), [Date] DATETIME)".
QString listTableSql(const QString &name, const QStringList &columns)
{
    QStringList defs;
    for (const QString &column : columns) {
        if (column == QLatin1String("Date"))
            defs << QStringLiteral("[Date] DATETIME");
        else if (column == QLatin1String("index"))
            defs << QStringLiteral("[index] COUNTER");
        else
            defs << QStringLiteral("[%1] TEXT(60)").arg(column);
    }
    return QStringLiteral("CREATE TABLE [%1] (%2)").arg(name, defs.join(QStringLiteral(", ")));
}

} // namespace

// The order here is the column order of every list table that `create` builds, including the
// altered copies, which are made by editing this list.
const QStringList MasterFixture::ListColumns = {
    "ln", "fn", "mi", "gs", "sn", "stnum", "stdir", "stnam", "ud", "un", "c",
    "s", "z", "z4", "p", "ac", "Date", "Street Address", "City Name", "State Abbreviation", "Zip Code",
    "MSA Code", "State Code", "County Code", "Tract / BNA Code", "name", "firstname", "firstname spousename",
    "formated phone", "address", "zip4", "index"};

const QStringList MasterFixture::PrefixColumns = {"ac", "pre", "done", "Last Update", "XX", "page"};

void MasterFixture::create(const QString &path)
{
    db::Engine::instance().defaultWorkspace().createDatabase(path);
    QStringList withoutZip4 = ListColumns;
    withoutZip4.removeOne(QStringLiteral("zip4"));
    QStringList spelledName = ListColumns;
    // `indexOf` matches the exact, case-sensitive text, so only the "name" column is renamed and
    // "firstname" and "firstname spousename" stay as they are.
    spelledName.replace(spelledName.indexOf(QStringLiteral("name")), QStringLiteral("Name"));
    // Statements run in list order, so each CREATE TABLE comes before the INSERTs into that table.
    execute(path, {
        listTableSql(QStringLiteral("phonebook"), ListColumns),
        "INSERT INTO phonebook (ln, fn) VALUES ('Adams', 'Ann')",
        "INSERT INTO phonebook (ln, fn) VALUES ('Baker', 'Bob')",
        "INSERT INTO phonebook (ln, fn) VALUES ('Clark', 'Cy')",
        "CREATE TABLE prefixlist (ac TEXT(3), pre TEXT(3), done YESNO, [Last Update] DATETIME, XX TEXT(2), "
        "page TEXT(10))",
        "INSERT INTO prefixlist (ac, pre, done) VALUES ('555', '123', False)",
        "INSERT INTO prefixlist (ac, pre, done) VALUES ('555', '124', False)",
        listTableSql(QStringLiteral("imported"), withoutZip4),
        "INSERT INTO imported (ln) VALUES ('Doe')",
        "CREATE TABLE noPage (ac TEXT(3), pre TEXT(3), done YESNO, [Last Update] DATETIME, XX TEXT(2))",
        listTableSql(QStringLiteral("Named"), spelledName),
    });
    // The saved query comes after the statements because it selects from phonebook, which must
    // exist first.
    db::Engine::instance().defaultWorkspace().openDatabase(path).createQueryDef(
        QStringLiteral("Everyone"), QStringLiteral("SELECT * FROM phonebook"));
}

void MasterFixture::execute(const QString &path, const QStringList &statements)
{
    db::Database database = db::Engine::instance().defaultWorkspace().openDatabase(path);
    for (const QString &sql : statements)
        database.execute(sql);
}

QVariant MasterFixture::scalar(const QString &path, const QString &sql)
{
    const db::Database database = db::Engine::instance().defaultWorkspace().openDatabase(path);
    db::Recordset records = database.openRecordset(sql, db::RecordsetType::Snapshot);
    // A query that returns no rows gives a null QVariant instead of reading a value.
    return records.eof() ? QVariant() : records.value(0);
}
