#include "paradoxfields.h"

#include "codepage.h"
#include "engineerror.h"
#include "legalnames.h"
#include "valuecodec.h"

#include <QtEndian>

#include <cmath>
#include <cstring>

namespace db::formats {

namespace {

const int MaxFields = 255;
const int MaxNameLength = 25;
const int MaxAlpha = 255;
const int MemoLeader = 10;  // short memos stay in the record; longer ones go to the .mb file
const int BlobPointer = 10; // offset, length and modification number after the leader
const int GuidLength = 38;  // {xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx}

// How each engine type is stored, per version (3.x, 4.x, 5.x). size 0 takes the column's own size.
struct Storage {
    quint8 type;
    int size;
    int leader;
};
struct TypeRow {
    FieldType source;
    Storage versions[3];
};

constexpr Storage Short{ParadoxType::Short, 2, 0};
constexpr Storage Long{ParadoxType::Long, 4, 0};
constexpr Storage Number{ParadoxType::Number, 8, 0};
constexpr Storage Money{ParadoxType::Currency, 8, 0};
constexpr Storage Logical{ParadoxType::Logical, 1, 0};
constexpr Storage Day{ParadoxType::Date, 4, 0};
constexpr Storage Timestamp{ParadoxType::Timestamp, 8, 0};
constexpr Storage Alpha{ParadoxType::Alpha, 0, 0};
constexpr Storage LongAlpha{ParadoxType::Alpha, MaxAlpha, 0};
constexpr Storage GuidAlpha{ParadoxType::Alpha, GuidLength, 0};
constexpr Storage Memo{ParadoxType::Memo, MemoLeader + BlobPointer, MemoLeader};
constexpr Storage Binary{ParadoxType::Binary, BlobPointer, 0};
constexpr Storage None{0, 0, 0};

// Before 5.x there is no Long, Logical or Timestamp: whole numbers become Number (exact to 2^53), Yes/No
// a Short of -1 or 0 as the engine stores it, and dates keep the day. 3.x has no blobs: a memo is text
// of at most 255 characters.
const TypeRow TypeTable[] = {
    {FieldType::Boolean, {Short, Short, Logical}},
    {FieldType::Byte, {Short, Short, Short}},
    {FieldType::Integer, {Short, Short, Short}},
    {FieldType::Long, {Number, Number, Long}},
    {FieldType::Currency, {Money, Money, Money}},
    {FieldType::Single, {Number, Number, Number}},
    {FieldType::Double, {Number, Number, Number}},
    {FieldType::Date, {Day, Day, Timestamp}},
    {FieldType::Text, {Alpha, Alpha, Alpha}},
    {FieldType::Memo, {LongAlpha, Memo, Memo}},
    {FieldType::LongBinary, {None, Binary, Binary}},
    {FieldType::Guid, {GuidAlpha, GuidAlpha, GuidAlpha}},
};

Storage storageFor(FieldType source, ParadoxVersion version, const QString &name)
{
    for (const TypeRow &row : TypeTable) {
        if (row.source == source && row.versions[int(version)].type != 0)
            return row.versions[int(version)];
    }
    throw EngineError(Err::InvalidFieldType, QStringLiteral("Invalid field data type. A Paradox 3.x table "
                                                            "cannot hold the binary field '%1'.")
                                                 .arg(name));
}

[[noreturn]] void tooLong(const ParadoxField &field, qint64 row, qsizetype length)
{
    throw EngineError(Err::FieldTooSmall,
                      QStringLiteral("%1 Field '%2', row %3: %4 characters, where the field holds at most %5.")
                          .arg(errorDescription(Err::FieldTooSmall), field.name)
                          .arg(row)
                          .arg(length)
                          .arg(field.size));
}

[[noreturn]] void doesNotFit(const ParadoxField &field, qint64 row, const QVariant &value)
{
    throw EngineError(
        Err::ConversionError,
        QStringLiteral("Data type conversion error. Field '%1', row %2: the value '%3' has no place "
                       "in this Paradox field.")
            .arg(field.name)
            .arg(row)
            .arg(value.toString()));
}

// Numbers are stored high byte first with the sign bit flipped, so that the bytes sort as the numbers do
// and a blank (all zero bytes) differs from every value; that is why the smallest Short and Long are
// not values but the blank.
void putShort(char *out, qint16 value)
{
    qToBigEndian<quint16>(quint16(value) ^ 0x8000u, out);
}

void putLong(char *out, qint32 value)
{
    qToBigEndian<quint32>(quint32(value) ^ 0x80000000u, out);
}

// A negative double has every bit inverted, a positive one only its sign bit, for the same sorting.
void putDouble(char *out, double value)
{
    quint64 bits;
    std::memcpy(&bits, &value, sizeof bits);
    bits = (bits >> 63) ? ~bits : bits ^ (quint64(1) << 63);
    qToBigEndian<quint64>(bits, out);
}

qint64 whole(const ParadoxField &field, qint64 row, const QVariant &value, qint64 limit)
{
    const qint64 n = value.toLongLong();
    if (n < -limit || n > limit)
        doesNotFit(field, row, value);
    return n;
}

double real(const ParadoxField &field, qint64 row, const QVariant &value)
{
    const double d = value.toDouble();
    if (!std::isfinite(d))
        doesNotFit(field, row, value);
    return d;
}

qint64 day(const ParadoxField &field, qint64 row, const QVariant &value)
{
    const qint64 n = paradoxDay(value.toDateTime().date());
    if (n < 1)
        doesNotFit(field, row, value);
    return n;
}

void putBlob(const ParadoxField &field, const QByteArray &data, char *out, BlobStore *blobs)
{
    if (data.isEmpty())
        return; // an empty memo is a blank one
    std::memcpy(out, data.constData(), std::min<qsizetype>(field.leader, data.size()));
    char *pointer = out + field.leader;
    if (data.size() > field.leader) {
        qToLittleEndian<quint32>(blobs->store(data), pointer);
        qToLittleEndian<quint16>(1, pointer + 8); // the .mb file's modification number
    }
    qToLittleEndian<quint32>(quint32(data.size()), pointer + 4);
}

void encodeValue(const ParadoxField &field, const QVariant &given, qint64 row, char *out, BlobStore *blobs)
{
    QVariant value;
    try {
        value = convertForField(given, field.source);
    } catch (const EngineError &) {
        doesNotFit(field, row, given);
    }
    if (value.isNull())
        return;
    switch (field.type) {
    case ParadoxType::Alpha: {
        const QByteArray bytes =
            formats::encodeValue(value.toString(), CodePage::Windows1252, field.name, row);
        if (bytes.size() > field.size)
            tooLong(field, row, bytes.size());
        std::memcpy(out, bytes.constData(), bytes.size());
        return;
    }
    case ParadoxType::Short:
        putShort(out, qint16(field.source == FieldType::Boolean ? (value.toBool() ? StoredTrue : 0)
                                                                : whole(field, row, value, 32767)));
        return;
    case ParadoxType::Long:
        putLong(out, qint32(whole(field, row, value, 2147483647)));
        return;
    case ParadoxType::Number:
    case ParadoxType::Currency:
        putDouble(out, real(field, row, value));
        return;
    case ParadoxType::Logical:
        *out = char(0x80 | (value.toBool() ? 1 : 0));
        return;
    case ParadoxType::Date:
        putLong(out, qint32(day(field, row, value)));
        return;
    case ParadoxType::Timestamp:
        putDouble(out, double(day(field, row, value)) * 86400000.0 +
                           value.toDateTime().time().msecsSinceStartOfDay());
        return;
    case ParadoxType::Memo:
        putBlob(field, formats::encodeValue(value.toString(), CodePage::Windows1252, field.name, row), out,
                blobs);
        return;
    case ParadoxType::Binary:
        putBlob(field, value.toByteArray(), out, blobs);
        return;
    }
}

} // namespace

QList<ParadoxField> paradoxFields(const QList<Column> &columns, ParadoxVersion version)
{
    if (columns.size() > MaxFields)
        raise(Err::TooManyFields);
    QStringList names;
    for (const Column &c : columns)
        names << c.name;
    names = legalFieldNames(names, MaxNameLength);
    QList<ParadoxField> fields;
    for (qsizetype i = 0; i < columns.size(); ++i) {
        const Storage storage = storageFor(columns[i].type, version, names[i]);
        ParadoxField field;
        field.name = names[i];
        field.source = columns[i].type;
        field.type = storage.type;
        field.size = storage.size ? storage.size : std::clamp(columns[i].size, 1, MaxAlpha);
        field.leader = storage.leader;
        fields << field;
    }
    return fields;
}

void encodeRecord(const QList<ParadoxField> &fields, const QList<QVariant> &row, qint64 rowNumber,
                  char *record, BlobStore *blobs)
{
    for (qsizetype i = 0; i < fields.size(); ++i) {
        encodeValue(fields[i], row.value(i), rowNumber, record, blobs);
        record += fields[i].size;
    }
}

qint64 paradoxDay(const QDate &date)
{
    static const qint64 dayOne = QDate(1, 1, 1).toJulianDay();
    return date.toJulianDay() - dayOne + 1;
}

} // namespace db::formats
