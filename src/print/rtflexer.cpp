/*
 * Turns RTF bytes into tokens on demand. next() gathers plain text up to a brace or backslash,
 * returns braces as group tokens, and hands a backslash to word(). word() reads one of three
 * things: a \'hh byte, a control symbol, or a control word with an optional signed parameter. The
 * position only moves forward, and the parser reads it to check what follows the document. Any
 * failure returns an Error token and keeps the reason for error().
 */
#include "rtflexer.h"

#include <algorithm>
#include <limits>

namespace print::rtf {

namespace {

// RTF limits a control word to 32 letters; its parameter is a signed 16- or 32-bit number.
constexpr int MaximumWordLetters = 32;
// Ten digits hold any 32-bit value and cannot overflow the 64-bit accumulator; a longer run is
// refused.
constexpr int MaximumParameterDigits = 10;

bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Bytes no text editor writes into RTF: a sign of a binary file.
bool isControlByte(unsigned char c) { return (c < 0x20 && c != '\t' && c != '\r' && c != '\n') || c == 0x7F; }

// Returns -1 for a non-hex character, which word() reports as a malformed escape.
int hexValue(char c)
{
    if (isDigit(c))
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace

Lexer::Lexer(const QByteArray &source, qsizetype start) : source(source), pos(start) {}

Token Lexer::fail(const QString &why)
{
    message = why;
    Token token;
    token.kind = Token::Error;
    return token;
}

Token Lexer::next()
{
    Token token;
    // Line ends are dropped from text runs because RTF gives them no meaning; tabs pass through as
    // text.
    while (pos < source.size()) {
        const char c = source[pos];
        if (c == '{' || c == '}' || c == '\\')
            break;
        ++pos;
        if (c == '\r' || c == '\n')
            continue;
        if (isControlByte(static_cast<unsigned char>(c)))
            return fail(QStringLiteral("binary data"));
        token.text += c;
    }
    // The run stops at a brace or backslash without taking it, so the next call starts there.
    if (!token.text.isEmpty()) {
        token.kind = Token::Text;
        return token;
    }
    if (pos >= source.size())
        return token; // End
    const char c = source[pos++];
    if (c == '{') {
        token.kind = Token::GroupStart;
        return token;
    }
    if (c == '}') {
        token.kind = Token::GroupEnd;
        return token;
    }
    return word();
}

Token Lexer::word()
{
    Token token;
    if (pos >= source.size())
        return fail(QStringLiteral("truncated"));
    const char first = source[pos];
    if (first == '\'') {
        // pos is at the quote, so the quote and two hex digits need pos + 3 bytes to exist.
        if (pos + 3 > source.size())
            return fail(QStringLiteral("truncated"));
        const int high = hexValue(source[pos + 1]);
        const int low = hexValue(source[pos + 2]);
        if (high < 0 || low < 0)
            return fail(QStringLiteral("malformed \\' escape"));
        pos += 3;
        token.kind = Token::Byte;
        // Example: \'e9 gives high 14 and low 9, so the byte is 14 * 16 + 9 = 233.
        token.byte = static_cast<char>(high * 16 + low);
        return token;
    }
    token.kind = Token::Word;
    // A single non-letter after the backslash is a control symbol, e.g. \~ or \{; it takes no
    // parameter and no space delimiter.
    if (!isLetter(first)) {
        if (isControlByte(static_cast<unsigned char>(first)))
            return fail(QStringLiteral("binary data"));
        ++pos;
        // A backslash before a line end is a paragraph mark.
        token.text = (first == '\r' || first == '\n') ? QByteArray("par") : QByteArray(1, first);
        return token;
    }
    // Example: \fs24 reads the letters "fs" and then the parameter 24; \li-360 reads the parameter
    // -360.
    while (pos < source.size() && isLetter(source[pos])) {
        token.text += source[pos++];
        if (token.text.size() > MaximumWordLetters)
            return fail(QStringLiteral("malformed control word"));
    }
    bool negative = false;
    if (pos < source.size() && source[pos] == '-') {
        negative = true;
        ++pos;
    }
    qint64 value = 0;
    int digits = 0;
    while (pos < source.size() && isDigit(source[pos])) {
        if (++digits > MaximumParameterDigits)
            return fail(QStringLiteral("malformed control word"));
        value = value * 10 + (source[pos++] - '0');
    }
    if (negative && digits == 0)
        return fail(QStringLiteral("malformed control word"));
    if (digits > 0) {
        token.hasParameter = true;
        value = negative ? -value : value;
        // Ten digits can exceed int (9999999999 does), so the value is clamped to the int range
        // instead of wrapping.
        value = std::clamp<qint64>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
        token.parameter = static_cast<int>(value);
    }
    // One space after a word delimits it and is not part of the following text.
    if (pos < source.size() && source[pos] == ' ')
        ++pos;
    // For \binN, the next N bytes are raw data and are stepped over here, so their control bytes
    // are never checked as text. A \bin without a parameter stays an ordinary word.
    if (token.text == "bin" && token.hasParameter) {
        if (token.parameter < 0)
            return fail(QStringLiteral("malformed control word"));
        if (token.parameter > source.size() - pos)
            return fail(QStringLiteral("truncated"));
        pos += token.parameter;
        token.kind = Token::Binary;
    }
    return token;
}

} // namespace print::rtf
