#pragma once

#include "format.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>

#include <optional>
#include <span>

namespace db::formats {

// How a memo file lays out its blocks.
enum class MemoKind {
    DBase3, // .dbt, 512-byte blocks, text ends with two 0x1A
    DBase4, // .dbt, 512-byte blocks, each memo led by FF FF 08 00 and its length
    FoxPro, // .fpt, 64-byte blocks, each memo led by its type and length (big-endian)
};

// What tells the xBase versions apart when writing.
struct XBaseVersion {
    const char *connectType;  // "dBase III", ...
    quint8 plainMark;         // first header byte without a memo file
    quint8 memoMark;          // ... and with one
    MemoKind memo;
    int maxFields;
    int numberWidth;          // widest N field the version takes
    bool visual;              // FoxPro 3.0: binary I/Y/T/B fields, 4-byte memo numbers, null flags, backlink
    bool fieldOffsets;        // FoxPro keeps each field's place in the record in its descriptor

    QString memoSuffix() const;
};

// Every version, and one by its connect type (nullptr for another type).
std::span<const XBaseVersion> xbaseVersions();
const XBaseVersion *xbaseVersion(const QString &connectType);

// One field of the new table.
struct XField {
    QString name;       // legal: at most 10 ASCII letters, digits and "_"
    char type = 'C';    // C N L D M, and on FoxPro 3.0 also I Y T B
    int width = 1;
    int decimals = 0;
    int offset = 0;     // in the record, after the deletion flag
    FieldType source = FieldType::Text;
    bool binary = false; // memo of bytes, not text
};

// The fields a table of these columns gets in the version: legal names, types and widths, in order.
// 3190 over the version's field count.
QList<XField> xbaseFields(const QList<Column> &columns, const XBaseVersion &version);

// The bytes of every record: the deletion flag, the fields and, on FoxPro 3.0, the null flags.
int xbaseRecordLength(const QList<XField> &fields, const XBaseVersion &version);

// The header up to the first record, counting `records` rows, stamped with the day of the last update.
QByteArray xbaseHeader(const QList<XField> &fields, const XBaseVersion &version, bool hasMemo, quint32 records,
                       QDate updated);

// The text an N field of that width holds for the number (right-aligned, blank-padded): the shortest
// decimal form that reads back as the same double, in exponent form when the plain one is too wide,
// with fewer digits only when even that does not fit. Currency keeps its four places when they fit.
// Nothing when the value cannot be shown (a whole number wider than the field, infinity).
std::optional<QByteArray> xbaseNumberText(double value, const XField &field);

// A currency amount as the whole number of ten-thousandths FoxPro 3.0 stores; the double nearest the
// largest amount counts as that amount. Nothing when out of range.
std::optional<qint64> currencyUnits(double value);

} // namespace db::formats
