/*
 * Reads RTF into a QTextDocument in two stages. Parser::parse turns the lexer's tokens into
 * paragraphs made of runs, each with its character state, and fill then writes them into the
 * document in one edit block. A stack of GroupState entries mirrors the braces, so formatting set
 * inside a group ends with the group. Each control word is looked up in WordRules, and its Action
 * changes the top group, the font table or the current paragraph. Text and \'hh bytes wait in
 * pending until a word, a brace or the end of a font name, and are then decoded with the page of
 * the current font's charset or the document's code page.
 */
#include "rtf.h"

#include "rtfcodepage.h"
#include "rtflexer.h"

#include <QFont>
#include <QHash>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>

#include <cmath>
#include <vector>

namespace print {

namespace {

using rtf::Lexer;
using rtf::Token;

// Input over 16 MB is refused before any token is read.
constexpr qsizetype MaximumSize = 16 * 1024 * 1024;
// Opening a group at this depth fails, which bounds the groups stack however deeply the input
// nests.
constexpr int MaximumDepth = 100;
constexpr double DefaultPointSize = 12; // RTF's size before any \fs
// Caps \fs: \fs4000 would give 2000 points and becomes 1638.
constexpr double LargestPointSize = 1638;
constexpr int DefaultCodePage = 1252;

// What a control word does; Parser::word applies it to the current group, the font table or the
// paragraphs.
enum class Action {
    Ignorable,      // \\*: a destination to skip when not known
    Skip,           // a destination whose text is not part of the document
    FontTable,
    Font,
    FontCharset,
    DefaultFont,
    FontSize,
    Bold,
    Italic,
    Underline,
    UnderlineNone,
    Align,
    ParagraphDefaults,
    Plain,
    Paragraph,
    Character,
    Unicode,
    UnicodeSkip,
    CodePage,       // \ansicpgN
    CharacterSet,   // \ansi, \mac, \pc, \pca
};

struct WordRule {
    const char *name;
    Action action;
    int value = 0; // the character, alignment or code page the word stands for
};

// Words missing here are ignored by Parser::word, but they still count as their group's first
// word.
constexpr WordRule WordRules[] = {
    {"*", Action::Ignorable},
    {"author", Action::Skip}, {"buptim", Action::Skip}, {"colortbl", Action::Skip},
    {"comment", Action::Skip}, {"creatim", Action::Skip}, {"doccomm", Action::Skip},
    {"footer", Action::Skip}, {"footerf", Action::Skip}, {"footerl", Action::Skip},
    {"footerr", Action::Skip}, {"footnote", Action::Skip}, {"ftncn", Action::Skip},
    {"ftnsep", Action::Skip}, {"ftnsepc", Action::Skip}, {"header", Action::Skip},
    {"headerf", Action::Skip}, {"headerl", Action::Skip}, {"headerr", Action::Skip},
    {"info", Action::Skip}, {"keywords", Action::Skip}, {"listtable", Action::Skip},
    {"listoverridetable", Action::Skip}, {"object", Action::Skip}, {"objdata", Action::Skip},
    {"operator", Action::Skip}, {"pict", Action::Skip}, {"pntext", Action::Skip},
    {"pntxta", Action::Skip}, {"pntxtb", Action::Skip}, {"printim", Action::Skip},
    {"private", Action::Skip}, {"revtbl", Action::Skip}, {"revtim", Action::Skip},
    {"rxe", Action::Skip}, {"stylesheet", Action::Skip}, {"subject", Action::Skip},
    {"tc", Action::Skip}, {"title", Action::Skip}, {"txe", Action::Skip}, {"xe", Action::Skip},
    {"fonttbl", Action::FontTable},
    {"f", Action::Font}, {"fcharset", Action::FontCharset}, {"deff", Action::DefaultFont},
    {"fs", Action::FontSize}, {"b", Action::Bold}, {"i", Action::Italic},
    {"ul", Action::Underline}, {"uld", Action::Underline}, {"uldash", Action::Underline},
    {"uldashd", Action::Underline}, {"uldashdd", Action::Underline}, {"uldb", Action::Underline},
    {"ulhwave", Action::Underline}, {"ulldash", Action::Underline}, {"ulth", Action::Underline},
    {"ulthd", Action::Underline}, {"ulthdash", Action::Underline}, {"ulw", Action::Underline},
    {"ulwave", Action::Underline}, {"ululdbwave", Action::Underline},
    {"ulnone", Action::UnderlineNone},
    {"ql", Action::Align, Qt::AlignLeft}, {"qc", Action::Align, Qt::AlignHCenter},
    {"qr", Action::Align, Qt::AlignRight}, {"qj", Action::Align, Qt::AlignJustify},
    {"pard", Action::ParagraphDefaults}, {"plain", Action::Plain},
    {"par", Action::Paragraph}, {"page", Action::Paragraph}, {"sect", Action::Paragraph},
    {"row", Action::Paragraph},
    {"tab", Action::Character, '\t'}, {"cell", Action::Character, '\t'},
    {"line", Action::Character, 0x2028}, {"\\", Action::Character, '\\'},
    {"{", Action::Character, '{'}, {"}", Action::Character, '}'}, {"~", Action::Character, 0x00A0},
    {"_", Action::Character, 0x2011}, {"-", Action::Character, 0x00AD},
    {"emdash", Action::Character, 0x2014}, {"endash", Action::Character, 0x2013},
    {"emspace", Action::Character, 0x2003}, {"enspace", Action::Character, 0x2002},
    {"qmspace", Action::Character, 0x2005}, {"bullet", Action::Character, 0x2022},
    {"lquote", Action::Character, 0x2018}, {"rquote", Action::Character, 0x2019},
    {"ldblquote", Action::Character, 0x201C}, {"rdblquote", Action::Character, 0x201D},
    {"u", Action::Unicode}, {"uc", Action::UnicodeSkip},
    {"ansicpg", Action::CodePage},
    {"ansi", Action::CharacterSet, 1252}, {"mac", Action::CharacterSet, 10000},
    {"pc", Action::CharacterSet, 437}, {"pca", Action::CharacterSet, 850},
};

// Built once, on first use; the hash points into the constexpr table, which lives as long as the
// program, and gives null for unknown words.
const WordRule *ruleFor(const QByteArray &word)
{
    static const QHash<QByteArray, const WordRule *> rules = [] {
        QHash<QByteArray, const WordRule *> byName;
        for (const WordRule &rule : WordRules)
            byName.insert(rule.name, &rule);
        return byName;
    }();
    return rules.value(word);
}

// Compared as a whole: text joins the last run only while every field matches.
struct CharacterState {
    int font = -1; // -1: the document's default font
    double pointSize = DefaultPointSize;
    bool bold = false;
    bool italic = false;
    bool underline = false;

