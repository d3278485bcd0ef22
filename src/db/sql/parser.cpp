/*
 * Parses one statement of the dialect by recursive descent over the tokens from tokenize and
 * builds a Statement: a SELECT with unions or a crosstab, INSERT, UPDATE, DELETE, CREATE, DROP or
 * ALTER. The cursor m_at only moves forward, and peek and take clamp to the final End token, so
 * reading past the end keeps giving End. The token list never changes after construction, so the
 * references that peek and take return stay valid. Every recursive rule opens a Nesting guard on
 * m_depth, and each operator chain deepens once per link, so text nested past maxNesting raises
 * 3075 before the stack runs out. Failures raise engine errors, and 3075 carries the SQL from the
 * failing token on.
 */
#include "parser.h"

#include "engineerror.h"
#include "lexer.h"
#include "nesting.h"

#include <cmath>

namespace db::sql {

namespace {

class Parser
{
public:
    // tokenize runs here, so an unterminated constant raises 3075 before parsing starts; m_sql is
    // a reference, so the parser must not outlive the text.
    explicit Parser(const QString &sql) : m_sql(sql), m_tokens(tokenize(sql)) {}

    Statement statement()
    {
        Statement s;
        // A PARAMETERS clause may come before any kind of statement.
        if (accept("PARAMETERS"))
            parameters(s);
        if (peek().isWord("TRANSFORM")) {
            s.kind = Statement::Kind::Select;
            s.select = crosstab();
        } else if (peek().isWord("SELECT") || peek().isSymbol("(")) {
            s.kind = Statement::Kind::Select;
            s.select = selectWithUnion();
        } else if (accept("INSERT")) {
            insert(s);
        } else if (accept("UPDATE")) {
            update(s);
        } else if (accept("DELETE")) {
            remove(s);
        } else if (accept("CREATE")) {
            create(s);
        } else if (accept("DROP")) {
            drop(s);
        } else if (accept("ALTER")) {
            alter(s);
        } else {
            raise(Err::InvalidStatement);
        }
        // The closing semicolon is optional. Any token left after it is an error: the select
        // punctuation error for a select, and 3075 from that token otherwise.
        acceptSymbol(";");
        if (peek().kind != Token::Kind::End) {
            if (s.kind == Statement::Kind::Select)
                raise(Err::SelectPunctuation);
            failExpression(peek());
        }
        return s;
    }

private:
    // ---- token helpers ----------------------------------------------------------------------

    const Token &peek(qsizetype ahead = 0) const
    {
        // Clamping to the last index gives End for any lookahead past the list.
        const qsizetype at = std::min(m_at + ahead, m_tokens.size() - 1);
        return m_tokens[at];
    }
    // The cursor may pass the end, but the index read is clamped, so later peeks still see End.
    const Token &take() { return m_tokens[std::min(m_at++, m_tokens.size() - 1)]; }
    bool accept(const char *word)
    {
        if (!peek().isWord(word))
            return false;
        ++m_at;
        return true;
    }
    bool acceptSymbol(const char *symbol)
    {
        if (!peek().isSymbol(symbol))
            return false;
        ++m_at;
        return true;
    }
    void expect(const char *word)
    {
        if (!accept(word))
            failExpression(peek());
    }
    void expectSymbol(const char *symbol)
    {
        if (!acceptSymbol(symbol))
            failExpression(peek());
    }
    [[noreturn]] void failExpression(const Token &at) const
    {
        // The message carries the SQL from the failing token to the end, trimmed.
        raise(Err::SyntaxInExpression, m_sql.mid(at.position).trimmed());
    }
    [[noreturn]] void failFrom() const { raise(Err::SyntaxInFrom); }

    // A name: a bare word or a bracketed name.
    bool atName() const { return peek().kind == Token::Kind::Word || peek().kind == Token::Kind::Name; }
    QString name()
    {
        if (!atName())
            failExpression(peek());
        return take().text;
    }

    static bool isReserved(const Token &t)
    {
        // These words end an expression or start a clause, so a bare word among them cannot be an
        // alias, a table or a column. Bracketed names are never reserved, because only Word tokens
        // are checked.
        static const char *const words[] = {"FROM", "WHERE", "GROUP", "HAVING", "ORDER", "UNION", "INTO",
                                            "ON", "INNER", "LEFT", "RIGHT", "JOIN", "AS", "AND", "OR",
                                            "NOT", "SELECT", "IN", "SET", "VALUES", "BY", "OUTER", "XOR",
                                            "EQV", "IMP", "MOD", "LIKE", "BETWEEN", "IS", "PIVOT"};
        if (t.kind != Token::Kind::Word)
            return false;
        for (const char *w : words) {
            if (t.isWord(w))
                return true;
        }
        return false;
    }

