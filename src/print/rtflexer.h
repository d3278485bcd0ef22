#pragma once

#include <QByteArray>
#include <QString>

namespace print::rtf {

// One piece of RTF source.
struct Token {
    enum Kind {
        GroupStart, // {
        GroupEnd,   // }
        Word,       // \word or \wordN; a control symbol such as \~ is a word of one character
        Byte,       // \'hh
        Text,       // a run of plain characters, line ends removed
        Binary,     // the data of \binN, already skipped
        End,        // the end of the input
        Error,      // the input is no RTF; Lexer::error() says why
    };
    Kind kind = End;
    QByteArray text; // the word's name, the run's bytes
    bool hasParameter = false;
    int parameter = 0;
    char byte = 0;
};

// Splits RTF source into tokens. Refuses control bytes outside \bin data, malformed words and
// escapes, and \bin data reaching past the end.
class Lexer
{
public:
    // Reading begins at start.
    Lexer(const QByteArray &source, qsizetype start);

    Token next();
    qsizetype position() const { return pos; }
    QString error() const { return message; }

private:
    Token word();
    Token fail(const QString &why);

    const QByteArray &source;
    qsizetype pos = 0;
    QString message;
};

} // namespace print::rtf
