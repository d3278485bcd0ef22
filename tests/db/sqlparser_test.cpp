#include "sql/astdump.h"
#include "sql/parser.h"
#include "testutil.h"

using namespace db;
using db::sql::dump;
using db::sql::parse;

namespace {

struct Case {
    const char *sql;
    const char *tree;
};

} // namespace

TEST(SqlParser, StatementsBecomeTheirTrees)
{
    const Case cases[] = {
        // precedence: ^ over unary minus over * over \ over Mod over + over & over comparison over Not over And over Or
        {"SELECT -2^2", "(select (items (- (^ 2 2))))"},
        {"SELECT 1+2*3 & 'x' = 'y' OR NOT a AND b",
         "(select (items (OR (= (& (+ 1 (* 2 3)) 'x') 'y') (AND (NOT (col a)) (col b)))))"},
        {"SELECT 7 Mod 3 + 9 \\ 2 * 2", "(select (items (+ (MOD 7 3) (\\ 9 (* 2 2)))))"},
        {"SELECT a XOR b EQV c IMP d", "(select (items (IMP (EQV (XOR (col a) (col b)) (col c)) (col d))))"},
        // names, aliases, literals
        {"SELECT phonebook.ln AS [Last Name], [fn]+'  '+[mi] AS [First Name] FROM phonebook",
         "(select (items (as (col phonebook.ln) Last Name) (as (+ (+ (col fn) '  ') (col mi)) First Name)) "
         "(from (table phonebook)))"},
        {"select [Tract / BNA Code], t.*, \"it\"\"s\", #1/2/2020#, True, Null from [Summary Data] t",
         "(select (items (col Tract / BNA Code) t.* 'it\"s' #2020-01-02 00:00:00# true null) "
         "(from (table Summary Data as t)))"},
        {"SELECT '('+[ac]+') '+Left$([p],3) AS Phone, Count(*) AS N FROM x GROUP BY ac HAVING Count(*)>1 ORDER BY ac DESC, 2",
         "(select (items (as (+ (+ (+ '(' (col ac)) ') ') (Left$ (col p) 3)) Phone) (as (Count *) N)) (from (table x)) "
         "(group (col ac)) (having (> (Count *) 1)) (order (col ac) desc 2))"},
        // predicates
        {"SELECT * FROM t WHERE a LIKE 'sm*' AND b NOT BETWEEN 1 AND 5 AND c NOT IN (1,2) AND d IS NOT NULL",
         "(select (items *) (from (table t)) (where (AND (AND (AND (like (col a) 'sm*') (not-between (col b) 1 5)) "
         "(not-in (col c) 1 2)) (is-not-null (col d)))))"},
        {"SELECT * FROM t WHERE ln IN (SELECT ln FROM u GROUP BY ln HAVING Count(*)>1)",
         "(select (items *) (from (table t)) (where (in (col ln) (select (items (col ln)) (from (table u)) "
         "(group (col ln)) (having (> (Count *) 1))))))"},
        {"SELECT * FROM t WHERE NOT EXISTS (SELECT 1 FROM u WHERE u.k = t.k)",
         "(select (items *) (from (table t)) (where (NOT (exists (select (items 1) (from (table u)) "
         "(where (= (col u.k) (col t.k))))))))"},
        // heads, joins and targets
        {"SELECT DISTINCTROW TOP 10 PERCENT phonebook.* INTO [x] FROM phonebook",
         "(select distinctrow (top 10 percent) (items phonebook.*) (into x) (from (table phonebook)))"},
        {"SELECT a.x FROM (a INNER JOIN b ON a.k = b.k) LEFT OUTER JOIN c ON b.j = c.j",
         "(select (items (col a.x)) (from (left (inner (table a) (table b) (= (col a.k) (col b.k))) (table c) "
         "(= (col b.j) (col c.j)))))"},
        {"SELECT * FROM a RIGHT JOIN b ON a.k=b.k, (SELECT k FROM c) AS s",
         "(select (items *) (from (right (table a) (table b) (= (col a.k) (col b.k))) (sub (select (items (col k)) "
         "(from (table c))) as s)))"},
        {"SELECT * INTO [;DATABASE=/tmp/o.mdb;].[T] FROM [;database=/tmp/i.mdb].[S]",
         "(select (items *) (into [;DATABASE=/tmp/o.mdb;].T) (from (table [;database=/tmp/i.mdb].S)))"},
        {"SELECT * INTO T IN '/tmp/o.mdb' FROM S", "(select (items *) (into [;DATABASE=/tmp/o.mdb].T) (from (table S)))"},
        {"SELECT a FROM x UNION ALL SELECT b FROM y ORDER BY 1",
         "(select (items (col a)) (from (table x)) (order 1) (union-all (select (items (col b)) (from (table y)))))"},
        // action statements
        {"INSERT INTO t (a, [b c]) VALUES ('x', 2)", "(insert t (a b c) (values 'x' 2))"},
        {"INSERT INTO t SELECT * FROM u;", "(insert t (select (items *) (from (table u))))"},
        {"UPDATE prefixlist SET XX = '', page = '', done = False WHERE ac = '217'",
         "(update (table prefixlist) (set ((col XX) '') ((col page) '') ((col done) false)) (where (= (col ac) '217')))"},
        {"DELETE phonebook.* FROM phonebook WHERE z = '62701'", "(delete (table phonebook) (where (= (col z) '62701')))"},
        {"DELETE FROM t", "(delete (table t))"},
        // definitions
        {"CREATE TABLE [my t] (id COUNTER PRIMARY KEY, n TEXT(30) NOT NULL, d DATE/TIME, y YES/NO, CONSTRAINT u UNIQUE (n, d))",
         "(create-table my t (id COUNTER primary) (n TEXT 30 not-null) (d DATE/TIME) (y YES/NO) (unique n d))"},
        {"CREATE UNIQUE INDEX ix ON t (a, b DESC) WITH DISALLOW NULL", "(create-unique-index ix t (a b desc) DISALLOW NULL)"},
        {"DROP INDEX ix ON t", "(drop-index ix t)"},
        {"DROP TABLE [Summary Data]", "(drop-table Summary Data)"},
        {"ALTER TABLE t DROP COLUMN c", "(alter-drop t c)"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.sql);
        EXPECT_EQ(dump(parse(QString::fromUtf8(c.sql))).toStdString(), c.tree);
    }
}