    // ---- PARAMETERS and TRANSFORM -------------------------------------------------------------

    // PARAMETERS [name] type, ...; before the statement itself.
    void parameters(Statement &s)
    {
        do {
            ParameterDecl p;
            p.name = name();
            // A parameter name may be a bang chain such as [Forms]![F]![C], kept as the one name
            // "Forms!F!C".
            p.name += bangTail();
            const TypeWord type = typeWord();
            p.typeWord = type.word;
            p.size = type.size;
            s.parameters.push_back(p);
        } while (acceptSymbol(","));
        if (!acceptSymbol(";"))
            failExpression(peek());
    }

    // TRANSFORM value SELECT ... PIVOT pivot [IN (v1, v2 ...)]
    std::unique_ptr<Select> crosstab()
    {
        expect("TRANSFORM");
        ExprPtr value = expression();
        if (accept("AS"))
            name(); // the value's own name: its columns are named by the pivot values
        if (!peek().isWord("SELECT"))
            raise(Err::SelectPunctuation);
        // The value is followed by one select core, so a crosstab takes no UNION, and any ORDER BY
        // must come before PIVOT because the core reads it.
        std::unique_ptr<Select> s = selectCore();
        if (!accept("PIVOT"))
            raise(Err::SelectPunctuation);
        s->transform = std::move(value);
        {
            // Below the comparisons, so that IN starts the list of pivot values.
            Nesting nesting(m_depth);
            s->pivot = concatenation();
        }
        if (accept("IN")) {
            expectSymbol("(");
            do
                s->pivotIn.push_back(expression());
            while (acceptSymbol(","));
            expectSymbol(")");
        }
        return s;
    }

    // ---- SELECT -----------------------------------------------------------------------------

    std::unique_ptr<Select> selectWithUnion()
    {
        // The guard covers the whole union and each further UNION deepens it, so a long chain of
        // unions counts toward maxNesting like an operator chain.
        Nesting nesting(m_depth);
        std::unique_ptr<Select> first = selectCore();
        Select *last = first.get();
        while (accept("UNION")) {
            nesting.deepen();
            // ALL is recorded on the select before the UNION keyword, and the selects form a list
            // through unionNext.
            last->unionAll = accept("ALL");
            last->unionNext = selectCore();
            last = last->unionNext.get();
        }
        // ORDER BY after a union orders the whole; the last select took it, the first one keeps it.
        if (last != first.get())
            std::swap(first->orderBy, last->orderBy);
        return first;
    }

    std::unique_ptr<Select> selectCore()
    {
        // A parenthesised select may hold a union of its own, and the parentheses add a level
        // through selectWithUnion's guard.
        if (acceptSymbol("(")) {
            auto inner = selectWithUnion();
            expectSymbol(")");
            return inner;
        }
        expect("SELECT");
        auto s = std::make_unique<Select>();
        // At most one of DISTINCTROW, DISTINCT and ALL is read, and ALL sets nothing.
        if (accept("DISTINCTROW"))
            s->distinctRow = true;
        else if (accept("DISTINCT"))
            s->distinct = true;
        else
            accept("ALL");
        if (accept("TOP")) {
            // TOP needs a number token, so TOP -1 fails at the sign.
            const Token &n = take();
            if (n.kind != Token::Kind::Number)
                failExpression(n);
            s->top = topCount(n);
            s->topPercent = accept("PERCENT");
        }
        do {
            SelectItem item;
            item.expr = expression();
            // Without AS, a following name that is not reserved becomes the alias, so SELECT a b
            // FROM t names the column b while SELECT a FROM t stops at FROM.
            if (accept("AS"))
                item.alias = name();
            else if (atName() && !isReserved(peek()))
                item.alias = name();
            s->items.push_back(std::move(item));
        } while (acceptSymbol(","));
        if (accept("INTO"))
            s->into = target();
        if (accept("FROM"))
            sources(s->from);
        if (accept("WHERE"))
            s->where = expression();
        if (accept("GROUP")) {
            expect("BY");
            do
                s->groupBy.push_back(expression());
            while (acceptSymbol(","));
        }
        if (accept("HAVING"))
            s->having = expression();
        // ORDER without BY raises 3075 at ORDER instead of the select punctuation error that the
        // end check would give.
        if (peek().isWord("ORDER") && !peek(1).isWord("BY"))
            failExpression(peek());
        if (accept("ORDER")) {
            expect("BY");
            orderBy(s->orderBy);
        }
        return s;
    }

