#include "connecttext.h"

#include <QList>
#include <QPair>

namespace db {

ConnectText parseConnectText(const QString &text)
{
    ConnectText parsed;
    const QStringList parts = text.split(';');
    // No format name holds '=': "DATABASE=path;" names an engine file without the leading ';'.
    const bool formatGiven = !parts.value(0).contains('=');
    if (formatGiven)
        parsed.format = parts.value(0).trimmed();
    for (qsizetype i = formatGiven ? 1 : 0; i < parts.size(); ++i) {
        const QString &part = parts[i];
        if (part.trimmed().isEmpty())
            continue;
        const qsizetype eq = part.indexOf('=');
        if (eq < 0)
            parsed.pairs << qMakePair(part.trimmed(), QString());
        else
            parsed.pairs << qMakePair(part.left(eq).trimmed(), part.mid(eq + 1));
    }
    return parsed;
}

QString ConnectText::value(const QString &key) const
{
    for (const auto &pair : pairs) {
        if (pair.first.compare(key, Qt::CaseInsensitive) == 0)
            return pair.second;
    }
    return {};
}

bool ConnectText::has(const QString &key) const
{
    for (const auto &pair : pairs) {
        if (pair.first.compare(key, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

} // namespace db
