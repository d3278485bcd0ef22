#pragma once

#include "database.h"
#include "engineerror.h"

#include <QStringList>
#include <QVariant>

#include <memory>
#include <optional>

namespace db {

// Adds rows to one table of an open database through one prepared INSERT: the fast path for copying
// many rows in (imports). The caller holds the transaction the rows go into.
//
// Each value is converted for its field's type. A value the field cannot take, or one given for an
// auto-increment field, is left out of its row (the field stays Null); a zero-length text for a field
// that refuses one goes in as Null. A row the table refuses as a whole (a required field, a unique
// index, a validation rule) is not added. Every such failure is counted and the last one kept.
class RowAppender
{
public:
    // fields: the table's fields the values set, in order. 3078 for a missing table, 3265 for a missing field.
    RowAppender(const Database &database, const QString &table, const QStringList &fields);
    ~RowAppender();
    RowAppender(const RowAppender &) = delete;
    RowAppender &operator=(const RowAppender &) = delete;

    // True when the row was added, even with values left out.
    bool append(const QList<QVariant> &values);

    qint64 added() const;
    qint64 failures() const; // values left out and rows refused
    const std::optional<EngineError> &lastFailure() const;

private:
    struct Data;
    std::unique_ptr<Data> d;
};

} // namespace db