    // TOP takes a Long; a larger count would not even convert to one.
    qint64 topCount(const Token &n) const
    {
        constexpr double largest = 2147483647.0;
        bool ok = false;
        // A fraction is dropped on conversion, so TOP 2.5 keeps 2; a count above 2147483647 fails
        // at the number.
        const double count = n.text.toDouble(&ok);
        if (!ok || !std::isfinite(count) || count > largest)
            failExpression(n);
        return qint64(count);
    }

    void orderBy(std::vector<OrderItem> &items)
    {
        do {
            OrderItem item;
            item.expr = expression();
            if (accept("DESC"))
                item.descending = true;
            else
                accept("ASC");
            items.push_back(std::move(item));
        } while (acceptSymbol(","));
    }

    // [;DATABASE=path;].[T] or [Text;DATABASE=folder].[file.csv]: a bracketed connect text, a dot, a name.
    static bool looksExternal(const Token &t)
    {
        return t.kind == Token::Kind::Name && (t.text.startsWith(';') || t.text.contains('='));
    }

    Target target()
    {
        Target t;
        // A connect text is taken only when a dot follows it, so a bracketed name holding "=" with
        // no dot after it stays a table name.
        if (looksExternal(peek()) && peek(1).isSymbol(".")) {
            t.external = take().text;
            take();
        }
        t.name = name();
        if (accept("IN")) {
            const Token &path = take();
            if (path.kind != Token::Kind::Text && path.kind != Token::Kind::Name)
                failExpression(path);
            t.external = QStringLiteral(";DATABASE=") + path.text;
            // When a second constant or bracketed name follows the path, it is the connect text
            // and goes in front of ";DATABASE=" and the path.
            if (peek().kind == Token::Kind::Text || peek().kind == Token::Kind::Name) // IN '' [connect]
                t.external = take().text + QStringLiteral(";DATABASE=") + path.text;
        }
        return t;
    }

    void sources(std::vector<std::unique_ptr<TableRef>> &list)
    {
        do
            list.push_back(joined());
        while (acceptSymbol(","));
    }

    std::unique_ptr<TableRef> joined()
    {
        // The guard covers this join tree and each JOIN deepens it, because joins nest to the
        // left: a JOIN b JOIN c builds ((a JOIN b) JOIN c).
        Nesting nesting(m_depth);
        std::unique_ptr<TableRef> left = primarySource();
        for (;;) {
            JoinKind kind;
            if (accept("INNER")) {
                kind = JoinKind::Inner;
            } else if (accept("LEFT")) {
                accept("OUTER");
                kind = JoinKind::Left;
            } else if (accept("RIGHT")) {
                accept("OUTER");
                kind = JoinKind::Right;
            } else if (peek().isWord("JOIN")) {
                kind = JoinKind::Inner;
            } else {
                return left;
            }
            // After INNER, LEFT or RIGHT only JOIN may follow, and every join needs ON; either
            // fault raises the FROM syntax error.
            if (!accept("JOIN"))
                failFrom();
            nesting.deepen();
            auto join = std::make_unique<TableRef>();
            join->kind = TableRef::Kind::Join;
            join->join = kind;
            join->left = std::move(left);
            join->right = primarySource();
            if (!accept("ON"))
                failFrom();
            join->on = expression();
            left = std::move(join);
        }
    }

    std::unique_ptr<TableRef> primarySource()
    {
        auto ref = std::make_unique<TableRef>();
        if (acceptSymbol("(")) {
            // A parenthesised subquery may carry an alias, while a parenthesised join group
            // returns at once without one.
            if (startsSubquery()) {
                ref->kind = TableRef::Kind::Subquery;
                ref->subquery = selectWithUnion();
                if (!acceptSymbol(")"))
                    failFrom();
            } else {
                ref = joined();
                if (!acceptSymbol(")"))
                    failFrom();
                return ref;
            }
        } else {
            if (!atName() || isReserved(peek()))
                failFrom();
            const Target t = target();
            ref->name = t.name;
            ref->external = t.external;
        }
        if (accept("AS"))
            ref->alias = name();
        else if (atName() && !isReserved(peek()))
            ref->alias = name();
        return ref;
    }

    // After an opening parenthesis in FROM: a subquery, possibly in further parentheses, or a join group.
    bool startsSubquery() const
    {
        qsizetype ahead = 0;
        // Extra opening parentheses are looked through, so ((SELECT ...)) counts as a subquery and
        // selectWithUnion then reads the inner ones.
        while (peek(ahead).isSymbol("("))
            ++ahead;
        return peek(ahead).isWord("SELECT");
    }

