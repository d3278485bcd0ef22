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

namespace {

const char *const relationTriggers[] = {":child_insert", ":child_update", ":parent_delete", ":parent_update"};

// "a.x = b.y AND ..." over the relation's field pairs.
QString pairs(const RelationSchema &r, const QString &primary, const QString &foreign)
{
    QStringList terms;
    for (const RelationField &f : r.fields)
        terms << QStringLiteral("%1.%2 = %3.%4").arg(primary, quoteName(f.name), foreign, quoteName(f.foreignName));
    return terms.join(QStringLiteral(" AND "));
}

} // namespace

QString orphanedRowsQuery(const RelationSchema &r)
{
    QStringList present;
    for (const RelationField &f : r.fields)
        present << QStringLiteral("c.%1 IS NOT NULL").arg(quoteName(f.foreignName));
    return QStringLiteral("SELECT EXISTS (SELECT 1 FROM %1 AS c WHERE %2 AND NOT EXISTS (SELECT 1 FROM %3 AS p WHERE %4))")
        .arg(quoteName(r.foreignTable), present.join(QStringLiteral(" AND ")), quoteName(r.table),
             pairs(r, QStringLiteral("p"), QStringLiteral("c")));
}

QStringList relationTriggerStatements(const RelationSchema &r)
{
    if (r.attributes & RelationAttr::DontEnforce)
        return {};
    const QString name = r.name;
    const auto trigger = [&](int which) { return quoteName(name + QLatin1String(relationTriggers[which])); };
    QStringList present, foreignFields, primaryFields, changed;
    for (const RelationField &f : r.fields) {
        present << QStringLiteral("NEW.%1 IS NOT NULL").arg(quoteName(f.foreignName));
        foreignFields << quoteName(f.foreignName);
        primaryFields << quoteName(f.name);
        changed << QStringLiteral("OLD.%1 IS NOT NEW.%1").arg(quoteName(f.name));
    }
    const QString missingParent = QStringLiteral("%1 AND NOT EXISTS (SELECT 1 FROM %2 AS p WHERE %3)")
                                      .arg(present.join(QStringLiteral(" AND ")), quoteName(r.table),
                                           pairs(r, QStringLiteral("p"), QStringLiteral("NEW")));
    const QString needsParent = QStringLiteral("SELECT RAISE(ABORT, %1);").arg(quoteText(triggerMessage(Err::RelatedRecordRequired, r.table)));
    const QString hasChildren = QStringLiteral("SELECT RAISE(ABORT, %1);").arg(quoteText(triggerMessage(Err::RelatedRecordsExist, r.foreignTable)));
    const QString children = QStringLiteral("EXISTS (SELECT 1 FROM %1 AS c WHERE %2)")
                                 .arg(quoteName(r.foreignTable), pairs(r, QStringLiteral("OLD"), QStringLiteral("c")));
    QStringList statements;
    statements << QStringLiteral("CREATE TRIGGER %1 BEFORE INSERT ON %2 WHEN %3 BEGIN %4 END")
                      .arg(trigger(0), quoteName(r.foreignTable), missingParent, needsParent);
    statements << QStringLiteral("CREATE TRIGGER %1 BEFORE UPDATE OF %2 ON %3 WHEN %4 BEGIN %5 END")
                      .arg(trigger(1), foreignFields.join(QStringLiteral(", ")), quoteName(r.foreignTable), missingParent,
                           needsParent);
    if (r.attributes & RelationAttr::DeleteCascade) {
        statements << QStringLiteral("CREATE TRIGGER %1 AFTER DELETE ON %2 BEGIN DELETE FROM %3 WHERE %4; END")
                          .arg(trigger(2), quoteName(r.table), quoteName(r.foreignTable),
                               pairs(r, QStringLiteral("OLD"), quoteName(r.foreignTable)));
    } else {
        statements << QStringLiteral("CREATE TRIGGER %1 BEFORE DELETE ON %2 WHEN %3 BEGIN %4 END")
                          .arg(trigger(2), quoteName(r.table), children, hasChildren);
    }
    if (r.attributes & RelationAttr::UpdateCascade) {
        QStringList sets;
        for (const RelationField &f : r.fields)
            sets << QStringLiteral("%1 = NEW.%2").arg(quoteName(f.foreignName), quoteName(f.name));
        statements << QStringLiteral("CREATE TRIGGER %1 AFTER UPDATE OF %2 ON %3 BEGIN UPDATE %4 SET %5 WHERE %6; END")
                          .arg(trigger(3), primaryFields.join(QStringLiteral(", ")), quoteName(r.table),
                               quoteName(r.foreignTable), sets.join(QStringLiteral(", ")),
                               pairs(r, QStringLiteral("OLD"), quoteName(r.foreignTable)));
    } else {
        statements << QStringLiteral("CREATE TRIGGER %1 BEFORE UPDATE OF %2 ON %3 WHEN (%4) AND %5 BEGIN %6 END")
                          .arg(trigger(3), primaryFields.join(QStringLiteral(", ")), quoteName(r.table),
                               changed.join(QStringLiteral(" OR ")), children, hasChildren);
    }
    return statements;
}

QStringList dropRelationTriggerStatements(const RelationSchema &r)
{
    QStringList statements;
    for (const char *suffix : relationTriggers)
        statements << QStringLiteral("DROP TRIGGER IF EXISTS ") + quoteName(r.name + QLatin1String(suffix));
    return statements;
}

QStringList requiredFieldTriggerStatements(const QString &table, const FieldSchema &field)
{
    const QString when = QStringLiteral("NEW.%1 IS NULL").arg(quoteName(field.name));
    const QString raise = QStringLiteral("SELECT RAISE(ABORT, %1);").arg(quoteText(triggerMessage(Err::RequiredNull, field.name)));
    const QString name = QStringLiteral("required_%1").arg(field.id);
    return {QStringLiteral("CREATE TRIGGER %1 BEFORE INSERT ON %2 WHEN %3 BEGIN %4 END")
                .arg(quoteName(name + QStringLiteral(":insert")), quoteName(table), when, raise),
            QStringLiteral("CREATE TRIGGER %1 BEFORE UPDATE ON %2 WHEN %3 BEGIN %4 END")
                .arg(quoteName(name + QStringLiteral(":update")), quoteName(table), when, raise)};
}

QStringList dropRequiredFieldTriggerStatements(const FieldSchema &field)
{
    const QString name = QStringLiteral("required_%1").arg(field.id);
    return {QStringLiteral("DROP TRIGGER IF EXISTS ") + quoteName(name + QStringLiteral(":insert")),
            QStringLiteral("DROP TRIGGER IF EXISTS ") + quoteName(name + QStringLiteral(":update"))};
}

int fieldIdFromConstraint(const QString &constraint)
{
    const qsizetype underscore = constraint.indexOf('_');
    return underscore < 0 ? 0 : constraint.mid(underscore + 1).toInt();
}

} // namespace db
