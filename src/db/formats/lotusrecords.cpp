#include "lotusrecords.h"

#include "codepage.h"

#include <QtEndian>

#include <cmath>
#include <cstring>

namespace db::formats {

namespace {

// Record types of the Release 2 layout.
const quint16 Wk1Bof = 0x00, Wk1Eof = 0x01, Wk1Range = 0x06, Wk1Number = 0x0E, Wk1Label = 0x0F;
const quint16 Wk1Mark = 0x0406;
// Record types of the Release 3 layout; Release 4 keeps them under its own mark.
const quint16 NewBof = 0x00, NewEof = 0x01, NewFormat = 0x13, NewLabel = 0x16, NewNumber = 0x17, NewStyle = 0x1B;
const quint16 SheetNameStyle = 0x36B0; // the style record's kind that names a sheet
const quint16 Wk3Mark = 0x1000, Wk4Mark = 0x1002;
const int NewBofLength = 26;
const quint8 DefaultGroup = 1; // LMBCS group 1, code page 850

// Release 2 format byte: bit 7 protection (clear), bits 4-6 the kind, bits 0-3 decimals or the special
// format. Special 1 is General, special 9 the full international date; kind 2 is currency.
quint8 formatByte(LotusStyle style)
{
    switch (style) {
    case LotusStyle::Currency:
        return 0x22;
    case LotusStyle::Date:
        return 0x79;
    case LotusStyle::General:
        break;
    }
    return 0x71;
}

const char LabelPrefix = '\''; // left aligned

void put8(QByteArray &out, quint8 value)
{
    out += char(value);
}

void put16(QByteArray &out, quint16 value)
{
    out += char(value & 0xFF);
    out += char(value >> 8);
}

void header(QByteArray &out, quint16 type, qsizetype length)
{
    put16(out, type);
    put16(out, quint16(length));
}

// Release 3 cell address: row, sheet, column.
void address(QByteArray &out, int row, int column)
{
    put16(out, quint16(row));
    put8(out, 0);
    put8(out, quint8(column));
}

} // namespace

QByteArray LotusRecords::opening(int lastRow, int lastColumn, const QByteArray &sheetName) const
{
    QByteArray out;
    if (m_version == LotusVersion::Wk1) {
        header(out, Wk1Bof, 2);
        put16(out, Wk1Mark);
        header(out, Wk1Range, 8);
        put16(out, 0); // first column
        put16(out, 0); // first row
        put16(out, quint16(lastColumn));
        put16(out, quint16(lastRow));
        return out;
    }
    header(out, NewBof, NewBofLength);
    const qsizetype body = out.size();
    put16(out, m_version == LotusVersion::Wk3 ? Wk3Mark : Wk4Mark);
    put16(out, 0x0004); // the worksheet kind of file
    address(out, 0, 0); // first cell in use
    address(out, lastRow, lastColumn);
    out.append(4, '\0');
    put8(out, DefaultGroup);
    out.append(NewBofLength - (out.size() - body), '\0');
    header(out, NewStyle, 4 + sheetName.size() + 1);
    put16(out, SheetNameStyle);
    put8(out, 0); // the sheet
    put8(out, 0);
    out += sheetName;
    out += '\0';
    return out;
}

void LotusRecords::label(QByteArray &out, int row, int column, const QByteArray &lmbcs) const
{
    if (m_version == LotusVersion::Wk1) {
        header(out, Wk1Label, 5 + 1 + lmbcs.size() + 1);
        put8(out, formatByte(LotusStyle::General));
        put16(out, quint16(column));
        put16(out, quint16(row));
    } else {
        header(out, NewLabel, 4 + 1 + lmbcs.size() + 1);
        address(out, row, column);
    }
    out += LabelPrefix;
    out += lmbcs;
    out += '\0';
}

void LotusRecords::number(QByteArray &out, int row, int column, double value, LotusStyle style) const
{
    if (m_version == LotusVersion::Wk1) {
        header(out, Wk1Number, 13);
        put8(out, formatByte(style));
        put16(out, quint16(column));
        put16(out, quint16(row));
        quint64 bits;
        std::memcpy(&bits, &value, sizeof bits);
        char bytes[8];
        qToLittleEndian(bits, bytes);
        out.append(bytes, 8);
        return;
    }
    header(out, NewNumber, 14);
    address(out, row, column);
    out += tenByteReal(value);
}

void LotusRecords::rowStyles(QByteArray &out, int row, const QList<LotusStyle> &columns) const
{
    if (m_version == LotusVersion::Wk1 || columns.isEmpty())
        return;
    // Each run: the format byte, two bytes of font and colour left at their defaults, a byte whose high
    // bit says a count of further columns follows.
    QByteArray runs;
    for (qsizetype c = 0; c < columns.size();) {
        qsizetype end = c + 1;
        while (end < columns.size() && columns[end] == columns[c] && end - c < 256)
            ++end;
        put8(runs, formatByte(columns[c]));
        put16(runs, 0);
        if (end - c > 1) {
            put8(runs, 0x80);
            put8(runs, quint8(end - c - 1));
        } else {
            put8(runs, 0);
        }
        c = end;
    }
    header(out, NewFormat, 4 + runs.size());
    put8(out, 0); // the sheet
    put8(out, 0); // formats of the row's cells
    put16(out, quint16(row));
    out += runs;
}

QByteArray LotusRecords::closing() const
{
    QByteArray out;
    header(out, m_version == LotusVersion::Wk1 ? Wk1Eof : NewEof, 0);
    return out;
}

int LotusRecords::longestLabel() const
{
    return m_version == LotusVersion::Wk1 ? 240 : 512;
}

QByteArray lmbcsText(const QString &text, const QString &field, qint64 row)
{
    const QByteArray bytes = encodeValue(text, CodePage::Cp850, field, row);
    QByteArray out;
    out.reserve(bytes.size());
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x20 && b != '\t' && b != '\n' && b != '\r') {
            out += char(0x0F); // the control group: the character moved up by 0x20
            out += char(b + 0x20);
        } else {
            out += c;
        }
    }
    return out;
}

QByteArray tenByteReal(double value)
{
    QByteArray out(10, '\0');
    if (value == 0)
        return out;
    int exponent = 0;
    const double fraction = std::frexp(std::fabs(value), &exponent); // in [0.5, 1)
    // 64 bits with the integer bit explicit: the double's 53 bits fit without rounding.
    const auto mantissa = static_cast<quint64>(std::ldexp(fraction, 64));
    const quint16 signAndExponent = quint16((value < 0 ? 0x8000 : 0) | ((exponent - 1 + 16383) & 0x7FFF));
    qToLittleEndian(mantissa, out.data());
    qToLittleEndian(signAndExponent, out.data() + 8);
    return out;
}

} // namespace db::formats
