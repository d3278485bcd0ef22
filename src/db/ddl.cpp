#include "ddl.h"

#include "engineerror.h"
#include "sqlite.h"
#include "valuecodec.h"

namespace db {

QString defaultExpression(const QString &defaultValue, FieldType type, bool *nonConstant)
{
    if (nonConstant)
        *nonConstant = false;
    QString text = defaultValue.trimmed();
    if (text.startsWith('='))
        text = text.mid(1).trimmed();
    if (text.isEmpty())
        return {};
    const QString upper = text.toUpper();
    if (upper == QLatin1String("NOW()") || upper == QLatin1String("DATE()") || upper == QLatin1String("TIME()")) {
        if (nonConstant)
            *nonConstant = true;
        if (upper == QLatin1String("NOW()"))
            return QStringLiteral("(strftime('%Y-%m-%d %H:%M:%S','now','localtime'))");
        if (upper == QLatin1String("DATE()"))
            return QStringLiteral("(strftime('%Y-%m-%d 00:00:00','now','localtime'))");
        return QStringLiteral("(strftime('1899-12-30 %H:%M:%S','now','localtime'))");
    }
    if (upper == QLatin1String("NULL"))
        return QStringLiteral("NULL");
    static const QStringList yes = {QStringLiteral("TRUE"), QStringLiteral("YES"), QStringLiteral("ON")};
    static const QStringList no = {QStringLiteral("FALSE"), QStringLiteral("NO"), QStringLiteral("OFF")};
    if (yes.contains(upper))
        return QString::number(StoredTrue);
    if (no.contains(upper))
        return QStringLiteral("0");
    if (text.size() >= 2 && (text.front() == '"' || text.front() == '\'') && text.back() == text.front())
        text = text.mid(1, text.size() - 2);
    else if (text.size() >= 2 && text.front() == '#' && text.back() == '#')
        text = text.mid(1, text.size() - 2);
    if (type == FieldType::Date) {
        const QDateTime date = parseUserDate(text);
        if (date.isValid())
            return quoteText(formatStoredDate(date));
    }
    if (!isTextType(type) && type != FieldType::Guid) {
        bool ok = false;
        const double number = text.toDouble(&ok);
        if (ok)
            return QString::number(number, 'g', 17);
    }
    return quoteText(text);
}

QString columnDefinition(const FieldSchema &field)
{
    QString sql = quoteName(field.name) + ' ' + declaredType(field.type, field.size);
    if (field.autoIncrement() && field.type == FieldType::Long)
        return sql + QStringLiteral(" PRIMARY KEY AUTOINCREMENT");
    if (field.required)
        sql += QStringLiteral(" NOT NULL");
    const QString dflt = defaultExpression(field.defaultValue, field.type);
    if (!dflt.isEmpty())
        sql += QStringLiteral(" DEFAULT ") + (dflt.startsWith('(') ? dflt : '(' + dflt + ')');
    // A number field holds numbers only: text that does not read as one is refused, not stored.
    if (isFixedSize(field.type) && field.type != FieldType::Date && field.type != FieldType::Guid)
        sql += QStringLiteral(" CONSTRAINT \"type_%1\" CHECK (typeof(%2) IN ('integer', 'real', 'null'))")
                   .arg(field.id)
                   .arg(quoteName(field.name));
    if (isTextType(field.type)) {
        sql += QStringLiteral(" COLLATE NOCASE");
        if (field.type == FieldType::Text)
            sql += QStringLiteral(" CONSTRAINT \"size_%1\" CHECK (length(%2) <= %3)")
                       .arg(field.id)
                       .arg(quoteName(field.name))
                       .arg(field.size);
        if (!field.allowZeroLength)
            sql += QStringLiteral(" CONSTRAINT \"zls_%1\" CHECK (%2 <> '')").arg(field.id).arg(quoteName(field.name));
    }
    return sql;
}

QString createTableStatement(const QString &storedName, const TableSchema &table)
{
    QStringList columns;
    for (const FieldSchema &field : table.fields)
        columns << columnDefinition(field);
    return QStringLiteral("CREATE TABLE %1 (%2)").arg(quoteName(storedName), columns.join(QStringLiteral(", ")));
}

QStringList createIndexStatements(const QString &table, const IndexSchema &index)
{
    QStringList statements;
    if (index.storedName.isEmpty())
        return statements; // the table's own row key
    QStringList columns;
    QStringList nullTests;
    QStringList updated;
    for (const IndexField &f : index.fields) {
        columns << quoteName(f.name) + (f.descending ? QStringLiteral(" DESC") : QStringLiteral(" ASC"));
        nullTests << QStringLiteral("NEW.%1 IS NULL").arg(quoteName(f.name));
        updated << quoteName(f.name);
    }
    QString sql = QStringLiteral("CREATE %1INDEX %2 ON %3 (%4)")
                      .arg(index.unique || index.primary ? QStringLiteral("UNIQUE ") : QString(),
                           quoteName(index.storedName), quoteName(table), columns.join(QStringLiteral(", ")));
    if (index.ignoreNulls && !index.nullsRefused()) {
        QStringList present;
        for (const IndexField &f : index.fields)
            present << quoteName(f.name) + QStringLiteral(" IS NOT NULL");
        sql += QStringLiteral(" WHERE ") + present.join(QStringLiteral(" AND "));
    }
    statements << sql;
    if (index.nullsRefused()) {
        const QString when = nullTests.join(QStringLiteral(" OR "));
        const QString raise = QStringLiteral("SELECT RAISE(ABORT, %1);").arg(quoteText(triggerMessage(Err::IndexNullValue)));
        statements << QStringLiteral("CREATE TRIGGER %1 BEFORE INSERT ON %2 WHEN %3 BEGIN %4 END")
                          .arg(quoteName(index.storedName + QStringLiteral(":insert")), quoteName(table), when, raise);
        statements << QStringLiteral("CREATE TRIGGER %1 BEFORE UPDATE OF %2 ON %3 WHEN %4 BEGIN %5 END")
                          .arg(quoteName(index.storedName + QStringLiteral(":update")),
                               updated.join(QStringLiteral(", ")), quoteName(table), when, raise);
    }
    return statements;
}

QStringList dropIndexStatements(const IndexSchema &index)
{
    if (index.storedName.isEmpty())
        return {};
    return {QStringLiteral("DROP TRIGGER IF EXISTS ") + quoteName(index.storedName + QStringLiteral(":insert")),
            QStringLiteral("DROP TRIGGER IF EXISTS ") + quoteName(index.storedName + QStringLiteral(":update")),
            QStringLiteral("DROP INDEX IF EXISTS ") + quoteName(index.storedName)};
}

int fieldIdFromConstraint(const QString &constraint)
{
    const qsizetype underscore = constraint.indexOf('_');
    return underscore < 0 ? 0 : constraint.mid(underscore + 1).toInt();
}

} // namespace db
