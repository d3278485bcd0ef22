#pragma once

#include <QList>
#include <QPair>
#include <QString>

namespace db {

// A connect text such as ";pwd=secret", "dBase III;" or "Text;DATABASE=/data;". The part before the first
// ';' names an installable format (empty for the engine's own files, and absent when the text starts
// with a pair, as "DATABASE=path;" does); the rest are key=value pairs.
// A value ends at the next ';' and no quoting escapes it, so a password holding one cannot be carried in
// a connect text: it goes to the engine whole only as the password argument of Workspace::openDatabase.
struct ConnectText {
    QString format;
    QString value(const QString &key) const; // case-insensitive; empty when absent
    bool has(const QString &key) const;
    QList<QPair<QString, QString>> pairs;
};

ConnectText parseConnectText(const QString &text);

} // namespace db
