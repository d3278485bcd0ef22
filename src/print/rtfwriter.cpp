/*
 * Turns a QTextDocument into one RTF byte string by walking its blocks and fragments once. Writer
 * builds the body first, and records each font family it meets as it goes. The font table must
 * come before the body in the output, so it is written afterwards and the body is appended to it.
 * The last character state written is kept, so each run emits only the properties that changed.
 * afterWord records whether a control word still lacks its delimiter, so plain text gets a
 * separating space only when one is needed.
 */
#include "rtf.h"

#include "formats/codepage.h"

#include <QFont>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextDocument>
#include <QTextFragment>

#include <optional>

namespace print {

namespace {

// What a run of characters is written with; \fs counts half points.
struct Characters {
    int font = 0;
    int halfPoints = 24;
    bool bold = false;
    bool italic = false;
    bool underline = false;
};

struct AlignmentWord {
    Qt::AlignmentFlag flag;
    const char *word;
};

// Checked in this order and the first flag set wins; left alignment, or any flag not listed, falls
// through to ql.
constexpr AlignmentWord AlignmentWords[] = {
    {Qt::AlignJustify, "qj"}, {Qt::AlignHCenter, "qc"}, {Qt::AlignRight, "qr"},
};

const char *alignmentWord(Qt::Alignment alignment)
{
    for (const AlignmentWord &entry : AlignmentWords) {
        if (alignment.testFlag(entry.flag))
            return entry.word;
    }
    return "ql";
}

class Writer
{
public:
    explicit Writer(const QTextDocument &document) : document(document) {}

    QByteArray write();

private:
    Characters resolve(const QTextCharFormat &format);
    int fontNumber(const QString &family);
    void select(const Characters &characters);
    void word(const char *name, std::optional<int> parameter = std::nullopt);
    void text(QStringView text, QByteArray &into, bool inFontName = false);
    void plain(char c, QByteArray &into);

    const QTextDocument &document;
    QStringList families;
    QByteArray body;
    // Empty until the first select(), so the first run writes every property rather than only the
    // changed ones.
    std::optional<Characters> current;
    // True while the last output was a control word with no delimiter yet; a letter or digit
    // written straight after it would be read as part of the word.
    bool afterWord = false;
};

QByteArray Writer::write()
{
    // Registering the default family first gives it index 0, which the \deff0 in the header refers
    // to.
    fontNumber(document.defaultFont().family()); // \deff0
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        word("pard");
        word(alignmentWord(block.blockFormat().alignment()));
        bool empty = true;
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.isValid())
                continue;
            select(resolve(fragment.charFormat()));
            text(fragment.text(), body);
            empty = false;
        }
        if (empty)
            select(resolve(block.charFormat())); // keeps an empty line's height
        word("par");
        body += '\n';
        // The newline already ends the \par word, so the next block's text needs no separating
        // space.
        afterWord = false;
    }
    QByteArray rtf = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1{\\fonttbl";
    for (qsizetype i = 0; i < families.size(); ++i) {
        rtf += "{\\f" + QByteArray::number(i) + "\\fnil ";
        // The space after \fnil delimits that word, and afterWord may still be set from the end of
        // the body.
        afterWord = false;
        text(families[i], rtf, true);
        rtf += ";}";
    }
    rtf += "}\n";
    rtf += body;
    rtf += "}\n";
    return rtf;
}

Characters Writer::resolve(const QTextCharFormat &format)
{
    const QFont font = format.font().resolve(document.defaultFont());
    // A font sized in pixels is converted at 96 pixels an inch, so 16 px becomes 12 pt.
    const double points = font.pointSizeF() > 0 ? font.pointSizeF() : font.pixelSize() * 72.0 / 96.0;
    Characters characters;
    characters.font = fontNumber(font.family());
    // Rounded and clamped, so 10.5 pt gives 21 and 0.4 pt gives 2.
    characters.halfPoints = qBound(2, qRound(points * 2), 3276);
    // DemiBold and every heavier weight count as bold.
    characters.bold = font.weight() >= QFont::DemiBold;
    characters.italic = font.italic();
    characters.underline = font.underline();
    return characters;
}

int Writer::fontNumber(const QString &family)
{
    // Each family is stored once, so a repeated family returns the index of its first appearance.
    const qsizetype index = families.indexOf(family);
    if (index >= 0)
        return int(index);
    families.append(family);
    return int(families.size() - 1);
}

void Writer::select(const Characters &characters)
{
    const bool all = !current.has_value();
    const Characters was = current.value_or(Characters());
    if (all || was.font != characters.font)
        word("f", characters.font);
    if (all || was.halfPoints != characters.halfPoints)
        word("fs", characters.halfPoints);
    if (all || was.bold != characters.bold)
        word(characters.bold ? "b" : "b0");
    if (all || was.italic != characters.italic)
        word(characters.italic ? "i" : "i0");
    if (all || was.underline != characters.underline)
        word(characters.underline ? "ul" : "ulnone");
    current = characters;
}

void Writer::word(const char *name, std::optional<int> parameter)
{
    body += '\\';
    body += name;
    if (parameter)
        body += QByteArray::number(*parameter);
    afterWord = true;
}

void Writer::plain(char c, QByteArray &into)
{
    if (afterWord)
        into += ' ';
    afterWord = false;
    into += c;
}

void Writer::text(QStringView text, QByteArray &into, bool inFontName)
{
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if (u == '\\' || u == '{' || u == '}') {
            into += '\\';
            into += char(u);
            afterWord = false;
        } else if (u == ';' && inFontName) {
            into += "\\'3b"; // a plain semicolon would end the name
            afterWord = false;
        } else if (u == '\t' || u == 0x2028) {
            into += u == '\t' ? "\\tab" : "\\line";
            afterWord = true;
        } else if (u >= 0x20 && u < 0x7F) {
            plain(char(u), into);
        } else if (u >= 0x7F && u != 0xFFFC) {
            // \uN is a signed 16-bit number; readers without Unicode take the 1252 byte after it.
            into += "\\u" + QByteArray::number(u > 0x7FFF ? int(u) - 65536 : int(u));
            afterWord = true;
            const std::optional<QByteArray> fallback = db::formats::encodeText(QString(c), db::formats::CodePage::Windows1252);
            if (fallback && fallback->size() == 1 && uchar(fallback->at(0)) >= 0x80) {
                into += "\\'" + fallback->toHex();
                afterWord = false;
            } else {
                plain('?', into);
            }
        }
    }
}

} // namespace

QByteArray writeRtf(const QTextDocument &document)
{
    // A fresh Writer on every call, so the font table and character state never carry over from
    // one document to the next.
    return Writer(document).write();
}

} // namespace print
