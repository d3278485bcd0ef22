#include "xbaselayout.h"

#include "engineerror.h"
#include "legalnames.h"

#include <QtEndian>

#include <charconv>
#include <cmath>
#include <limits>

namespace db::formats {

namespace {

const int NameLength = 10;
const int TextWidth = 254;      // the widest C field
const int DoubleDecimals = 6;   // shown places of a floating number; the text keeps every digit
const int BacklinkLength = 263; // FoxPro 3.0's room for the path of a database container

// 0x03: the Windows ANSI code page, 1252, in both the dBASE and the FoxPro lists.
const quint8 CodePageMark = 0x03;

const XBaseVersion versions[] = {
    {"dBase III", 0x03, 0x83, MemoKind::DBase3, 128, 19, false, false},
    {"dBase IV", 0x03, 0x8B, MemoKind::DBase4, 255, 20, false, false},
    {"dBase 5.0", 0x03, 0x8B, MemoKind::DBase4, 255, 20, false, false},
    {"FoxPro 2.0", 0x03, 0xF5, MemoKind::FoxPro, 255, 20, false, true},
    {"FoxPro 2.5", 0x03, 0xF5, MemoKind::FoxPro, 255, 20, false, true},
    {"FoxPro 2.6", 0x03, 0xF5, MemoKind::FoxPro, 255, 20, false, true},
    {"FoxPro 3.0", 0x30, 0x30, MemoKind::FoxPro, 255, 20, true, true},
};

struct Shape {
    char type;
    int width;
    int decimals;
};

// The field an engine type becomes; the widths of whole numbers hold their type's whole range.
Shape shapeFor(const Column &column, const XBaseVersion &version)
{
    const int numberWidth = version.numberWidth;
    switch (column.type) {
    case FieldType::Boolean:
        return {'L', 1, 0};
    case FieldType::Byte:
        return version.visual ? Shape{'I', 4, 0} : Shape{'N', 3, 0};
    case FieldType::Integer:
        return version.visual ? Shape{'I', 4, 0} : Shape{'N', 6, 0};
    case FieldType::Long:
        return version.visual ? Shape{'I', 4, 0} : Shape{'N', 11, 0};
    case FieldType::Currency:
        return version.visual ? Shape{'Y', 8, 4} : Shape{'N', numberWidth, 4};
    case FieldType::Single:
    case FieldType::Double:
        return version.visual ? Shape{'B', 8, DoubleDecimals} : Shape{'N', numberWidth, DoubleDecimals};
    case FieldType::Date:
        return version.visual ? Shape{'T', 8, 0} : Shape{'D', 8, 0};
    case FieldType::Memo:
    case FieldType::LongBinary:
        return {'M', version.visual ? 4 : 10, 0};
    case FieldType::Guid:
        return {'C', 38, 0};
    case FieldType::Text:
        break;
    }
    return {'C', std::clamp(column.size, 1, TextWidth), 0};
}

int nullFlagBytes(const QList<XField> &fields, const XBaseVersion &version)
{
    return version.visual ? int((fields.size() + 7) / 8) : 0;
}

void putLe16(char *at, quint16 v)
{
    qToLittleEndian(v, at);
}

void putLe32(char *at, quint32 v)
{
    qToLittleEndian(v, at);
}

void putDescriptor(QByteArray &header, const QByteArray &name, char type, int offset, int width, int decimals,
                   quint8 flags, const XBaseVersion &version)
{
    QByteArray d(32, '\0');
    d.replace(0, name.size(), name);
    d[11] = type;
    if (version.fieldOffsets)
        putLe32(d.data() + 12, quint32(offset));
    d[16] = char(quint8(width));
    d[17] = char(quint8(decimals));
    d[18] = char(flags);
    header += d;
}

// Writes the number into the buffer in the given form; the text or nothing when it does not fit.
std::optional<QByteArray> formatted(double value, std::chars_format form, std::optional<int> precision, int width)
{
    char buffer[400];
    const std::to_chars_result r = precision ? std::to_chars(buffer, buffer + sizeof buffer, value, form, *precision)
                                             : std::to_chars(buffer, buffer + sizeof buffer, value, form);
    if (r.ec != std::errc() || r.ptr - buffer > width)
        return std::nullopt;
    return QByteArray(buffer, r.ptr - buffer);
}

} // namespace

QString XBaseVersion::memoSuffix() const
{
    return memo == MemoKind::FoxPro ? QStringLiteral(".fpt") : QStringLiteral(".dbt");
}

std::span<const XBaseVersion> xbaseVersions()
{
    return versions;
}

const XBaseVersion *xbaseVersion(const QString &connectType)
{
    for (const XBaseVersion &v : versions) {
        if (connectType.trimmed().compare(QLatin1String(v.connectType), Qt::CaseInsensitive) == 0)
            return &v;
    }
    return nullptr;
}

QList<XField> xbaseFields(const QList<Column> &columns, const XBaseVersion &version)
{
    if (columns.size() > version.maxFields)
        raise(Err::TooManyFields);
    // dBASE names start with a letter: "1st" becomes "F1st" before the common rules apply.
    QStringList names;
    for (const Column &c : columns) {
        const bool letter = !c.name.isEmpty() && c.name[0].unicode() < 0x80 && c.name[0].isLetter();
        names << (letter || c.name.isEmpty() ? c.name : QLatin1Char('F') + c.name);
    }
    names = legalFieldNames(names, NameLength);
    QList<XField> fields;
    int offset = 1;
    for (qsizetype i = 0; i < columns.size(); ++i) {
        const Shape shape = shapeFor(columns[i], version);
        XField f;
        f.name = names[i];
        f.type = shape.type;
        f.width = shape.width;
        f.decimals = shape.decimals;
        f.offset = offset;
        f.source = columns[i].type;
        f.binary = columns[i].type == FieldType::LongBinary;
        offset += f.width;
        fields << f;
    }
    return fields;
}

int xbaseRecordLength(const QList<XField> &fields, const XBaseVersion &version)
{
    int length = 1;
    for (const XField &f : fields)
        length += f.width;
    return length + nullFlagBytes(fields, version);
}

QByteArray xbaseHeader(const QList<XField> &fields, const XBaseVersion &version, bool hasMemo, quint32 records,
                       QDate updated)
{
    const int descriptors = int(fields.size()) + (version.visual ? 1 : 0);
    const int length = 32 + 32 * descriptors + 1 + (version.visual ? BacklinkLength : 0);
    QByteArray header(32, '\0');
    header[0] = char(hasMemo ? version.memoMark : version.plainMark);
    header[1] = char(quint8(updated.year() - 1900));
    header[2] = char(quint8(updated.month()));
    header[3] = char(quint8(updated.day()));
    putLe32(header.data() + 4, records);
    putLe16(header.data() + 8, quint16(length));
    putLe16(header.data() + 10, quint16(xbaseRecordLength(fields, version)));
    if (version.visual && hasMemo)
        header[28] = 0x02;
    header[29] = char(CodePageMark);
    for (const XField &f : fields) {
        // Every field of FoxPro 3.0 may hold Null; a memo of bytes is marked binary.
        const quint8 flags = version.visual ? quint8(0x02 | (f.binary ? 0x04 : 0)) : 0;
        putDescriptor(header, f.name.toLatin1(), f.type, f.offset, f.width, f.decimals, flags, version);
    }
    if (version.visual) {
        const int at = xbaseRecordLength(fields, version) - nullFlagBytes(fields, version);
        putDescriptor(header, "_NullFlags", '0', at, nullFlagBytes(fields, version), 0, 0x05, version);
    }
    header += '\r';
    if (version.visual)
        header += QByteArray(BacklinkLength, '\0');
    return header;
}

std::optional<QByteArray> xbaseNumberText(double value, const XField &field)
{
    if (!std::isfinite(value))
        return std::nullopt;
    const int width = field.width;
    if (field.decimals == 0) {
        const double whole = std::round(value) + 0.0; // no "-0"
        return std::abs(whole) < 1e18 ? formatted(whole, std::chars_format::fixed, 0, width) : std::nullopt;
    }
    if (field.source == FieldType::Currency) {
        if (const std::optional<qint64> units = currencyUnits(value)) {
            const quint64 magnitude = *units < 0 ? 0 - quint64(*units) : quint64(*units);
            const QByteArray text = (*units < 0 ? QByteArray("-") : QByteArray()) + QByteArray::number(magnitude / 10000) +
                                    '.' + QByteArray::number(magnitude % 10000).rightJustified(4, '0');
            if (text.size() <= width)
                return text;
        }
    }
    if (std::optional<QByteArray> plain = formatted(value, std::chars_format::fixed, std::nullopt, width))
        return plain;
    for (int digits = 17; digits >= 1; --digits) {
        std::optional<QByteArray> exponent =
            digits == 17 ? formatted(value, std::chars_format::scientific, std::nullopt, width)
                         : formatted(value, std::chars_format::scientific, digits - 1, width);
        if (exponent)
            return exponent;
    }
    return std::nullopt;
}

std::optional<qint64> currencyUnits(double value)
{
    // 922337203685477.5807 itself is no double: its nearest, ...477.625, stands for it.
    const double largest = 922337203685477.625;
    if (!std::isfinite(value) || std::abs(value) > largest)
        return std::nullopt;
    const long double units = std::round(static_cast<long double>(value) * 10000.0L);
    if (units >= static_cast<long double>(std::numeric_limits<qint64>::max()))
        return std::numeric_limits<qint64>::max();
    if (units <= static_cast<long double>(std::numeric_limits<qint64>::min()))
        return std::numeric_limits<qint64>::min();
    return qint64(units);
}

} // namespace db::formats
