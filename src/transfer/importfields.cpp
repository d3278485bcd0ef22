#include "importfields.h"

#include "importtypes.h"

namespace transfer
{

ImportPair ImportPair::fromText(const QString &text)
{
    const qsizetype tab = text.indexOf(QLatin1Char('\t'));
    if (tab < 0) return {text, QString()};
    return {text.left(tab), text.mid(tab + 1)};
}

QList<ImportPair> pairByName(QStringList &sources, QStringList &destinations)
{
    QList<ImportPair> pairs;
    for (qsizetype s = sources.size() - 1; s >= 0; --s) {
        for (qsizetype d = destinations.size() - 1; d >= 0; --d) {
            if (sources[s].compare(destinations[d], Qt::CaseInsensitive) != 0) continue;
            pairs.append({sources.takeAt(s), destinations.takeAt(d)});
            break;
        }
    }
    return pairs;
}

QString buildSelectList(const QStringList &fields)
{
    QStringList items;
    for (const QString &field : fields)
        items << QLatin1Char('[') + field + QLatin1Char(']');
    return items.join(QLatin1String(", "));
}

QString appendSelectList(const QList<ImportPair> &pairs)
{
    QStringList items;
    for (const ImportPair &pair : pairs) {
        QString item = QLatin1Char('[') + pair.source + QLatin1Char(']');
        if (pair.source.compare(pair.destination, Qt::CaseInsensitive) != 0)
            item += QLatin1String(" AS [") + pair.destination + QLatin1Char(']');
        items << item;
    }
    return items.join(QLatin1String(", "));
}

QString sourceSelect(const QString &selectList, const QString &table)
{
    return QLatin1String("SELECT ") + selectList + QLatin1String(" FROM [") + table + QLatin1String("];");
}

QString tableDefinition(const QList<ImportColumn> &columns)
{
    QStringList items;
    for (const ImportColumn &column : columns)
        items << QLatin1Char('[') + column.name + QLatin1String("] ") + typeWord(column.type);
    return items.join(QLatin1String(", "));
}

} // namespace transfer
