#include "catalogueformat.h"

#include "engineerror.h"
#include "valuecodec.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace db::catalogueformat {

QString dateText(const QDateTime &t)
{
    return t.isValid() ? formatStoredDate(t) : QString();
}

QString relationFieldsText(const QList<RelationField> &fields)
{
    QJsonArray array;
    for (const RelationField &f : fields)
        array.append(QJsonObject{{QStringLiteral("field"), f.name}, {QStringLiteral("foreign"), f.foreignName}});
    return QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Compact));
}

QList<RelationField> parseRelationFields(const QString &text)
{
    QList<RelationField> fields;
    for (const QJsonValue &v : QJsonDocument::fromJson(text.toUtf8()).array()) {
        const QJsonObject o = v.toObject();
        fields << RelationField{o.value(QStringLiteral("field")).toString(),
                                o.value(QStringLiteral("foreign")).toString()};
    }
    return fields;
}

// Index fields are kept as JSON: names may hold the ';' and spaces that the "+a;-b" text cannot carry.
QString indexFieldsText(const QList<IndexField> &fields)
{
    QJsonArray array;
    for (const IndexField &f : fields)
        array.append(QJsonObject{{QStringLiteral("field"), f.name}, {QStringLiteral("descending"), f.descending}});
    return QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Compact));
}

// Also reads the "+a;-b" text that older files hold; throws 3409 on an empty entry.
QList<IndexField> parseStoredIndexFields(const QString &text)
{
    if (!text.startsWith('['))
        return parseIndexFields(text);
    QList<IndexField> fields;
    for (const QJsonValue &v : QJsonDocument::fromJson(text.toUtf8()).array()) {
        const QJsonObject o = v.toObject();
        const QString name = o.value(QStringLiteral("field")).toString();
        if (name.isEmpty())
            raise(Err::InvalidFieldInIndex, text);
        fields << IndexField{name, o.value(QStringLiteral("descending")).toBool()};
    }
    if (fields.isEmpty())
        raise(Err::InvalidFieldInIndex, text);
    return fields;
}

} // namespace db::catalogueformat