    // ---- expressions ------------------------------------------------------------------------

    ExprPtr node(Expr::Kind kind, qsizetype position)
    {
        auto e = std::make_unique<Expr>();
        e->kind = kind;
        e->position = position;
        return e;
    }

    ExprPtr binary(const QString &op, ExprPtr left, ExprPtr right)
    {
        // A binary node takes the position of its left operand, where the whole operation begins.
        auto e = node(Expr::Kind::Binary, left->position);
        e->op = op;
        e->args.push_back(std::move(left));
        e->args.push_back(std::move(right));
        return e;
    }

    ExprPtr expression()
    {
        // Every full expression adds a level, each parenthesised one reached from primary
        // included.
        Nesting nesting(m_depth);
        return logical(0);
    }

    // Imp < Eqv < Xor < Or < And, each left-associative.
    ExprPtr logical(int level)
    {
        static const char *const ops[] = {"IMP", "EQV", "XOR", "OR", "AND"};
        // Level 5 hands over to Not, and each lower level reads its operands one level up, so And
        // binds tighter than Or: a OR b AND c gives OR(a, AND(b, c)).
        if (level == 5)
            return negation();
        ExprPtr left = logical(level + 1);
        // The chain guard starts with no levels and deepens per operator, so a OR b OR c builds
        // OR(OR(a, b), c) and holds two levels.
        Nesting chain(m_depth, 0);
        while (peek().isWord(ops[level])) {
            take();
            chain.deepen();
            left = binary(QLatin1String(ops[level]), std::move(left), logical(level + 1));
        }
        return left;
    }

    ExprPtr negation()
    {
        if (peek().isWord("NOT")) {
            // Each Not takes a level, so NOT NOT x nests two unary nodes.
            Nesting nesting(m_depth);
            const qsizetype at = take().position;
            auto e = node(Expr::Kind::Unary, at);
            e->op = QStringLiteral("NOT");
            e->args.push_back(negation());
            return e;
        }
        return comparison();
    }

    ExprPtr comparison()
    {
        ExprPtr left = concatenation();
        Nesting chain(m_depth, 0);
        // Comparisons chain to the left, a = b = c giving =(=(a, b), c), and mix with Like,
        // Between, In and Is in the same loop.
        for (;;) {
            static const char *const ops[] = {"=", "<>", "<", ">", "<=", ">="};
            bool matched = false;
            for (const char *op : ops) {
                if (acceptSymbol(op)) {
                    chain.deepen();
                    left = binary(QLatin1String(op), std::move(left), concatenation());
                    matched = true;
                    break;
                }
            }
            if (matched)
                continue;
            // NOT is taken here only before LIKE, IN or BETWEEN; other uses of NOT are left to
            // negation.
            const bool negated = peek().isWord("NOT") &&
                                 (peek(1).isWord("LIKE") || peek(1).isWord("IN") || peek(1).isWord("BETWEEN"));
            if (negated)
                take();
            if (peek().isWord("LIKE") || peek().isWord("BETWEEN") || peek().isWord("IN") || peek().isWord("IS"))
                chain.deepen();
            if (accept("LIKE")) {
                auto e = node(Expr::Kind::Like, left->position);
                e->negated = negated;
                e->args.push_back(std::move(left));
                e->args.push_back(concatenation());
                left = std::move(e);
            } else if (accept("BETWEEN")) {
                auto e = node(Expr::Kind::Between, left->position);
                e->negated = negated;
                e->args.push_back(std::move(left));
                // The bounds are read at the concatenation level, so the AND between them is not
                // taken as the logical operator.
                e->args.push_back(concatenation());
                expect("AND");
                e->args.push_back(concatenation());
                left = std::move(e);
            } else if (accept("IN")) {
                auto e = node(Expr::Kind::In, left->position);
                e->negated = negated;
                e->args.push_back(std::move(left));
                expectSymbol("(");
                // The list holds full expressions, or a subquery when SELECT follows the
                // parenthesis.
                if (peek().isWord("SELECT")) {
                    e->subquery = selectWithUnion();
                } else {
                    do
                        e->args.push_back(expression());
                    while (acceptSymbol(","));
                }
                expectSymbol(")");
                left = std::move(e);
            } else if (accept("IS")) {
                auto e = node(Expr::Kind::IsNull, left->position);
                // The NOT of IS NOT NULL is read here, after IS, not by the check above.
                e->negated = accept("NOT");
                expect("NULL");
                e->args.push_back(std::move(left));
                left = std::move(e);
            } else {
                if (negated)
                    failExpression(peek());
                return left;
            }
        }
    }