    bool operator==(const CharacterState &) const = default;
};

enum class Destination { Body, FontTable, Skip };

// Copied from the enclosing group at "{" and dropped at "}", so anything changed inside a group is
// undone when it closes.
struct GroupState {
    CharacterState characters;
    Qt::Alignment alignment = Qt::AlignLeft;
    int unicodeSkip = 1;
    Destination destination = Destination::Body;
    // Lets destination words such as \info or \fonttbl take effect only when they open their
    // group.
    bool first = true; // no control word read in this group yet
};

struct Run {
    QString text;
    CharacterState characters;
};

struct Paragraph {
    Qt::Alignment alignment = Qt::AlignLeft;
    std::vector<Run> runs;
    // An empty paragraph has no run to carry a format, so this state at its mark is what fill
    // gives its block.
    CharacterState endCharacters; // an empty paragraph's size and font
};

struct Font {
    QString name;
    int charset = 0;
};

// Characters that would change the document's structure if inserted as text: QTextDocument takes
// line ends and paragraph separators as new blocks and reserves the frame and object marks.
QChar storable(QChar c)
{
    const char16_t u = c.unicode();
    // U+2029 would split the block, so it becomes a line separator, which stays inside the block.
    if (u == 0x2029)
        return QChar(0x2028);
    // Other control characters, apart from tab, and the reserved marks give a null QChar, which
    // addText drops.
    if ((u < 0x20 && u != '\t') || u == 0x7F || u == 0xFFFC || u == 0xFDD0 || u == 0xFDD1 || u == 0xFFFE || u == 0xFFFF)
        return QChar();
    return c;
}

// Skipping leading whitespace lets a file that begins with spaces or blank lines still be checked
// for {\rtf.
qsizetype leadingSpace(const QByteArray &bytes)
{
    qsizetype start = 0;
    while (start < bytes.size() && QChar::isSpace(uchar(bytes[start])))
        ++start;
    return start;
}

class Parser
{
public:
    // The lexer starts after the leading whitespace, the same position parse checks for {\rtf.
    explicit Parser(const QByteArray &bytes) : bytes(bytes), lexer(bytes, leadingSpace(bytes)) {}

