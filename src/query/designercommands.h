#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace db {
class Database;
}

namespace query {

// Tables the designer refuses to remove. Exact and case-sensitive: "PHONEBOOK" is not phonebook.
bool isProtectedName(const QString &name);

// The Tables/Query list: every saved query, then every plain table (attributes 0), in catalogue order.
QStringList designerTableNames(const db::Database &database);

// A SELECT text turned into one that writes its rows into a new table: split before its own FROM (the
// first outside quotes, brackets and parentheses, any case), head + " INTO [" + table + "]" + tail.
// Nothing when the text has no such FROM or cannot be read.
std::optional<QString> intoStatement(const QString &sql, const QString &table);

// The Run's caption: the row count as a plain number + " Records found".
QString recordsFoundCaption(qint64 count);

} // namespace query