    ExprPtr concatenation()
    {
        // & binds looser than + and -, so "a" & 1 + 2 joins "a" with 3.
        ExprPtr left = additive();
        Nesting chain(m_depth, 0);
        while (acceptSymbol("&")) {
            chain.deepen();
            left = binary(QStringLiteral("&"), std::move(left), additive());
        }
        return left;
    }

    ExprPtr additive()
    {
        // Mod binds tighter than + and looser than \, so a + b Mod c gives a + (b Mod c).
        ExprPtr left = modulo();
        Nesting chain(m_depth, 0);
        for (;;) {
            const char *op = acceptSymbol("+") ? "+" : acceptSymbol("-") ? "-" : nullptr;
            if (!op)
                return left;
            chain.deepen();
            left = binary(QLatin1String(op), std::move(left), modulo());
        }
    }

    ExprPtr modulo()
    {
        ExprPtr left = integerDivision();
        Nesting chain(m_depth, 0);
        while (accept("MOD")) {
            chain.deepen();
            left = binary(QStringLiteral("MOD"), std::move(left), integerDivision());
        }
        return left;
    }

    ExprPtr integerDivision()
    {
        ExprPtr left = multiplicative();
        Nesting chain(m_depth, 0);
        while (acceptSymbol("\\")) {
            chain.deepen();
            left = binary(QStringLiteral("\\"), std::move(left), multiplicative());
        }
        return left;
    }

    ExprPtr multiplicative()
    {
        ExprPtr left = unary();
        Nesting chain(m_depth, 0);
        for (;;) {
            const char *op = acceptSymbol("*") ? "*" : acceptSymbol("/") ? "/" : nullptr;
            if (!op)
                return left;
            chain.deepen();
            left = binary(QLatin1String(op), std::move(left), unary());
        }
    }

    ExprPtr unary()
    {
        // A sign applies to a whole power, so -2^2 gives -(2^2); repeated signs nest, each with
        // its own level.
        if (peek().isSymbol("-") || peek().isSymbol("+")) {
            Nesting nesting(m_depth);
            const Token &sign = take();
            auto e = node(Expr::Kind::Unary, sign.position);
            e->op = sign.text;
            e->args.push_back(unary());
            return e;
        }
        return power();
    }

    ExprPtr power()
    {
        // Powers chain to the left, 2^3^2 giving (2^3)^2, and both operands are primaries.
        ExprPtr left = primary();
        Nesting chain(m_depth, 0);
        while (acceptSymbol("^")) {
            chain.deepen();
            left = binary(QStringLiteral("^"), std::move(left), primary());
        }
        return left;
    }

    ExprPtr primary()
    {
        const Token &t = peek();
        switch (t.kind) {
        case Token::Kind::Number: {
            take();
            auto e = node(Expr::Kind::Number, t.position);
            e->text = t.text;
            return e;
        }
        case Token::Kind::Text: {
            take();
            auto e = node(Expr::Kind::Text, t.position);
            e->text = t.text;
            return e;
        }
        case Token::Kind::Date: {
            take();
            auto e = node(Expr::Kind::Date, t.position);
            e->text = t.text;
            return e;
        }
        case Token::Kind::Symbol:
            // A "*" in operand position is the star of SELECT *, placed where it stands.
            if (t.isSymbol("*")) {
                take();
                return node(Expr::Kind::Star, t.position);
            }
            if (t.isSymbol("(")) {
                take();
                // "(SELECT" makes a scalar subquery; any other parenthesis holds an expression,
                // which comes back without a node of its own.
                if (peek().isWord("SELECT")) {
                    auto e = node(Expr::Kind::Subquery, t.position);
                    e->subquery = selectWithUnion();
                    expectSymbol(")");
                    return e;
                }
                ExprPtr inner = expression();
                expectSymbol(")");
                return inner;
            }
            // Any other symbol, End, and any kind not handled above fails at this token.
            failExpression(t);
        case Token::Kind::Word:
            return word(t);
        case Token::Kind::Name:
            return columnRef();
        case Token::Kind::End:
            failExpression(t);
        }
        failExpression(t);
    }

