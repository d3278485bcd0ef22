#include "sqlentry.h"

#include "catalogue.h"
#include "engineerror.h"
#include "sqlite.h"
#include "valuecodec.h"

#include <algorithm>

namespace db {

bool SqlToken::is(const char *word) const
{
    return kind == Word && text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
}

namespace {

bool isWordStart(QChar c)
{
    return c.isLetter() || c == '_';
}

bool isWordChar(QChar c)
{
    return c.isLetterOrNumber() || c == '_' || c == '$';
}

} // namespace

QList<SqlToken> tokenizeSql(const QString &sql)
{
    QList<SqlToken> tokens;
    const qsizetype n = sql.size();
    qsizetype i = 0;
    const auto unterminated = [&](qsizetype start) { raise(Err::SyntaxInExpression, sql.mid(start)); };
    while (i < n) {
        const QChar c = sql[i];
        if (c.isSpace()) {
            ++i;
            continue;
        }
        const qsizetype start = i;
        if (c == '[') {
            const qsizetype end = sql.indexOf(']', i + 1);
            if (end < 0)
                unterminated(start);
            tokens << SqlToken{SqlToken::Name, sql.mid(i + 1, end - i - 1)};
            i = end + 1;
        } else if (c == '\'' || c == '"') {
            QString text;
            ++i;
            for (;;) {
                if (i >= n)
                    unterminated(start);
                if (sql[i] == c) {
                    if (i + 1 < n && sql[i + 1] == c) {
                        text += c;
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                text += sql[i++];
            }
            tokens << SqlToken{SqlToken::Text, text};
        } else if (c == '#') {
            const qsizetype end = sql.indexOf('#', i + 1);
            const QDateTime date = end < 0 ? QDateTime() : parseUserDate(sql.mid(i + 1, end - i - 1));
            if (!date.isValid())
                raise(Err::SyntaxInExpression, sql.mid(start));
            tokens << SqlToken{SqlToken::Date, formatStoredDate(date)};
            i = end + 1;
        } else if (c.isDigit() || (c == '.' && i + 1 < n && sql[i + 1].isDigit())) {
            while (i < n && (sql[i].isDigit() || sql[i] == '.'))
                ++i;
            if (i < n && (sql[i] == 'e' || sql[i] == 'E') && i + 1 < n &&
                (sql[i + 1].isDigit() || ((sql[i + 1] == '+' || sql[i + 1] == '-') && i + 2 < n && sql[i + 2].isDigit()))) {
                i += 2;
                while (i < n && sql[i].isDigit())
                    ++i;
            }
            tokens << SqlToken{SqlToken::Number, sql.mid(start, i - start)};
        } else if (isWordStart(c)) {
            while (i < n && isWordChar(sql[i]))
                ++i;
            tokens << SqlToken{SqlToken::Word, sql.mid(start, i - start)};
        } else {
            static const char *const pairs[] = {"<=", ">=", "<>", "!=", "||"};
            QString symbol = c;
            for (const char *p : pairs) {
                if (sql.mid(i, 2) == QLatin1String(p))
                    symbol = QLatin1String(p);
            }
            i += symbol.size();
            tokens << SqlToken{SqlToken::Symbol, symbol};
        }
    }
    // One statement: a closing ';' is allowed, anything after it is not.
    for (qsizetype k = 0; k < tokens.size(); ++k) {
        if (tokens[k].kind == SqlToken::Symbol && tokens[k].text == QLatin1String(";")) {
            if (k != tokens.size() - 1)
                raise(Err::InvalidStatement);
            tokens.removeLast();
        }
    }
    return tokens;
}

QString emitSqlite(const QList<SqlToken> &tokens, qsizetype from, qsizetype to)
{
    if (to < 0)
        to = tokens.size();
    QString out;
    for (qsizetype k = from; k < to; ++k) {
        const SqlToken &t = tokens[k];
        if (!out.isEmpty())
            out += ' ';
        switch (t.kind) {
        case SqlToken::Name:
            out += quoteName(t.text);
            break;
        case SqlToken::Text:
        case SqlToken::Date:
            out += quoteText(t.text);
            break;
        case SqlToken::Word:
            // The dialect's yes/no constants, in the form yes/no fields store them.
            if (t.is("TRUE") || t.is("YES"))
                out += QString::number(StoredTrue);
            else if (t.is("FALSE") || t.is("NO"))
                out += QStringLiteral("0");
            else
                out += t.text;
            break;
        case SqlToken::Symbol:
            // '/' always divides as real numbers. '*' and '/' bind equally from the left, so widening
            // the left operand here widens exactly the operand that '/' takes.
            out += t.text == QLatin1String("/") ? QStringLiteral("* 1.0 /") : t.text;
            break;
        default:
            out += t.text;
        }
    }
    return out;
}

namespace {

// Cursor over the tokens for the few statements parsed here.
class Reader
{
public:
    explicit Reader(const QList<SqlToken> &tokens) : m_tokens(tokens) {}

    bool atEnd() const { return m_pos >= m_tokens.size(); }
    const SqlToken *peek(qsizetype ahead = 0) const
    {
        return m_pos + ahead < m_tokens.size() ? &m_tokens[m_pos + ahead] : nullptr;
    }
    bool accept(const char *word)
    {
        if (peek() && peek()->is(word)) {
            ++m_pos;
            return true;
        }
        return false;
    }
    bool acceptSymbol(const char *symbol)
    {
        if (peek() && peek()->kind == SqlToken::Symbol && peek()->text == QLatin1String(symbol)) {
            ++m_pos;
            return true;
        }
        return false;
    }
    void expectSymbol(const char *symbol)
    {
        if (!acceptSymbol(symbol))
            fail();
    }
    void expect(const char *word)
    {
        if (!accept(word))
            fail();
    }
    QString name()
    {
        const SqlToken *t = peek();
        if (!t || (t->kind != SqlToken::Word && t->kind != SqlToken::Name))
            fail();
        ++m_pos;
        return t->text;
    }
    SqlToken next()
    {
        if (atEnd())
            fail();
        return m_tokens[m_pos++];
    }
    [[noreturn]] void fail() const
    {
        raise(Err::SyntaxInExpression, emitSqlite(m_tokens, std::min(m_pos, m_tokens.size())));
    }

private:
    const QList<SqlToken> &m_tokens;
    qsizetype m_pos = 0;
};

struct TypeWord {
    const char *word;
    FieldType type;
    bool counter;
};

const TypeWord typeWords[] = {
    {"DOUBLE", FieldType::Double, false},     {"FLOAT", FieldType::Double, false},
    {"FLOAT8", FieldType::Double, false},     {"NUMBER", FieldType::Double, false},
    {"NUMERIC", FieldType::Double, false},    {"IEEEDOUBLE", FieldType::Double, false},
    {"SINGLE", FieldType::Single, false},     {"REAL", FieldType::Single, false},
    {"FLOAT4", FieldType::Single, false},     {"IEEESINGLE", FieldType::Single, false},
    {"LONG", FieldType::Long, false},         {"INTEGER", FieldType::Long, false},
    {"INT", FieldType::Long, false},          {"INTEGER4", FieldType::Long, false},
    {"SHORT", FieldType::Integer, false},     {"SMALLINT", FieldType::Integer, false},
    {"INTEGER2", FieldType::Integer, false},  {"BYTE", FieldType::Byte, false},
    {"TINYINT", FieldType::Byte, false},      {"INTEGER1", FieldType::Byte, false},
    {"TEXT", FieldType::Text, false},         {"CHAR", FieldType::Text, false},
    {"VARCHAR", FieldType::Text, false},      {"CHARACTER", FieldType::Text, false},
    {"STRING", FieldType::Text, false},       {"ALPHANUMERIC", FieldType::Text, false},
    {"NCHAR", FieldType::Text, false},        {"NVARCHAR", FieldType::Text, false},
    {"MEMO", FieldType::Memo, false},         {"LONGTEXT", FieldType::Memo, false},
    {"LONGCHAR", FieldType::Memo, false},     {"NOTE", FieldType::Memo, false},
    {"CURRENCY", FieldType::Currency, false}, {"MONEY", FieldType::Currency, false},
    {"DATETIME", FieldType::Date, false},     {"DATE", FieldType::Date, false},
    {"TIME", FieldType::Date, false},         {"TIMESTAMP", FieldType::Date, false},
    {"YESNO", FieldType::Boolean, false},     {"YES", FieldType::Boolean, false},
    {"BIT", FieldType::Boolean, false},       {"LOGICAL", FieldType::Boolean, false},
    {"LOGICAL1", FieldType::Boolean, false},  {"BOOLEAN", FieldType::Boolean, false},
    {"COUNTER", FieldType::Long, true},       {"AUTOINCREMENT", FieldType::Long, true},
    {"IDENTITY", FieldType::Long, true},      {"BINARY", FieldType::LongBinary, false},
    {"VARBINARY", FieldType::LongBinary, false}, {"LONGBINARY", FieldType::LongBinary, false},
    {"OLEOBJECT", FieldType::LongBinary, false}, {"IMAGE", FieldType::LongBinary, false},
    {"GENERAL", FieldType::LongBinary, false}, {"GUID", FieldType::Guid, false},
    {"UNIQUEIDENTIFIER", FieldType::Guid, false},
};

QStringList columnList(Reader &r)
{
    QStringList names;
    r.expectSymbol("(");
    do {
        names << r.name();
        if (!r.accept("ASC"))
            r.accept("DESC");
    } while (r.acceptSymbol(","));
    r.expectSymbol(")");
    return names;
}

void addKeyIndex(TableSchema &table, const QString &name, const QStringList &fields, bool primary)
{
    IndexSchema index;
    index.name = name.isEmpty() ? (primary ? QStringLiteral("PrimaryKey") : QStringLiteral("Index_") + fields.join('_'))
                                : name;
    for (const QString &f : fields)
        index.fields << IndexField{f, false};
    index.primary = primary;
    index.unique = true;
    index.required = primary;
    table.indexes << index;
}

TableSchema parseCreateTable(const QList<SqlToken> &tokens)
{
    Reader r(tokens);
    r.expect("CREATE");
    r.expect("TABLE");
    TableSchema table;
    table.name = r.name();
    r.expectSymbol("(");
    do {
        QString constraintName;
        if (r.accept("CONSTRAINT"))
            constraintName = r.name();
        if (r.accept("PRIMARY")) {
            r.expect("KEY");
            addKeyIndex(table, constraintName, columnList(r), true);
            continue;
        }
        if (r.accept("UNIQUE")) {
            addKeyIndex(table, constraintName, columnList(r), false);
            continue;
        }
        if (!constraintName.isEmpty())
            r.fail();
        FieldSchema field;
        field.name = r.name();
        const SqlToken typeToken = r.next();
        QString word = typeToken.text.toUpper();
        if (typeToken.kind != SqlToken::Word)
            r.fail();
        if (word == QLatin1String("DATE") && r.acceptSymbol("/"))
            r.expect("TIME");
        else if (word == QLatin1String("YES") && r.acceptSymbol("/"))
            r.expect("NO");
        const auto type = std::find_if(std::begin(typeWords), std::end(typeWords),
                                       [&](const TypeWord &t) { return word == QLatin1String(t.word); });
        if (type == std::end(typeWords))
            raise(Err::InvalidFieldType);
        field.type = type->type;
        field.size = field.type == FieldType::Text ? 255 : defaultFieldSize(field.type);
        if (type->counter)
            field.attributes |= FieldAttr::AutoIncrement;
        if (r.acceptSymbol("(")) {
            const SqlToken size = r.next();
            if (size.kind != SqlToken::Number)
                r.fail();
            if (field.type == FieldType::Text)
                field.size = size.text.toInt();
            while (r.acceptSymbol(","))
                r.next();
            r.expectSymbol(")");
        }
        for (;;) {
            QString name;
            if (r.accept("CONSTRAINT"))
                name = r.name();
            if (r.accept("NOT")) {
                r.expect("NULL");
                field.required = true;
            } else if (r.accept("NULL")) {
            } else if (r.accept("PRIMARY")) {
                r.expect("KEY");
                addKeyIndex(table, name, {field.name}, true);
            } else if (r.accept("UNIQUE")) {
                addKeyIndex(table, name, {field.name}, false);
            } else if (r.accept("DEFAULT")) {
                const SqlToken value = r.next();
                field.defaultValue = value.kind == SqlToken::Text ? '"' + value.text + '"' : value.text;
            } else if (!name.isEmpty()) {
                r.fail(); // a constraint name must name a constraint
            } else {
                break;
            }
        }
        table.fields << field;
    } while (r.acceptSymbol(","));
    r.expectSymbol(")");
    if (!r.atEnd())
        r.fail();
    for (const IndexSchema &index : std::as_const(table.indexes)) {
        for (const IndexField &f : index.fields) {
            if (table.fieldIndex(f.name) < 0)
                raise(Err::InvalidFieldInIndex, f.name);
        }
    }
    return table;
}

bool isClauseWord(const SqlToken &t)
{
    return t.is("WHERE") || t.is("ORDER") || t.is("GROUP") || t.is("HAVING") || t.is("UNION") ||
           t.is("JOIN") || t.is("INNER") || t.is("LEFT") || t.is("RIGHT") || t.is("OUTER") || t.is("IN");
}

// A call of an aggregate function folds many rows into one, so such a query has no row keys.
bool isAggregateCall(const QList<SqlToken> &tokens, qsizetype k)
{
    static const char *const aggregates[] = {"COUNT", "SUM", "AVG", "MIN", "MAX", "FIRST", "LAST", "STDEV",
                                             "STDEVP", "VAR", "VARP", "TOTAL", "GROUP_CONCAT"};
    if (k + 1 >= tokens.size() || tokens[k + 1].kind != SqlToken::Symbol || tokens[k + 1].text != QLatin1String("("))
        return false;
    return std::any_of(std::begin(aggregates), std::end(aggregates), [&](const char *w) { return tokens[k].is(w); });
}

// SELECT list FROM one table [[AS] alias] [WHERE ...] [ORDER BY ...], with no grouping or joins.
void planKeyedSelect(const QList<SqlToken> &tokens, const Catalogue &catalogue, SqlPlan &plan)
{
    qsizetype fromAt = -1, whereAt = tokens.size();
    int depth = 0;
    for (qsizetype k = 1; k < tokens.size(); ++k) {
        const SqlToken &t = tokens[k];
        if (t.kind == SqlToken::Symbol && t.text == QLatin1String("("))
            ++depth;
        else if (t.kind == SqlToken::Symbol && t.text == QLatin1String(")"))
            --depth;
        if (depth != 0)
            continue;
        if (t.is("DISTINCT") || t.is("DISTINCTROW") || t.is("TOP") || t.is("INTO") || t.is("GROUP") ||
            t.is("HAVING") || t.is("UNION") || t.is("JOIN") || isAggregateCall(tokens, k))
            return;
        if (fromAt < 0 && t.is("FROM"))
            fromAt = k;
        else if (fromAt >= 0 && whereAt == tokens.size() && (t.is("WHERE") || t.is("ORDER")))
            whereAt = k;
    }
    if (fromAt < 0 || fromAt + 1 >= tokens.size())
        return;
    const qsizetype fromEnd = whereAt;
    const SqlToken &table = tokens[fromAt + 1];
    if (table.kind != SqlToken::Word && table.kind != SqlToken::Name)
        return;
    const qsizetype extra = fromEnd - (fromAt + 2);
    if (extra > 2 || (extra == 2 && !tokens[fromAt + 2].is("AS")) ||
        (extra >= 1 && (tokens[fromEnd - 1].kind != SqlToken::Word && tokens[fromEnd - 1].kind != SqlToken::Name)) ||
        (extra == 1 && isClauseWord(tokens[fromAt + 2])))
        return;
    const TableSchema *base = catalogue.table(table.text);
    if (!base || !base->hasRowId)
        return;
    plan.keyed = true;
    plan.baseTable = base->name;
    plan.columns = emitSqlite(tokens, 1, fromAt);
    plan.from = emitSqlite(tokens, fromAt + 1, fromEnd);
    plan.tail = emitSqlite(tokens, whereAt);
    // WHERE and ORDER BY may name a column by its alias in the select list; the keys query then
    // selects the list too, so that the alias means the same there.
    QStringList aliases;
    for (qsizetype k = 2; k < fromAt; ++k) {
        if (tokens[k - 1].is("AS") && (tokens[k].kind == SqlToken::Word || tokens[k].kind == SqlToken::Name))
            aliases << tokens[k].text;
    }
    const bool tailUsesAlias = std::any_of(tokens.begin() + whereAt, tokens.end(), [&](const SqlToken &t) {
        return (t.kind == SqlToken::Word || t.kind == SqlToken::Name) &&
               aliases.contains(t.text, Qt::CaseInsensitive);
    });
    plan.keyList = tailUsesAlias ? QStringLiteral("_rowid_, ") + plan.columns : QStringLiteral("_rowid_");
}

// Parentheses must pair up, and '?' is no part of the dialect outside text: SQLite would take it for a
// parameter and quietly bind Null to it.
void checkBalance(const QList<SqlToken> &tokens)
{
    int depth = 0;
    for (const SqlToken &t : tokens) {
        if (t.kind != SqlToken::Symbol)
            continue;
        if (t.text == QLatin1String("("))
            ++depth;
        else if (t.text == QLatin1String(")"))
            --depth;
        if (depth < 0 || t.text == QLatin1String("?"))
            raise(Err::SyntaxInExpression, t.text);
    }
    if (depth != 0)
        raise(Err::SyntaxInExpression, QStringLiteral("("));
}

// The name that follows the first use of a word at the top level ("INTO t", "FROM t").
QString nameAfter(const QList<SqlToken> &tokens, const char *word)
{
    for (qsizetype k = 0; k + 1 < tokens.size(); ++k) {
        if (tokens[k].is(word))
            return tokens[k + 1].text;
    }
    return {};
}

} // namespace

Statement prepareUserSql(Connection &connection, const QString &sqlite)
{
    try {
        return connection.prepare(sqlite);
    } catch (const EngineError &e) {
        // What SQLite cannot prepare and the error mapping cannot name is a fault of the text itself.
        if (e.number() != Err::ReservedError)
            throw;
        raise(Err::SyntaxInExpression, e.description());
    }
}

SqlPlan planSql(const QString &sql, const Catalogue &catalogue)
{
    const QList<SqlToken> tokens = tokenizeSql(sql);
    if (tokens.isEmpty())
        raise(Err::InvalidStatement);
    checkBalance(tokens);
    SqlPlan plan;
    plan.sqlite = emitSqlite(tokens);
    const SqlToken &first = tokens.first();
    if (first.is("SELECT")) {
        plan.kind = SqlKind::Select;
        planKeyedSelect(tokens, catalogue, plan);
    } else if (first.is("INSERT")) {
        plan.kind = SqlKind::Insert;
        plan.target = nameAfter(tokens, "INTO");
    } else if (first.is("UPDATE")) {
        plan.kind = SqlKind::Update;
        plan.target = tokens.size() > 1 ? tokens[1].text : QString();
    } else if (first.is("DELETE")) {
        plan.kind = SqlKind::Delete;
        plan.target = nameAfter(tokens, "FROM");
    } else if (first.is("CREATE") && tokens.size() > 1 && tokens[1].is("TABLE")) {
        plan.kind = SqlKind::CreateTable;
        plan.createTable = parseCreateTable(tokens);
    } else if (first.is("DROP") && tokens.size() == 3 && tokens[1].is("TABLE")) {
        plan.kind = SqlKind::DropTable;
        plan.dropTable = tokens[2].text;
    } else {
        raise(Err::InvalidStatement);
    }
    return plan;
}

} // namespace db
