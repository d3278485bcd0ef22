#pragma once

#include "fieldtype.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>

namespace db::formats {

// A column of an external table as the engine sees it.
struct Column {
    QString name;
    FieldType type = FieldType::Text;
    int size = 255;
};

// Reads the rows of one external table, first to last.
class Reader
{
public:
    virtual ~Reader() = default;
    virtual const QList<Column> &columns() const = 0;
    virtual bool next(QList<QVariant> &row) = 0; // false at the end; throws on a malformed file
    // Moves past the next row where only its place matters (counting, finding row n); a reader that can
    // do so without decoding the values overrides it. row is scratch space.
    virtual bool skip(QList<QVariant> &row) { return next(row); }
};

// Writes a new external table. Nothing is visible under the table's name until finish() succeeds.
class Writer
{
public:
    virtual ~Writer() = default;
    virtual void write(const QList<QVariant> &row) = 0;
    virtual void finish() = 0;
};

// One installable format, chosen by the type part of a connect text ("Text;", "dBase III;" ...).
// database is what the connect text's DATABASE= names: a folder or a file, as the format has it.
class Format
{
public:
    virtual ~Format() = default;
    virtual QStringList tables(const QString &database) const = 0;
    virtual std::unique_ptr<Reader> read(const QString &database, const QString &table) const = 0;
    virtual std::unique_ptr<Writer> write(const QString &database, const QString &table,
                                          const QList<Column> &columns) const = 0;
};

// The format a connect text's type names, without regard to case; 3170 when there is none.
const Format &formatFor(const QString &connectType);

} // namespace db::formats