    ExprPtr word(const Token &t)
    {
        if (t.isWord("NULL")) {
            take();
            return node(Expr::Kind::Null, t.position);
        }
        static const char *const yes[] = {"TRUE", "YES", "ON"};
        static const char *const no[] = {"FALSE", "NO", "OFF"};
        for (const char *w : yes) {
            // Yes, No, True, False, On and Off are constants only when no "." or "(" follows, so
            // they can still start a qualified name or a call.
            if (t.isWord(w) && !peek(1).isSymbol(".") && !peek(1).isSymbol("(")) {
                take();
                auto e = node(Expr::Kind::Boolean, t.position);
                e->flag = true;
                return e;
            }
        }
        for (const char *w : no) {
            if (t.isWord(w) && !peek(1).isSymbol(".") && !peek(1).isSymbol("(")) {
                take();
                return node(Expr::Kind::Boolean, t.position);
            }
        }
        if (t.isWord("EXISTS") && peek(1).isSymbol("(")) {
            take();
            take();
            auto e = node(Expr::Kind::Exists, t.position);
            e->subquery = selectWithUnion();
            expectSymbol(")");
            return e;
        }
        // Left and Right are functions here, not the joins.
        if (peek(1).isSymbol("(") && (!isReserved(t) || t.isWord("LEFT") || t.isWord("RIGHT")))
            return call();
        // Any other reserved word cannot start an operand, so it fails here.
        if (isReserved(t))
            failExpression(t);
        return columnRef();
    }

    ExprPtr call()
    {
        const Token &fn = take();
        take(); // (
        auto e = node(Expr::Kind::Call, fn.position);
        e->text = fn.text;
        // Fn() gives a call with no arguments.
        if (acceptSymbol(")"))
            return e;
        if (peek().isSymbol("*") && peek(1).isSymbol(")")) {
            take();
            take();
            e->flag = true; // Count(*)
            return e;
        }
        // DISTINCT may open the argument list, as in Count(DISTINCT x), and is kept on the call.
        e->distinct = accept("DISTINCT");
        do
            e->args.push_back(expression());
        while (acceptSymbol(","));
        expectSymbol(")");
        return e;
    }

    // name, qualifier.name, qualifier!name, qualifier.*
    ExprPtr columnRef()
    {
        // The first token, a bare word or a bracketed name without its brackets, gives either the
        // qualifier or the whole name.
        const Token &first = take();
        if (peek().isSymbol(".") || peek().isSymbol("!")) {
            take();
            if (acceptSymbol("*")) {
                auto e = node(Expr::Kind::Star, first.position);
                e->qualifier = first.text;
                return e;
            }
            auto e = node(Expr::Kind::Column, first.position);
            e->qualifier = first.text;
            e->text = name();
            if (peek().isSymbol("!")) {
                // [Forms]![form]![control]: a value of another program's form, which the engine can only
                // ask for as a parameter of that whole name.
                e->text = e->qualifier + QLatin1Char('!') + e->text + bangTail();
                e->qualifier.clear();
            }
            return e;
        }
        auto e = node(Expr::Kind::Column, first.position);
        e->text = first.text;
        return e;
    }

    // The rest of a name of parts joined by "!", each part with its "!".
    QString bangTail()
    {
        QString tail;
        // Each part is read by name, so after [Forms] the rest ![F]![C] adds "!F!C".
        while (acceptSymbol("!"))
            tail += QLatin1Char('!') + name();
        return tail;
    }

    // ---- action statements ------------------------------------------------------------------

    void insert(Statement &s)
    {
        s.kind = Statement::Kind::Insert;
        expect("INTO");
        s.target = target();
        // A "(" followed by SELECT starts the source query instead of a column list.
        if (peek().isSymbol("(") && !peek(1).isWord("SELECT")) {
            take();
            do
                s.columns << name();
            while (acceptSymbol(","));
            expectSymbol(")");
        }
        if (accept("VALUES")) {
            // VALUES may hold several rows, each in its own parentheses.
            do {
                expectSymbol("(");
                std::vector<ExprPtr> row;
                do
                    row.push_back(expression());
                while (acceptSymbol(","));
                expectSymbol(")");
                s.rows.push_back(std::move(row));
            } while (acceptSymbol(","));
            return;
        }
        // Without VALUES a select is required, plain or in parentheses.
        if (!peek().isWord("SELECT") && !peek().isSymbol("("))
            raise(Err::InvalidStatement);
        s.select = selectWithUnion();
    }

