#pragma once

#include <QList>
#include <QString>

namespace db::sql {

struct Token {
    enum class Kind { Word, Name, Text, Number, Date, Symbol, End };
    Kind kind = Kind::End;
    QString text;           // Name and Text without their quotes; Date as "yyyy-MM-dd hh:mm:ss"
    qsizetype position = 0; // offset in the SQL text

    bool isWord(const char *word) const; // a bare word, compared without case
    bool isSymbol(const char *symbol) const;
};

// Splits an SQL text of the program's dialect: [bracketed names], 'text' and "text" constants (quotes
// doubled inside), #date# literals, numbers, words (letters, digits, _ and $) and symbols. The list ends
// with an End token. Throws 3075 for an unterminated name, constant or date.
QList<Token> tokenize(const QString &sql);

} // namespace db::sql
