/*
 * Maps between the engine's field type codes, their byte sizes and the column types declared in
 * SQLite. declaredType writes the column type when this engine creates a column. deriveFieldType
 * reads one back for tables made elsewhere, picking a field type from words found in the
 * declaration.
 */
#include "fieldtype.h"

#include <QRegularExpression>

namespace db {

bool isValidFieldType(int code)
{
    // Accepts exactly the values of the FieldType enumerators. 0, 9, 13 and 14 fall in gaps of the
    // numbering and are rejected.
    return (code >= 1 && code <= 8) || (code >= 10 && code <= 12) || code == 15;
}

bool isTextType(FieldType type)
{
    return type == FieldType::Text || type == FieldType::Memo;
}

bool isFixedSize(FieldType type)
{
    return type != FieldType::Text && type != FieldType::Memo && type != FieldType::LongBinary;
}

int defaultFieldSize(FieldType type)
{
    switch (type) {
    case FieldType::Boolean:
    case FieldType::Byte:
        return 1;
    case FieldType::Integer:
        return 2;
    case FieldType::Long:
    case FieldType::Single:
        return 4;
    case FieldType::Currency:
    case FieldType::Double:
    case FieldType::Date:
        return 8;
    case FieldType::Text:
        return 50;
    case FieldType::Guid:
        return 16;
    case FieldType::LongBinary:
    case FieldType::Memo:
        return 0;
    }
    // Reached only for an integer cast to FieldType that matches no enumerator.
    return 0;
}

QString declaredType(FieldType type, int size)
{
    switch (type) {
    case FieldType::Boolean:
        return QStringLiteral("BOOLEAN");
    case FieldType::Byte:
        return QStringLiteral("TINYINT");
    case FieldType::Integer:
        return QStringLiteral("SMALLINT");
    case FieldType::Long:
        return QStringLiteral("INTEGER");
    case FieldType::Currency:
        return QStringLiteral("CURRENCY");
    case FieldType::Single:
        return QStringLiteral("FLOAT");
    case FieldType::Double:
        return QStringLiteral("DOUBLE");
    case FieldType::Date:
        return QStringLiteral("DATETIME");
    case FieldType::Text:
        // A size of zero or less becomes VARCHAR(255), the largest size that deriveFieldType still
        // maps back to Text rather than Memo.
        return QStringLiteral("VARCHAR(%1)").arg(size > 0 ? size : 255);
    case FieldType::LongBinary:
        return QStringLiteral("BLOB");
    case FieldType::Memo:
        return QStringLiteral("TEXT");
    case FieldType::Guid:
        return QStringLiteral("GUID");
    }
    // Only for values outside the enumeration; deriveFieldType reads this declaration back as
    // Memo.
    return QStringLiteral("TEXT");
}

DerivedType deriveFieldType(const QString &declared)
{
    const QString t = declared.trimmed().toUpper();
    static const QRegularExpression sized(QStringLiteral("\\(\\s*(\\d+)"));
    // Text is kept only with an explicit size from 1 to 255. "VARCHAR(40)" gives Text of 40, while
    // "TEXT", "VARCHAR(0)" or "VARCHAR(1000)" give Memo of size 0.
    const auto withSize = [&](FieldType sizedType) -> DerivedType {
        const auto m = sized.match(t);
        if (!m.hasMatch())
            return {FieldType::Memo, 0};
        const int n = m.captured(1).toInt();
        if (n < 1 || n > 255)
            return {FieldType::Memo, 0};
        return {sizedType, n};
    };
    // Order matters: the more specific words come before the affinity words they contain.
    struct Rule {
        const char *word;
        FieldType type;
    };
    // Matching is by substring on the trimmed, upper-cased text. "TINYINT" and "SMALLINT" are
    // listed before "INT" so they do not stop there. "BIGINT" still becomes Long, "DATETIME" stops
    // at "DATE", and "DECIMAL(10,2)" reaches "DEC" and becomes Double.
    static const Rule rules[] = {
        {"BOOL", FieldType::Boolean},    {"YESNO", FieldType::Boolean},  {"LOGICAL", FieldType::Boolean},
        {"BIT", FieldType::Boolean},     {"TINYINT", FieldType::Byte},   {"BYTE", FieldType::Byte},
        {"SMALLINT", FieldType::Integer}, {"SHORT", FieldType::Integer}, {"COUNTER", FieldType::Long},
        {"INT", FieldType::Long},        {"CURRENCY", FieldType::Currency}, {"MONEY", FieldType::Currency},
        {"SINGLE", FieldType::Single},   {"DOUB", FieldType::Double},    {"FLOA", FieldType::Double},
        {"REAL", FieldType::Double},     {"DATE", FieldType::Date},      {"TIME", FieldType::Date},
        {"GUID", FieldType::Guid},       {"UUID", FieldType::Guid},      {"BLOB", FieldType::LongBinary},
        {"BINARY", FieldType::LongBinary}, {"MEMO", FieldType::Memo},    {"CLOB", FieldType::Memo},
        {"CHAR", FieldType::Text},       {"TEXT", FieldType::Text},      {"NUM", FieldType::Double},
        {"DEC", FieldType::Double},
    };
    // The first rule whose word appears anywhere wins. Every type but Text then takes its default
    // size, so "BIT" gives Boolean of 1.
    for (const Rule &rule : rules) {
        if (!t.contains(QLatin1String(rule.word)))
            continue;
        if (rule.type == FieldType::Text)
            return withSize(FieldType::Text);
        return {rule.type, defaultFieldSize(rule.type)};
    }
    // An empty declaration gives Memo of 0, while a non-empty one that no rule names, say
    // "WHATEVER", gives Double of 8 bytes.
    if (t.isEmpty())
        return {FieldType::Memo, 0};
    return {FieldType::Double, 8};
}

} // namespace db
