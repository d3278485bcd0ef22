#pragma once

#include <QString>
#include <QVariant>

namespace db {

// The classic engine's field type codes.
enum class FieldType : int {
    Boolean = 1,
    Byte = 2,
    Integer = 3,
    Long = 4,
    Currency = 5,
    Single = 6,
    Double = 7,
    Date = 8,
    Text = 10,
    LongBinary = 11,
    Memo = 12,
    Guid = 15,
};

// Field attribute bits.
namespace FieldAttr {
enum : qint32 {
    Fixed = 0x1,
    Variable = 0x2,
    AutoIncrement = 0x10,
    Updatable = 0x20,
    System = 0x2000,
    Hyperlink = 0x8000,
};
}

bool isValidFieldType(int code);
bool isTextType(FieldType type); // Text and Memo: take COLLATE NOCASE and zero-length rules
bool isFixedSize(FieldType type);

// Size in bytes the engine reports for a type; Text defaults to 50, Memo and LongBinary to 0.
int defaultFieldSize(FieldType type);

// Declared SQLite column type used when this engine creates a column.
QString declaredType(FieldType type, int size);

// Field type and size derived from a declared SQLite column type, for files made by other tools.
struct DerivedType {
    FieldType type;
    int size;
};
DerivedType deriveFieldType(const QString &declared);

// True is stored as -1 and False as 0, as the classic engine does.
constexpr qint64 StoredTrue = -1;

} // namespace db