    void update(Statement &s)
    {
        s.kind = Statement::Kind::Update;
        // The updated source is one join tree, so UPDATE a INNER JOIN b ON ... SET ... is
        // accepted.
        s.from.push_back(joined());
        expect("SET");
        do {
            // Each target is read as a column reference, so both t.col and col work.
            ExprPtr column = columnRef();
            expectSymbol("=");
            s.assignments.emplace_back(std::move(column), expression());
        } while (acceptSymbol(","));
        if (accept("WHERE"))
            s.where = expression();
    }

    void remove(Statement &s)
    {
        s.kind = Statement::Kind::Delete;
        // Only the t.* form keeps a qualifier, in deleteQualifier; DELETE * and DELETE FROM leave
        // it empty.
        if (!peek().isWord("FROM")) {
            // DELETE *, DELETE t.*, DELETE DISTINCTROW t.*
            accept("DISTINCTROW");
            if (acceptSymbol("*")) {
            } else {
                s.deleteQualifier = name();
                expectSymbol(".");
                expectSymbol("*");
            }
        }
        expect("FROM");
        sources(s.from);
        if (accept("WHERE"))
            s.where = expression();
    }

    // ---- DDL --------------------------------------------------------------------------------

    QStringList nameList()
    {
        QStringList names;
        expectSymbol("(");
        do
            names << name();
        while (acceptSymbol(","));
        expectSymbol(")");
        return names;
    }

    struct TypeWord {
        QString word;
        int size = -1;
    };

    // TEXT, TEXT(50), DATE/TIME, YES/NO, COUNTER(1, 1), DECIMAL(10, 2)
    TypeWord typeWord()
    {
        TypeWord t;
        const Token &type = take();
        if (type.kind != Token::Kind::Word)
            failExpression(type);
        t.word = type.text.toUpper();
        // DATE/TIME and YES/NO come as three tokens and are joined into one word.
        if ((t.word == QLatin1String("DATE") || t.word == QLatin1String("YES")) && acceptSymbol("/"))
            t.word += '/' + take().text.toUpper();
        if (acceptSymbol("(")) {
            const Token &size = take();
            if (size.kind != Token::Kind::Number)
                failExpression(size);
            // Only the first number becomes the size; the numbers after commas are skipped, so
            // DECIMAL(10, 2) keeps 10 and COUNTER(1, 1) keeps 1.
            t.size = size.text.toInt();
            while (acceptSymbol(",")) // COUNTER(seed, step), DECIMAL(p, s)
                take();
            expectSymbol(")");
        }
        return t;
    }

    // REFERENCES table [(columns)] [ON UPDATE CASCADE] [ON DELETE CASCADE]
    ForeignKey references(const QString &constraintName, const QStringList &columns)
    {
        ForeignKey key;
        key.name = constraintName;
        key.columns = columns;
        key.table = name();
        if (peek().isSymbol("("))
            key.referenced = nameList();
        // Each ON clause names UPDATE or DELETE and then CASCADE or NO ACTION; several may follow,
        // and NO ACTION leaves the cascade flags false.
        while (accept("ON")) {
            const bool update = accept("UPDATE");
            if (!update)
                expect("DELETE");
            if (accept("CASCADE")) {
                (update ? key.updateCascade : key.deleteCascade) = true;
            } else {
                expect("NO");
                expect("ACTION");
            }
        }
        return key;
    }

    ColumnDef columnDef()
    {
        ColumnDef c;
        c.name = name();
        const TypeWord type = typeWord();
        c.typeWord = type.word;
        c.size = type.size;
        // Column constraints may follow in any order and number, until a word that is none of them
        // ends the column.
        for (;;) {
            const bool named = accept("CONSTRAINT");
            if (named) {
                c.constraintName = name();
                if (!peek().isWord("NOT") && !peek().isWord("PRIMARY") && !peek().isWord("UNIQUE") &&
                    !peek().isWord("REFERENCES"))
                    failExpression(peek()); // a name with no constraint
            }
            if (accept("NOT")) {
                expect("NULL");
                c.notNull = true;
            } else if (accept("NULL")) {
            } else if (accept("PRIMARY")) {
                expect("KEY");
                c.primaryKey = true;
            } else if (accept("UNIQUE")) {
                c.unique = true;
            } else if (accept("DEFAULT")) {
                // DEFAULT reads one signed term at the unary level, so -5 or 'x' is taken whole,
                // but an operator other than ^ ends the value.
                c.defaultValue = unary();
            } else if (accept("REFERENCES")) {
                // A column may reference only one table.
                if (c.references)
                    failExpression(peek());
                c.references = references(named ? c.constraintName : QString(), {c.name});
                if (named)
                    c.constraintName.clear(); // it names the relation, not an index
            } else {
                return c;
            }
        }
    }

