#include "biffworkbook.h"

#include "biffsst.h"
#include "codepage.h"

namespace db::formats::biff {

namespace {

const char *const DateFormat = "yyyy-mm-dd";
const char *const DateTimeFormat = "yyyy-mm-dd hh:mm:ss";
const int FirstUserFormat = 164; // BIFF5 on: below are the built-in formats, 0 "General"

bool isWorkbook(Version version)
{
    return version == Version::Biff5 || version == Version::Biff8;
}

enum class Part { Globals, Sheet };

QByteArray bof(Version version, Part part)
{
    const int type = part == Part::Globals ? 0x0005 : 0x0010;
    switch (version) {
    case Version::Biff3:
        return record(Id::Bof3, Body().u16(0).u16(type).u16(0).data());
    case Version::Biff4:
        return record(Id::Bof4, Body().u16(0).u16(type).u16(0).data());
    case Version::Biff5:
        return record(Id::Bof5, Body().u16(0x0500).u16(type).u16(0x0DBB).u16(0x07CC).data());
    case Version::Biff8:
        break;
    }
    return record(Id::Bof5, Body().u16(0x0600).u16(type).u16(0x0DBB).u16(0x07CC).u32(0).u32(6).data());
}

// Older names travel in the code page; a character it lacks becomes "_".
QByteArray codePageName(const QString &name)
{
    QByteArray bytes;
    for (QChar c : name)
        bytes += encodeText(QString(c), CodePage::Windows1252).value_or(QByteArray("_"));
    return bytes;
}

QByteArray font(Version version)
{
    const QString name = QStringLiteral("Arial");
    Body body;
    body.u16(200).u16(0).u16(0x7FFF); // 10 points, plain, the window's text colour
    if (version == Version::Biff3 || version == Version::Biff4)
        return record(Id::Font3, body.bytes(shortByteString(name.toLatin1())).data());
    body.u16(400).u16(0).u8(0).u8(0).u8(0).u8(0);
    body.bytes(version == Version::Biff8 ? unicodeString(name, 1) : shortByteString(name.toLatin1()));
    return record(Id::Font5, body.data());
}

QByteArray format(Version version, int index, const QString &text)
{
    switch (version) {
    case Version::Biff3:
        return record(Id::Format3, shortByteString(text.toLatin1()));
    case Version::Biff4:
    case Version::Biff5:
        return record(Id::Format4, Body().u16(index).bytes(shortByteString(text.toLatin1())).data());
    case Version::Biff8:
        break;
    }
    return record(Id::Format4, Body().u16(index).bytes(unicodeString(text, 2)).data());
}

// The formats the XF records point at: BIFF3/4 list every one they use and count them from 0;
// later files list only their own, numbered from 164.
QByteArray formats(Version version, int &dateFormat)
{
    QByteArray out;
    int index = 0;
    if (!isWorkbook(version))
        out += format(version, index++, QStringLiteral("General"));
    else
        index = FirstUserFormat;
    dateFormat = index;
    out += format(version, index++, QString::fromLatin1(DateFormat));
    out += format(version, index++, QString::fromLatin1(DateTimeFormat));
    return out;
}

struct XfFields {
    bool style;
    int format;
    int used; // the attribute groups the record sets itself (bits 2 to 7 of its byte)
};

QByteArray xf(Version version, const XfFields &fields)
{
    const int kind = 0x01 | (fields.style ? 0x04 : 0); // locked; a style or a cell format
    const int parent = fields.style ? 0xFFF : 0;         // cells inherit from the Normal style
    const int colours = 64 | (65 << 7);                  // the window's own pattern colours
    switch (version) {
    case Version::Biff3:
        return record(Id::Xf3, Body().u8(0).u8(fields.format).u8(kind).u8(fields.used).u16(parent << 4).u16(0).u32(0).data());
    case Version::Biff4:
        return record(Id::Xf4, Body().u8(0).u8(fields.format).u16(kind | (parent << 4)).u8(0x20).u8(fields.used).u16(0).u32(0).data());
    case Version::Biff5:
        return record(Id::Xf5, Body().u16(0).u16(fields.format).u16(kind | (parent << 4)).u8(0x20).u8(fields.used).u32(colours).u32(0).data());
    case Version::Biff8:
        break;
    }
    return record(Id::Xf5, Body().u16(0).u16(fields.format).u16(kind | (parent << 4)).u8(0x20).u8(0).u8(0).u8(fields.used)
                               .u32(0).u32(0).u16(colours).data());
}

QByteArray styles(Version version)
{
    QByteArray out = record(Id::CodePage, Body().u16(version == Version::Biff8 ? 1200 : 1252).data());
    if (isWorkbook(version))
        out += record(Id::Window1, Body().u16(0).u16(0).u16(0x3A98).u16(0x2328).u16(0x0038).u16(0).u16(0).u16(1).u16(600).data());
    for (int i = 0; i < 4; ++i) // a reader skips font 4, so four stand for the one used
        out += font(version);
    int dateFormat = 0;
    out += formats(version, dateFormat);
    out += xf(version, {true, 0, 0});
    for (int i = 1; i < PlainCell; ++i)
        out += xf(version, {true, 0, 0xF4});
    out += xf(version, {false, 0, 0});
    out += xf(version, {false, dateFormat, 0x04});
    out += xf(version, {false, dateFormat + 1, 0x04});
    out += record(Id::Style, Body().u16(0x8000).u8(0).u8(0xFF).data()); // XF 0 is the built-in Normal style
    return out;
}

QByteArray boundSheet(Version version, qint64 sheetPos, const QString &name)
{
    Body body;
    body.u32(sheetPos).u8(0).u8(0); // visible worksheet
    body.bytes(version == Version::Biff8 ? unicodeString(name, 1) : shortByteString(codePageName(name)));
    return record(Id::BoundSheet, body.data());
}

QByteArray sheetHead(Version version, qint64 rows, int columns)
{
    QByteArray out = bof(version, Part::Sheet);
    if (!isWorkbook(version))
        out += styles(version);
    if (version == Version::Biff8)
        out += record(Id::Dimensions, Body().u32(0).u32(rows).u16(0).u16(columns).u16(0).data());
    else
        out += record(Id::Dimensions, Body().u16(0).u16(int(rows)).u16(0).u16(columns).u16(0).data());
    return out;
}

} // namespace

QByteArray fileHead(Version version, const QString &sheetName, qint64 rows, int columns, const SharedStrings *strings)
{
    if (!isWorkbook(version))
        return sheetHead(version, rows, columns);
    const QByteArray head = bof(version, Part::Globals) + styles(version);
    const qint64 sheetEntrySize = boundSheet(version, 0, sheetName).size();
    const QByteArray table = strings ? strings->records(head.size() + sheetEntrySize) : QByteArray();
    const QByteArray end = record(Id::Eof, {});
    const qint64 sheetPos = head.size() + sheetEntrySize + table.size() + end.size();
    return head + boundSheet(version, sheetPos, sheetName) + table + end + sheetHead(version, rows, columns);
}

QByteArray fileTail(Version version)
{
    QByteArray out;
    if (version == Version::Biff8)
        out += record(Id::Window2, Body().u16(0x06B6).u16(0).u16(0).u16(0x40).u16(0).u16(0).u16(0).u32(0).data());
    else
        out += record(Id::Window2, Body().u16(0x06B6).u16(0).u16(0).u32(0).data());
    out += record(Id::Eof, {});
    return out;
}

} // namespace db::formats::biff