    bool parse();
    void fill(QTextDocument &document) const;
    QString error() const { return message; }

private:
    bool fail(const QString &why);
    bool handle(const Token &token);
    bool word(const Token &token);
    void addBytes(const QByteArray &text);
    void addText(const QString &text);
    void flush();
    void endParagraph();
    void endFontName();
    int codePage() const;
    QTextCharFormat format(const CharacterState &characters) const;

    GroupState &state() { return groups.back(); }

    const QByteArray &bytes;
    Lexer lexer;
    QString message;
    std::vector<GroupState> groups;
    // Starts with one empty paragraph, so body text always has a paragraph to join.
    std::vector<Paragraph> paragraphs{1};
    QHash<int, Font> fonts;
    // The font number whose table entry is being read; -1 until a \f appears inside the font
    // table.
    int definingFont = -1;
    QString fontName;
    int defaultFont = 0;
    int documentCodePage = DefaultCodePage;
    int skipCharacters = 0;
    QByteArray pending; // \'hh bytes and 8-bit text waiting to be decoded together (double-byte pages)
    rtf::CodePageDecoder decoder;
};

bool Parser::fail(const QString &why)
{
    message = why;
    return false;
}

bool Parser::parse()
{
    if (bytes.size() > MaximumSize)
        return fail(QStringLiteral("larger than 16 MB"));
    if (!QByteArrayView(bytes).sliced(lexer.position()).startsWith("{\\rtf"))
        return fail(QStringLiteral("not RTF"));
    for (;;) {
        const Token token = lexer.next();
        if (token.kind == Token::Error)
            return fail(lexer.error());
        if (token.kind == Token::End)
            return fail(groups.empty() ? QStringLiteral("not RTF") : QStringLiteral("truncated"));
        if (!handle(token))
            return false;
        // Parsing stops when the outermost group closes; whatever follows is checked below.
        if (groups.empty())
            break;
    }
    // Only whitespace and NUL bytes may follow the closing brace; anything else counts as
    // unbalanced.
    for (qsizetype i = lexer.position(); i < bytes.size(); ++i) {
        if (!QChar::isSpace(uchar(bytes[i])) && bytes[i] != '\0')
            return fail(QStringLiteral("unbalanced braces"));
    }
    if (paragraphs.size() > 1 && paragraphs.back().runs.empty())
        paragraphs.pop_back(); // the text ended with a paragraph mark
    return true;
}

bool Parser::handle(const Token &token)
{
    if (skipCharacters > 0 && token.kind != Token::GroupStart && token.kind != Token::GroupEnd) {
        if (token.kind == Token::Text && token.text.size() > skipCharacters) {
            const qsizetype skipped = skipCharacters;
            skipCharacters = 0;
            addBytes(token.text.sliced(skipped));
        } else {
            skipCharacters -= token.kind == Token::Text ? int(token.text.size()) : 1;
            skipCharacters = qMax(skipCharacters, 0);
        }
        return true;
    }
    switch (token.kind) {
    case Token::GroupStart:
        flush();
        skipCharacters = 0;
        if (groups.size() >= MaximumDepth)
            return fail(QStringLiteral("nested too deep"));
        // The new group inherits the enclosing group's state; the outermost group starts from
        // defaults.
        groups.push_back(groups.empty() ? GroupState() : state());
        state().first = true;
        return true;
    case Token::GroupEnd:
        flush();
        skipCharacters = 0;
        if (groups.empty())
            return fail(QStringLiteral("unbalanced braces"));
        // A font entry that closes without a ";" still gets its name.
        if (state().destination == Destination::FontTable)
            endFontName();
        groups.pop_back();
        return true;
    case Token::Text:
        if (groups.empty())
            return fail(QStringLiteral("not RTF"));
        addBytes(token.text);
        return true;
    case Token::Byte:
        // Bytes are only collected here, so two \'hh escapes forming one double-byte character are
        // decoded together.
        pending += token.byte;
        return true;
    case Token::Word:
        return word(token);
    case Token::Binary:
    case Token::End:
    case Token::Error:
        return true;
    }
    return true;
}

bool Parser::word(const Token &token)
{
    const WordRule *rule = ruleFor(token.text);
    GroupState &group = state();
    // first is read and cleared for every word, known or not, so a destination word counts only as
    // the first word of its group.
    const bool first = group.first;
    group.first = false;
    if (!rule)
        return true;
    // A word without a parameter, or with a nonzero one, turns a toggle on: \b and \b1 set bold,
    // \b0 clears it.
    const bool on = !token.hasParameter || token.parameter != 0;
    // Pending bytes belong to the formatting before this word, so they are decoded and stored
    // first.
    flush();
    switch (rule->action) {
    // \* skips its group whatever word follows; \fonttbl could not lift this, because it is no
    // longer the group's first word.
    case Action::Ignorable: group.destination = Destination::Skip; break;
    case Action::Skip:
        if (first)
            group.destination = Destination::Skip;
        break;
    case Action::FontTable:
        if (first && group.destination != Destination::Skip)
            group.destination = Destination::FontTable;
        break;
    case Action::Font:
        if (group.destination == Destination::FontTable) {
            // Indexing creates an empty entry, so a font exists even if its name never arrives.
            definingFont = token.parameter;
            fonts[definingFont];
        } else {
            group.characters.font = token.parameter;
        }
        break;
    case Action::FontCharset:
        if (group.destination == Destination::FontTable && definingFont >= 0)
            fonts[definingFont].charset = token.parameter;
        break;
    case Action::DefaultFont: defaultFont = token.parameter; break;
    case Action::FontSize:
        if (token.hasParameter && token.parameter > 0)
            group.characters.pointSize = qMin(token.parameter / 2.0, LargestPointSize);
        break;
    case Action::Bold: group.characters.bold = on; break;
    case Action::Italic: group.characters.italic = on; break;
    case Action::Underline: group.characters.underline = on; break;
    case Action::UnderlineNone: group.characters.underline = false; break;
    case Action::Align: group.alignment = Qt::Alignment(rule->value); break;
    case Action::ParagraphDefaults: group.alignment = Qt::AlignLeft; break;
    case Action::Plain: group.characters = CharacterState(); break;
    case Action::Paragraph:
        if (group.destination == Destination::Body)
            endParagraph();
        break;
    case Action::Character: addText(QString(QChar(char16_t(rule->value)))); break;
    case Action::Unicode:
        if (token.hasParameter) {
            const int unit = token.parameter < 0 ? token.parameter + 65536 : token.parameter;
            if (unit > 0 && unit <= 0xFFFF)
                addText(QString(QChar(char16_t(unit))));
            skipCharacters = group.unicodeSkip;
        }
        break;
    case Action::UnicodeSkip:
        if (token.hasParameter)
            group.unicodeSkip = qMax(token.parameter, 0);
        break;
    case Action::CodePage:
        if (token.hasParameter)
            documentCodePage = token.parameter;
        break;
    case Action::CharacterSet: documentCodePage = rule->value; break;
    }
    return true;
}

void Parser::addBytes(const QByteArray &text)
{
    // Outside the font table, text waits in pending for decoding. Inside it, text is split at
    // semicolons, so each name is decoded with its own font's page and stored before the next
    // entry begins.
    if (state().destination != Destination::FontTable) {
        pending += text;
        return;
    }
    // A font's name ends at a plain semicolon; an escaped one (\'3b) belongs to the name.
    qsizetype from = 0;
    // Example: the run "Times New Roman;" adds the 15 letters, flushes, ends the name, and sets
    // from to 16, leaving nothing after the semicolon.
    for (qsizetype end = text.indexOf(';'); end >= 0; end = text.indexOf(';', from)) {
        pending += text.sliced(from, end - from);
        flush();
        endFontName();
        from = end + 1;
    }
    pending += text.sliced(from);
}

int Parser::codePage() const
{
    // Example: a current font with \fcharset204 decodes as 1251; charset 0, or a font missing from
    // the table, uses \ansicpg or the \ansi, \mac, \pc or \pca page.
    const int font = groups.back().characters.font < 0 ? defaultFont : groups.back().characters.font;
    const auto found = fonts.constFind(font);
    const int ofCharset = found == fonts.constEnd() ? 0 : rtf::codePageOfCharset(found->charset);
    return ofCharset > 0 ? ofCharset : documentCodePage;
}

void Parser::flush()
{
    if (pending.isEmpty())
        return;
    // pending is emptied before addText runs, so no bytes are decoded twice.
    const QByteArray bytesToDecode = std::exchange(pending, QByteArray());
    addText(decoder.decode(bytesToDecode, codePage()));
}

void Parser::addText(const QString &text)
{
    const GroupState &group = state();
    // Skipped destinations keep no text; inside the font table, text builds the pending font name
    // instead of a run.
    if (group.destination == Destination::Skip)
        return;
    QString kept;
    kept.reserve(text.size());
    for (QChar c : text) {
        c = storable(c);
        if (!c.isNull())
            kept += c;
    }
    if (group.destination == Destination::FontTable) {
        fontName += kept;
        return;
    }
    if (kept.isEmpty())
        return;
    Paragraph &paragraph = paragraphs.back();
    // A new run starts when the character state differs from the last run's.
    if (paragraph.runs.empty() || paragraph.runs.back().characters != group.characters)
        paragraph.runs.push_back(Run{QString(), group.characters});
    paragraph.runs.back().text += kept;
    // The paragraph takes the alignment in force at its latest text; endParagraph sets it again at
    // the mark.
    paragraph.alignment = group.alignment;
}

void Parser::endParagraph()
{
    Paragraph &paragraph = paragraphs.back();
    paragraph.alignment = state().alignment;
    paragraph.endCharacters = state().characters;
    paragraphs.emplace_back();
}

void Parser::endFontName()
{
    // A blank name leaves the entry's name as it was; the collected name is cleared either way for
    // the next entry.
    if (definingFont >= 0 && !fontName.trimmed().isEmpty())
        fonts[definingFont].name = fontName.trimmed();
    fontName.clear();
}

QTextCharFormat Parser::format(const CharacterState &characters) const
{
    QTextCharFormat format;
    // A font number missing from the table, or one without a name, sets no family, so the
    // document's default font applies.
    const QString family = fonts.value(characters.font < 0 ? defaultFont : characters.font).name;
    if (!family.isEmpty())
        format.setFontFamilies(QStringList{family});
    format.setFontPointSize(characters.pointSize);
    format.setFontWeight(characters.bold ? QFont::Bold : QFont::Normal);
    format.setFontItalic(characters.italic);
    format.setFontUnderline(characters.underline);
    return format;
}

// Lone surrogates (a \u pair cut apart) become replacement characters, so the document holds valid text.
QString validText(const QString &text)
{
    QString valid = text;
    for (qsizetype i = 0; i < valid.size(); ++i) {
        const QChar c = valid[i];
        // A valid pair is stepped over whole, so its low half is not taken as a lone surrogate.
        if (c.isHighSurrogate() && i + 1 < valid.size() && valid[i + 1].isLowSurrogate())
            ++i;
        else if (c.isSurrogate())
            valid[i] = QChar::ReplacementCharacter;
    }
    return valid;
}

void Parser::fill(QTextDocument &document) const
{
    // A file read is where editing starts: nothing to undo, nothing modified.
    const bool undoRedo = document.isUndoRedoEnabled();
    // Undo is off while filling, so loading leaves no undo steps; the caller's setting comes back
    // afterwards.
    document.setUndoRedoEnabled(false);
    document.clear();
    QTextCursor cursor(&document);
    cursor.beginEditBlock();
    bool firstParagraph = true;
    for (const Paragraph &paragraph : paragraphs) {
        QTextBlockFormat blockFormat;
        blockFormat.setAlignment(paragraph.alignment);
        // The block's character format follows its first run, or for an empty paragraph the state
        // at its mark, so the block takes the font and size of its text.
        const QTextCharFormat endFormat = format(paragraph.runs.empty() ? paragraph.endCharacters : paragraph.runs.front().characters);
        // A cleared document already holds one block, so the first paragraph formats that block
        // instead of inserting another.
        if (firstParagraph) {
            cursor.setBlockFormat(blockFormat);
            cursor.setBlockCharFormat(endFormat);
            firstParagraph = false;
        } else {
            cursor.insertBlock(blockFormat, endFormat);
        }
        for (const Run &run : paragraph.runs)
            cursor.insertText(validText(run.text), format(run.characters));
    }
    cursor.endEditBlock();
    document.setUndoRedoEnabled(undoRedo);
    document.setModified(false);
}

} // namespace

bool readRtf(const QByteArray &bytes, QTextDocument &document, QString *error)
{
    // parse builds everything in the parser's own lists, and fill is reached only after it has
    // succeeded.
    Parser parser(bytes);
    if (!parser.parse()) {
        if (error)
            *error = parser.error();
        return false;
    }
    parser.fill(document);
    return true;
}

} // namespace print
