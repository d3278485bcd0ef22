/*
 * Builds the two huge-page filler halves once each, on first use, and draws 64 KB of random bytes
 * on each call.
 */
#include "filler.h"

namespace simulator {

namespace {
constexpr qsizetype garbageBytes = 64 * 1024;
constexpr qsizetype fillerHalf = 5 * 1024 * 1024 + 512;
} // namespace

const QByteArray &fillerLines()
{
    static const QByteArray filler = [] {
        QByteArray text;
        // Each line carries its number padded to seven digits, so no two lines are alike. Lines
        // are added until the size reaches fillerHalf, so the text ends a little past it.
        for (int line = 0; text.size() < fillerHalf; ++line)
            text += "<!-- " + QByteArray::number(line).rightJustified(7, '0') +
                    " lorem ipsum dolor sit amet, consectetur adipiscing elit, sed do eiusmod -->\r\n";
        return text;
    }();
    return filler;
}

const QByteArray &fillerParagraph()
{
    static const QByteArray filler = [] {
        QByteArray text = "<P>";
        // No comma or line end appears before the closing "</P>\r\n", so the paragraph is a single
        // item for a reader that splits at commas and line ends.
        while (text.size() < fillerHalf)
            text += "LOREM IPSUM DOLOR SIT AMET CONSECTETUR ADIPISCING ELIT ";
        return text + "</P>\r\n";
    }();
    return filler;
}

QByteArray garbage(SeededRandom &random)
{
    QByteArray bytes(garbageBytes, Qt::Uninitialized);
    for (char &c : bytes)
        c = static_cast<char>(random.next() & 0xFF);
    return bytes;
}

} // namespace simulator