TEST(SqlParser, FaultsRaiseTheClassicErrors)
{
    const struct {
        const char *sql;
        int number;
    } cases[] = {
        {"SELECT [unclosed FROM t", Err::SyntaxInExpression},
        {"SELECT 'unclosed FROM t", Err::SyntaxInExpression},
        {"SELECT #13/45/2020# FROM t", Err::SyntaxInExpression},
        {"SELECT a + FROM t", Err::SyntaxInExpression},
        {"SELECT (a FROM t", Err::SyntaxInExpression},
        {"SELECT a FROM t WHERE", Err::SyntaxInExpression},
        {"SELECT a FROM t INNER JOIN u", Err::SyntaxInFrom},
        {"SELECT a FROM WHERE x = 1", Err::SyntaxInFrom},
        {"SELECT a FROM t) x", Err::SelectPunctuation},
        {"FROB THE TABLE", Err::InvalidStatement},
        {"", Err::InvalidStatement},
        {"INSERT INTO t WHATEVER", Err::InvalidStatement},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.sql);
        EXPECT_EQ(errorNumber([&] { parse(QString::fromUtf8(c.sql)); }), c.number);
    }
}

TEST(SqlParser, AnExpressionFaultQuotesTheTextFromTheFaultOn)
{
    try {
        parse(QStringLiteral("SELECT a FROM t WHERE b = = 2"));
        FAIL() << "no error";
    } catch (const EngineError &e) {
        EXPECT_EQ(e.number(), Err::SyntaxInExpression);
        EXPECT_TRUE(e.description().contains(QStringLiteral("'= 2'"))) << e.description().toStdString();
    }
}
