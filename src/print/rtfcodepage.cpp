/*
 * Maps RTF font charsets and code page numbers to text decoding. The formats module decodes three
 * code pages itself: 1252, 850 and 437. Every other page is decoded by a QStringDecoder chosen by
 * name through decoderName, and CodePageDecoder caches that decoder, or its absence, per code
 * page. A page with no name, or one the system cannot decode, falls back to 1252.
 */
#include "rtfcodepage.h"

#include "formats/codepage.h"

#include <optional>

namespace print::rtf {

namespace {

struct CharsetCodePage {
    int charset;
    int codePage;
};

// \fcharset values Windows writes, with their code pages; ANSI (0), default (1) and symbol (2) use the
// document's.
constexpr CharsetCodePage CharsetCodePages[] = {
    {77, 10000}, {128, 932}, {129, 949}, {130, 1361}, {134, 936}, {136, 950}, {161, 1253}, {162, 1254},
    {163, 1258}, {177, 1255}, {178, 1256}, {186, 1257}, {204, 1251}, {222, 874}, {238, 1250}, {254, 437},
    {255, 850},
};

struct NamedCodePage {
    int codePage;
    const char *name;
};

// Code pages whose decoder names do not follow "windows-N" or "IBMN".
constexpr NamedCodePage NamedCodePages[] = {
    {932, "Shift_JIS"}, {936, "GBK"}, {949, "windows-949"}, {950, "Big5"}, {1361, "johab"},
    {10000, "macintosh"},
};

// Empty for every page the formats module does not decode itself.
std::optional<db::formats::CodePage> sharedCodePage(int codePage)
{
    switch (codePage) {
    case 1252: return db::formats::CodePage::Windows1252;
    case 850: return db::formats::CodePage::Cp850;
    case 437: return db::formats::CodePage::Cp437;
    default: return std::nullopt;
    }
}

// Examples: 950 gives "Big5" from the table, 1251 gives "windows-1251", 866 gives "IBM866"; 20000
// matches nothing and gives an empty name, so no decoder is made for it.
QByteArray decoderName(int codePage)
{
    for (const NamedCodePage &named : NamedCodePages) {
        if (named.codePage == codePage)
            return named.name;
    }
    if (codePage == 874 || (codePage >= 1250 && codePage <= 1258))
        return "windows-" + QByteArray::number(codePage);
    if (codePage > 0 && codePage < 1000)
        return "IBM" + QByteArray::number(codePage);
    return {};
}

} // namespace

// A linear search of the 17 entries; charsets 0, 1, 2 and any unlisted value give 0, which the
// reader takes as "use the document's code page".
int codePageOfCharset(int charset)
{
    for (const CharsetCodePage &entry : CharsetCodePages) {
        if (entry.charset == charset)
            return entry.codePage;
    }
    return 0;
}

QString CodePageDecoder::decode(const QByteArray &bytes, int codePage)
{
    if (const std::optional<db::formats::CodePage> shared = sharedCodePage(codePage))
        return db::formats::decodeText(bytes, *shared);
    QStringDecoder *decoder = decoderFor(codePage);
    if (!decoder)
        return db::formats::decodeText(bytes, db::formats::CodePage::Windows1252);
    QString text = decoder->decode(bytes);
    text.replace(QChar(0x1A), QChar::ReplacementCharacter); // how the system marks a byte it cannot decode
    return text;
}

QStringDecoder *CodePageDecoder::decoderFor(int codePage)
{
    auto found = decoders.constFind(codePage);
    if (found != decoders.constEnd())
        return found->get();
    std::shared_ptr<QStringDecoder> decoder;
    const QByteArray name = decoderName(codePage);
    if (!name.isEmpty()) {
        // Stateless: each decode call stands alone, so a double-byte character split across two
        // calls is not joined.
        decoder = std::make_shared<QStringDecoder>(name.constData(), QStringConverter::Flag::Stateless);
        if (!decoder->isValid())
            decoder.reset();
    }
    // A null entry is cached too, so a page without a decoder is looked up only once and then
    // reads as 1252.
    decoders.insert(codePage, decoder);
    return decoder.get();
}

} // namespace print::rtf
