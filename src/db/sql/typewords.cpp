/*
 * Turns a DDL type word into a field by a case-insensitive lookup in a fixed table of synonyms.
 * Each entry gives the field type and whether the word makes a counter. Text takes its size from
 * the statement, bounded 1 to 255; every other type keeps its default size whatever size is
 * passed.
 */
#include "typewords.h"

#include "engineerror.h"

namespace db::sql {

namespace {

// One synonym: the upper-case word, the field type it makes, and whether that field numbers
// itself.
struct TypeWord {
    const char *word;
    FieldType type;
    bool counter;
};

// Several words map to one type. The three counter words make a Long that is also marked to
// increment itself.
const TypeWord typeWords[] = {
    {"DOUBLE", FieldType::Double, false},     {"FLOAT", FieldType::Double, false},
    {"FLOAT8", FieldType::Double, false},     {"NUMBER", FieldType::Double, false},
    {"NUMERIC", FieldType::Double, false},    {"IEEEDOUBLE", FieldType::Double, false},
    {"DECIMAL", FieldType::Double, false},    {"SINGLE", FieldType::Single, false},
    {"REAL", FieldType::Single, false},       {"FLOAT4", FieldType::Single, false},
    {"IEEESINGLE", FieldType::Single, false}, {"LONG", FieldType::Long, false},
    {"INTEGER", FieldType::Long, false},      {"INT", FieldType::Long, false},
    {"INTEGER4", FieldType::Long, false},     {"SHORT", FieldType::Integer, false},
    {"SMALLINT", FieldType::Integer, false},  {"INTEGER2", FieldType::Integer, false},
    {"BYTE", FieldType::Byte, false},         {"TINYINT", FieldType::Byte, false},
    {"INTEGER1", FieldType::Byte, false},     {"TEXT", FieldType::Text, false},
    {"CHAR", FieldType::Text, false},         {"VARCHAR", FieldType::Text, false},
    {"CHARACTER", FieldType::Text, false},    {"STRING", FieldType::Text, false},
    {"ALPHANUMERIC", FieldType::Text, false}, {"NCHAR", FieldType::Text, false},
    {"NVARCHAR", FieldType::Text, false},     {"MEMO", FieldType::Memo, false},
    {"LONGTEXT", FieldType::Memo, false},     {"LONGCHAR", FieldType::Memo, false},
    {"NOTE", FieldType::Memo, false},         {"NTEXT", FieldType::Memo, false},
    {"CURRENCY", FieldType::Currency, false}, {"MONEY", FieldType::Currency, false},
    {"DATETIME", FieldType::Date, false},     {"DATE", FieldType::Date, false},
    {"TIME", FieldType::Date, false},         {"TIMESTAMP", FieldType::Date, false},
    {"DATE/TIME", FieldType::Date, false},    {"YESNO", FieldType::Boolean, false},
    {"YES/NO", FieldType::Boolean, false},    {"BIT", FieldType::Boolean, false},
    {"LOGICAL", FieldType::Boolean, false},   {"LOGICAL1", FieldType::Boolean, false},
    {"BOOLEAN", FieldType::Boolean, false},   {"COUNTER", FieldType::Long, true},
    {"AUTOINCREMENT", FieldType::Long, true}, {"IDENTITY", FieldType::Long, true},
    {"BINARY", FieldType::LongBinary, false}, {"VARBINARY", FieldType::LongBinary, false},
    {"LONGBINARY", FieldType::LongBinary, false}, {"OLEOBJECT", FieldType::LongBinary, false},
    {"IMAGE", FieldType::LongBinary, false},  {"GENERAL", FieldType::LongBinary, false},
    {"GUID", FieldType::Guid, false},         {"UNIQUEIDENTIFIER", FieldType::Guid, false},
};

} // namespace

FieldSchema fieldFromTypeWord(const QString &word, int size)
{
    // Upper-casing the word once lets the table hold only upper-case spellings, so "counter" and
    // "Counter" both find COUNTER. The search is linear and stops at the first match.
    const QString upper = word.toUpper();
    const auto type = std::find_if(std::begin(typeWords), std::end(typeWords),
                                   [&](const TypeWord &t) { return upper == QLatin1String(t.word); });
    if (type == std::end(typeWords))
        raise(Err::InvalidFieldType);
    FieldSchema field;
    field.type = type->type;
    // A text field without a size takes the largest; sizes of other types are fixed.
    field.size = field.type == FieldType::Text ? (size >= 0 ? size : 255) : defaultFieldSize(field.type);
    // Only an explicit size can fail here: TEXT(0) and TEXT(300) raise InvalidArgument, TEXT alone
    // gets 255, and TEXT(50) keeps 50.
    if (field.type == FieldType::Text && (field.size < 1 || field.size > 255))
        raise(Err::InvalidArgument);
    // "AUTOINCREMENT", for example, gives type Long with AutoIncrement added to the default
    // attributes.
    if (type->counter)
        field.attributes |= FieldAttr::AutoIncrement;
    return field;
}

} // namespace db::sql