    void create(Statement &s)
    {
        if (accept("TABLE")) {
            s.kind = Statement::Kind::CreateTable;
            s.target.name = name();
            expectSymbol("(");
            do {
                // Columns and table constraints may be mixed in any order; a column named
                // Constraint, Primary, Unique or Foreign must be bracketed, because only bare
                // words start a constraint.
                if (startsTableConstraint())
                    s.constraints.push_back(tableConstraint());
                else
                    s.columnDefs.push_back(columnDef());
            } while (acceptSymbol(","));
            expectSymbol(")");
            return;
        }
        // UNIQUE is read before INDEX is required, so CREATE followed by anything other than
        // TABLE, INDEX or UNIQUE INDEX is an invalid statement.
        s.uniqueIndex = accept("UNIQUE");
        if (!accept("INDEX"))
            raise(Err::InvalidStatement);
        s.kind = Statement::Kind::CreateIndex;
        s.indexName = name();
        expect("ON");
        s.target.name = name();
        expectSymbol("(");
        do {
            IndexColumn c;
            c.name = name();
            if (accept("DESC"))
                c.descending = true;
            else
                accept("ASC");
            s.indexColumns.push_back(c);
        } while (acceptSymbol(","));
        expectSymbol(")");
        // WITH takes one option, PRIMARY, DISALLOW NULL or IGNORE NULL; anything else fails at the
        // token that follows.
        if (accept("WITH")) {
            if (accept("PRIMARY"))
                s.indexOption = QStringLiteral("PRIMARY");
            else if (accept("DISALLOW") && accept("NULL"))
                s.indexOption = QStringLiteral("DISALLOW NULL");
            else if (accept("IGNORE") && accept("NULL"))
                s.indexOption = QStringLiteral("IGNORE NULL");
            else
                failExpression(peek());
        }
    }

    bool startsTableConstraint() const
    {
        return peek().isWord("CONSTRAINT") || peek().isWord("PRIMARY") || peek().isWord("UNIQUE") ||
               peek().isWord("FOREIGN");
    }

    TableConstraint tableConstraint()
    {
        TableConstraint c;
        if (accept("CONSTRAINT"))
            c.name = name();
        // FOREIGN KEY passes its own constraint name and columns to references, which stores them
        // on the key.
        if (accept("FOREIGN")) {
            expect("KEY");
            c.columns = nameList();
            expect("REFERENCES");
            c.references = references(c.name, c.columns);
            return c;
        }
        if (accept("PRIMARY")) {
            expect("KEY");
            c.primaryKey = true;
        } else {
            expect("UNIQUE");
        }
        c.columns = nameList();
        return c;
    }

    void drop(Statement &s)
    {
        if (accept("TABLE")) {
            s.kind = Statement::Kind::DropTable;
            s.target.name = name();
            return;
        }
        if (accept("INDEX")) {
            s.kind = Statement::Kind::DropIndex;
            s.indexName = name();
            expect("ON");
            s.target.name = name();
            return;
        }
        raise(Err::InvalidStatement);
    }

    void alter(Statement &s)
    {
        expect("TABLE");
        s.target.name = name();
        // ADD, with optional COLUMN, takes either a table constraint or a column definition, and
        // both make an AlterAdd.
        if (accept("ADD")) {
            accept("COLUMN");
            if (startsTableConstraint()) {
                s.kind = Statement::Kind::AlterAdd;
                s.constraints.push_back(tableConstraint());
                return;
            }
            s.kind = Statement::Kind::AlterAdd;
            s.columnDefs.push_back(columnDef());
            return;
        }
        if (accept("ALTER")) {
            accept("COLUMN");
            s.kind = Statement::Kind::AlterColumn;
            s.columnDefs.push_back(columnDef());
            return;
        }
        if (accept("DROP")) {
            s.kind = Statement::Kind::AlterDrop;
            // DROP CONSTRAINT and DROP COLUMN both put the name in indexName, and uniqueIndex
            // tells them apart.
            if (accept("CONSTRAINT")) {
                s.indexName = name();
                s.uniqueIndex = true; // marks a constraint, not a column
                return;
            }
            accept("COLUMN");
            s.indexName = name();
            return;
        }
        raise(Err::InvalidStatement);
    }

    const QString &m_sql;
    QList<Token> m_tokens;
    qsizetype m_at = 0;
    int m_depth = 0; // levels of nesting open, see Nesting
};

} // namespace

Statement parse(const QString &sql)
{
    return Parser(sql).statement();
}

} // namespace db::sql
