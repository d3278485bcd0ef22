/*
 * Splits dialect SQL into tokens in one left-to-right pass over a text the Lexer holds by
 * reference, so it lives only inside tokenize. run skips blanks, lets next choose a scanner from
 * the first character, and closes the list with an End token at the text's length, which the
 * parser relies on. Each scanner moves m_at past what it consumes and raises 3075 for an
 * unterminated or malformed piece.
 */
#include "lexer.h"

#include "engineerror.h"
#include "valuecodec.h"

namespace db::sql {

bool Token::isWord(const char *word) const
{
    return kind == Kind::Word && text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
}

bool Token::isSymbol(const char *symbol) const
{
    return kind == Kind::Symbol && text == QLatin1String(symbol);
}

namespace {

class Lexer
{
public:
    explicit Lexer(const QString &sql) : m_sql(sql) {}

    QList<Token> run()
    {
        while (skipSpace())
            m_tokens << next();
        m_tokens << Token{Token::Kind::End, QString(), m_sql.size()};
        return m_tokens;
    }

private:
    bool skipSpace()
    {
        while (m_at < m_sql.size() && m_sql[m_at].isSpace())
            ++m_at;
        return m_at < m_sql.size();
    }

    [[noreturn]] void unterminated(qsizetype start) const { raise(Err::SyntaxInExpression, m_sql.mid(start)); }

    Token next()
    {
        const qsizetype start = m_at;
        const QChar c = m_sql[m_at];
        if (c == '[')
            return bracketed(start);
        if (c == '\'' || c == '"')
            return quoted(start, c);
        if (c == '#')
            return date(start);
        // A dot starts a number only before a digit, so ".5" is a number while a lone "." stays a
        // symbol for qualified names.
        if (c.isDigit() || (c == '.' && m_at + 1 < m_sql.size() && m_sql[m_at + 1].isDigit()))
            return number(start);
        if (c.isLetter() || c == '_') {
            // Words go on with digits, _ and $, as in Left$, but must begin with a letter or _.
            while (m_at < m_sql.size() && (m_sql[m_at].isLetterOrNumber() || m_sql[m_at] == '_' || m_sql[m_at] == '$'))
                ++m_at;
            return {Token::Kind::Word, m_sql.mid(start, m_at - start), start};
        }
        // "!=", "=<" and "=>" are stored as "<>", "<=" and ">=", so the parser sees one spelling
        // of each; a lone "!" stays a symbol for bang names.
        static const char *const pairs[] = {"<=", ">=", "<>", "!=", "=<", "=>"};
        for (const char *pair : pairs) {
            if (QStringView(m_sql).mid(m_at, 2) == QLatin1String(pair)) {
                m_at += 2;
                QString symbol = QLatin1String(pair);
                if (symbol == QLatin1String("!="))
                    symbol = QStringLiteral("<>");
                else if (symbol == QLatin1String("=<"))
                    symbol = QStringLiteral("<=");
                else if (symbol == QLatin1String("=>"))
                    symbol = QStringLiteral(">=");
                return {Token::Kind::Symbol, symbol, start};
            }
        }
        ++m_at;
        return {Token::Kind::Symbol, QString(c), start};
    }

    Token bracketed(qsizetype start)
    {
        // Brackets have no escape: the first "]" closes the name.
        const qsizetype end = m_sql.indexOf(']', start + 1);
        if (end < 0)
            unterminated(start);
        m_at = end + 1;
        return {Token::Kind::Name, m_sql.mid(start + 1, end - start - 1), start};
    }

    Token quoted(qsizetype start, QChar quote)
    {
        QString text;
        ++m_at;
        for (;;) {
            if (m_at >= m_sql.size())
                unterminated(start);
            const QChar c = m_sql[m_at++];
            if (c != quote) {
                text += c;
                continue;
            }
            // A doubled quote inside stands for one quote, so 'it''s' gives it's; a single one
            // closes the constant.
            if (m_at < m_sql.size() && m_sql[m_at] == quote) {
                text += quote;
                ++m_at;
                continue;
            }
            return {Token::Kind::Text, text, start};
        }
    }

    Token date(qsizetype start)
    {
        const qsizetype end = m_sql.indexOf('#', start + 1);
        if (end < 0)
            unterminated(start);
        // The literal is stored in the stored-date form, so later stages never see the user's
        // spelling; a date that does not parse raises 3075 with the whole #...# text.
        const QDateTime parsed = parseUserDate(m_sql.mid(start + 1, end - start - 1));
        if (!parsed.isValid())
            raise(Err::SyntaxInExpression, m_sql.mid(start, end - start + 1));
        m_at = end + 1;
        return {Token::Kind::Date, formatStoredDate(parsed), start};
    }

    Token number(qsizetype start)
    {
        while (m_at < m_sql.size() && (m_sql[m_at].isDigit() || m_sql[m_at] == '.'))
            ++m_at;
        // The exponent is taken only when a digit follows it, after an optional sign, so "1e5" is
        // one number while "1ex" gives the number 1 and the word "ex".
        if (m_at + 1 < m_sql.size() && (m_sql[m_at] == 'e' || m_sql[m_at] == 'E')) {
            qsizetype k = m_at + 1;
            if (m_sql[k] == '+' || m_sql[k] == '-')
                ++k;
            if (k < m_sql.size() && m_sql[k].isDigit()) {
                m_at = k;
                while (m_at < m_sql.size() && m_sql[m_at].isDigit())
                    ++m_at;
            }
        }
        const QString text = m_sql.mid(start, m_at - start);
        // Digits and dots are scanned freely first, so "1.2.3" is caught here as a whole.
        if (text.count('.') > 1)
            raise(Err::SyntaxInExpression, text);
        return {Token::Kind::Number, text, start};
    }

    const QString &m_sql;
    qsizetype m_at = 0;
    QList<Token> m_tokens;
};

} // namespace

QList<Token> tokenize(const QString &sql)
{
    return Lexer(sql).run();
}

} // namespace db::sql
