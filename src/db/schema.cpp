#include "schema.h"

#include "engineerror.h"

#include <QRegularExpression>

namespace db {

bool sameName(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

bool isValidObjectName(const QString &name)
{
    if (name.isEmpty() || name.size() > 64 || name.front().isSpace())
        return false;
    // Characters the classic engine refuses in object names: . ! ` [ ] and control characters.
    for (const QChar c : name) {
        if (c == '.' || c == '!' || c == '`' || c == '[' || c == ']' || c.unicode() < 32)
            return false;
    }
    return true;
}

QString IndexSchema::fieldsText() const
{
    QStringList parts;
    for (const IndexField &f : fields)
        parts << (f.descending ? QStringLiteral("-") : QStringLiteral("+")) + f.name;
    return parts.join(';');
}

QList<IndexField> parseIndexFields(const QString &text)
{
    QList<IndexField> fields;
    for (QString entry : text.split(';')) {
        entry = entry.trimmed();
        IndexField field;
        if (entry.startsWith('+') || entry.startsWith('-')) {
            field.descending = entry.front() == '-';
            entry = entry.mid(1).trimmed();
        }
        if (entry.startsWith('[') && entry.endsWith(']'))
            entry = entry.mid(1, entry.size() - 2);
        if (entry.isEmpty())
            raise(Err::InvalidFieldInIndex, text);
        field.name = entry;
        fields << field;
    }
    return fields;
}

qsizetype TableSchema::fieldIndex(const QString &name) const
{
    for (qsizetype i = 0; i < fields.size(); ++i) {
        if (sameName(fields[i].name, name))
            return i;
    }
    return -1;
}

qsizetype TableSchema::indexIndex(const QString &name) const
{
    for (qsizetype i = 0; i < indexes.size(); ++i) {
        if (sameName(indexes[i].name, name))
            return i;
    }
    return -1;
}

const FieldSchema *TableSchema::field(const QString &name) const
{
    const qsizetype i = fieldIndex(name);
    return i < 0 ? nullptr : &fields[i];
}

const FieldSchema *TableSchema::autoIncrementField() const
{
    for (const FieldSchema &f : fields) {
        if (f.autoIncrement())
            return &f;
    }
    return nullptr;
}

int queryTypeOf(const QString &sql)
{
    static const QRegularExpression word(QStringLiteral("[A-Za-z]+"));
    QString text = sql.trimmed();
    auto it = word.globalMatch(text);
    QString first = it.hasNext() ? it.next().captured().toUpper() : QString();
    if (first == QLatin1String("PARAMETERS") && text.contains(';')) { // the declarations come first
        text = text.mid(text.indexOf(';') + 1).trimmed();
        it = word.globalMatch(text);
        first = it.hasNext() ? it.next().captured().toUpper() : QString();
    }
    if (first == QLatin1String("SELECT")) {
        static const QRegularExpression into(QStringLiteral("\\bINTO\\b"), QRegularExpression::CaseInsensitiveOption);
        static const QRegularExpression unionWord(QStringLiteral("\\bUNION\\b"),
                                                  QRegularExpression::CaseInsensitiveOption);
        if (into.match(text).hasMatch())
            return QueryType::MakeTable;
        if (unionWord.match(text).hasMatch())
            return QueryType::Union;
        return QueryType::Select;
    }
    if (first == QLatin1String("TRANSFORM"))
        return QueryType::Crosstab;
    if (first == QLatin1String("INSERT"))
        return QueryType::Append;
    if (first == QLatin1String("UPDATE"))
        return QueryType::Update;
    if (first == QLatin1String("DELETE"))
        return QueryType::Delete;
    if (first == QLatin1String("CREATE") || first == QLatin1String("DROP") || first == QLatin1String("ALTER"))
        return QueryType::Ddl;
    return QueryType::Select;
}

} // namespace db
