#pragma once

#include <fieldtype.h>

#include <QList>
#include <QString>
#include <QStringList>

namespace transfer
{

// A source field appended into a destination field; listed as source, Tab, destination.
struct ImportPair {
    QString source;
    QString destination;

    QString text() const { return source + QLatin1Char('\t') + destination; }
    static ImportPair fromText(const QString &text);
    bool operator==(const ImportPair &) const = default;
};

// ">>" of the append page: each source field, from the last to the first, is paired with the last
// destination field of the same name (any case); both leave their lists. The pairs, in the order made.
QList<ImportPair> pairByName(QStringList &sources, QStringList &destinations);

// The field list of the source SELECT when building: [a], [b]
QString buildSelectList(const QStringList &fields);
// ... when appending: [src] AS [dest] where the names differ beyond case, else [src].
QString appendSelectList(const QList<ImportPair> &pairs);
// SELECT <list> FROM [table];
QString sourceSelect(const QString &selectList, const QString &table);

struct ImportColumn {
    QString name;
    db::FieldType type;
};

// The column list of the new table: [name] Word, [name] Word
QString tableDefinition(const QList<ImportColumn> &columns);

} // namespace transfer
