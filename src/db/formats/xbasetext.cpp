#include "xbasetext.h"

#include "codepage.h"

namespace db::formats {

namespace {

// The characters of bytes 0x80 to 0xFF in the original PC code page.
constexpr char16_t Dos437High[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};

// Language marks of the DOS code pages; every other mark is read as Windows-1252.
struct Mark {
    quint8 mark;
    XBaseCodePage page;
};

constexpr Mark dosMarks[] = {
    {0x01, XBaseCodePage::Dos437}, {0x02, XBaseCodePage::Dos850}, {0x09, XBaseCodePage::Dos437},
    {0x0A, XBaseCodePage::Dos850}, {0x0B, XBaseCodePage::Dos437}, {0x0D, XBaseCodePage::Dos437},
    {0x0E, XBaseCodePage::Dos850}, {0x0F, XBaseCodePage::Dos437}, {0x10, XBaseCodePage::Dos850},
    {0x11, XBaseCodePage::Dos437}, {0x12, XBaseCodePage::Dos850}, {0x14, XBaseCodePage::Dos850},
    {0x15, XBaseCodePage::Dos437}, {0x16, XBaseCodePage::Dos850}, {0x18, XBaseCodePage::Dos437},
    {0x19, XBaseCodePage::Dos437}, {0x1A, XBaseCodePage::Dos850}, {0x1B, XBaseCodePage::Dos437},
    {0x1D, XBaseCodePage::Dos850}, {0x25, XBaseCodePage::Dos850}, {0x37, XBaseCodePage::Dos850},
};

bool isAscii(const char *bytes, qsizetype size)
{
    for (qsizetype i = 0; i < size; ++i) {
        if (quint8(bytes[i]) >= 0x80)
            return false;
    }
    return true;
}

} // namespace

XBaseCodePage xbaseCodePage(quint8 mark)
{
    for (const Mark &m : dosMarks) {
        if (m.mark == mark)
            return m.page;
    }
    return XBaseCodePage::Windows1252;
}

QString xbaseDecode(const char *bytes, qsizetype size, XBaseCodePage page)
{
    if (isAscii(bytes, size))
        return QString::fromLatin1(bytes, size); // most list text: no table needed
    switch (page) {
    case XBaseCodePage::Windows1252:
        return decodeText(QByteArray::fromRawData(bytes, size), CodePage::Windows1252);
    case XBaseCodePage::Dos850:
        return decodeText(QByteArray::fromRawData(bytes, size), CodePage::Cp850);
    case XBaseCodePage::Dos437:
        break;
    }
    QString text(size, Qt::Uninitialized);
    QChar *out = text.data();
    for (qsizetype i = 0; i < size; ++i) {
        const quint8 b = quint8(bytes[i]);
        out[i] = b < 0x80 ? QChar(b) : QChar(Dos437High[b - 0x80]);
    }
    return text;
}

} // namespace db::formats
