#pragma once

#include <QList>
#include <QPair>
#include <QString>

namespace db {

// A connect text such as ";pwd=secret", "dBase III;" or "Text;DATABASE=/data;". The part before the first
// ';' names an installable format (empty for the engine's own files); the rest are key=value pairs.
struct ConnectText {
    QString format;
    QString value(const QString &key) const; // case-insensitive; empty when absent
    bool has(const QString &key) const;
    QList<QPair<QString, QString>> pairs;
};

ConnectText parseConnectText(const QString &text);

} // namespace db
