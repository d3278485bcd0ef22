/*
 * Maps an xBase header's language mark to a code page by a linear search of the DOS marks. It
 * decodes field bytes in that page, going through decodeText only when some byte is at or above
 * 0x80.
 */
#include "xbasetext.h"

#include "codepage.h"

namespace db::formats {

namespace {

// Language marks of the DOS code pages; every other mark is read as Windows-1252.
struct Mark {
    quint8 mark;
    CodePage page;
};

// xbaseCodePage searches these entries in order, and the first entry with a matching mark wins.
constexpr Mark dosMarks[] = {
    {0x01, CodePage::Cp437}, {0x02, CodePage::Cp850}, {0x09, CodePage::Cp437},
    {0x0A, CodePage::Cp850}, {0x0B, CodePage::Cp437}, {0x0D, CodePage::Cp437},
    {0x0E, CodePage::Cp850}, {0x0F, CodePage::Cp437}, {0x10, CodePage::Cp850},
    {0x11, CodePage::Cp437}, {0x12, CodePage::Cp850}, {0x14, CodePage::Cp850},
    {0x15, CodePage::Cp437}, {0x16, CodePage::Cp850}, {0x18, CodePage::Cp437},
    {0x19, CodePage::Cp437}, {0x1A, CodePage::Cp850}, {0x1B, CodePage::Cp437},
    {0x1D, CodePage::Cp850}, {0x25, CodePage::Cp850}, {0x37, CodePage::Cp850},
};

bool isAscii(const char *bytes, qsizetype size)
{
    for (qsizetype i = 0; i < size; ++i) {
        // The cast to quint8 keeps a signed char from turning a high byte negative and slipping
        // past the test.
        if (quint8(bytes[i]) >= 0x80)
            return false;
    }
    return true;
}

} // namespace

CodePage xbaseCodePage(quint8 mark)
{
    for (const Mark &m : dosMarks) {
        if (m.mark == mark)
            return m.page;
    }
    return CodePage::Windows1252;
}

QString xbaseDecode(const char *bytes, qsizetype size, CodePage page)
{
    if (isAscii(bytes, size))
        return QString::fromLatin1(bytes, size); // most list text: no table needed
    // fromRawData wraps the caller's bytes without copying them, so they only need to last for
    // this call.
    return decodeText(QByteArray::fromRawData(bytes, size), page);
}

} // namespace db::formats
