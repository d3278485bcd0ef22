#pragma once

#include "format.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QVariant>

namespace db::formats {

// The table versions the Paradox connect types write. 3.x knows only text, numbers and dates; 4.x adds
// memos kept in a .mb file; 5.x adds Long, Logical and Timestamp fields.
enum class ParadoxVersion { V3, V4, V5 };

// Paradox's own field type codes.
namespace ParadoxType {
enum : quint8 {
    Alpha = 0x01,
    Date = 0x02,
    Short = 0x03,
    Long = 0x04,
    Currency = 0x05,
    Number = 0x06,
    Logical = 0x09,
    Memo = 0x0C,
    Binary = 0x0D,
    Timestamp = 0x15,
};
}

// A field of a table being written: its legal name, the Paradox type it is stored as and the bytes it
// takes in a record. Memo and binary fields keep the first `leader` bytes of the value in the record,
// followed by where the rest lies in the .mb file.
struct ParadoxField {
    QString name;
    FieldType source = FieldType::Text;
    quint8 type = ParadoxType::Alpha;
    int size = 0;
    int leader = 0;

    bool isBlob() const { return type == ParadoxType::Memo || type == ParadoxType::Binary; }
};

// The fields a version stores the columns in, with names made legal (25 characters). 3190 for more
// than 255 fields; 3259 for a binary column in 3.x, which holds no blobs.
QList<ParadoxField> paradoxFields(const QList<Column> &columns, ParadoxVersion version);

// Where the .mb file keeps a value too long for its field's leader.
class BlobStore
{
public:
    virtual ~BlobStore() = default;
    // The value of the record's blob offset: the block's offset in the file and the entry within it.
    virtual quint32 store(const QByteArray &data) = 0;
};

// Writes one row into a record of the fields' layout (the record's bytes must be zero: Null is a record
// of zero bytes). Text goes in Windows-1252; a value that does not fit its field fails the export
// naming field and row (3163 for text too long, 3421 otherwise). blobs may be null when no field is a
// blob.
void encodeRecord(const QList<ParadoxField> &fields, const QList<QVariant> &row, qint64 rowNumber,
                  char *record, BlobStore *blobs);

// Day numbers as Paradox counts them: 1 is 1 January of the year 1.
qint64 paradoxDay(const QDate &date);

} // namespace db::formats
