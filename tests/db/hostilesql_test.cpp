// SQL texts built to exhaust the parser or the translator: each is refused with a clear engine error,
// never a crash, and texts just inside the limits still give their rows.
#include "sql/parser.h"
#include "testutil.h"

using namespace db;

namespace {

QString repeated(const QString &piece, int times)
{
    QString text;
    for (int i = 0; i < times; ++i)
        text += piece;
    return text;
}

QString chain(const QString &term, const QString &op, int terms)
{
    QStringList parts;
    for (int i = 0; i < terms; ++i)
        parts << term;
    return parts.join(op);
}

class HostileSql : public ::testing::Test
{
protected:
    void SetUp() override
    {
        database = Engine::instance().defaultWorkspace().createDatabase(tmp.path("hostile.mdb"));
        database.execute("CREATE TABLE T (id LONG, name TEXT(20))");
        for (int i = 1; i <= 3; ++i)
            database.execute(QStringLiteral("INSERT INTO T (id, name) VALUES (%1, 'n%1')").arg(i));
    }
    void TearDown() override { database.close(); }

    // The first value of the statement's only row.
    QVariant single(const QString &sql)
    {
        Recordset rs = database.openRecordset(sql, RecordsetType::Snapshot);
        EXPECT_FALSE(rs.eof()) << sql.toStdString();
        return rs.value(0);
    }

    TempFolder tmp;
    Database database;
};

struct Hostile {
    const char *what;
    QString sql;
};

std::vector<Hostile> tooDeep()
{
    const int n = 5000;
    return {
        {"parentheses", "SELECT " + repeated("(", n) + "1" + repeated(")", n) + " FROM T"},
        {"Not", "SELECT id FROM T WHERE " + repeated("NOT ", n) + "id = 1"},
        {"unary minus", "SELECT " + repeated("-", n) + "1 FROM T"},
        {"signs apart", "SELECT " + repeated("- + ", n) + "1 FROM T"},
        {"addition chain", "SELECT " + chain("1", "+", 100000) + " FROM T"},
        {"And chain", "SELECT id FROM T WHERE " + chain("id = 1", " AND ", 20000)},
        {"comparison chain", "SELECT " + chain("1", " = ", 20000) + " FROM T"},
        {"concatenation chain", "SELECT " + chain("name", " & ", 20000) + " FROM T"},
        {"power chain", "SELECT " + chain("1", "^", 20000) + " FROM T"},
        {"function calls", "SELECT " + repeated("Abs(", n) + "1" + repeated(")", n) + " FROM T"},
        {"value subqueries", "SELECT " + repeated("(SELECT ", n) + "1" + repeated(")", n) + " FROM T"},
        {"subqueries in FROM", "SELECT * FROM " + repeated("(SELECT * FROM ", n) + "T" + repeated(")", n)},
        {"join groups", "SELECT * FROM " + repeated("(", n) + "T" + repeated(")", n)},
        {"join chain", "SELECT * FROM T" + repeated(" INNER JOIN T AS U ON T.id = U.id", n)},
        {"union chain", "SELECT id FROM T" + repeated(" UNION SELECT id FROM T", n)},
        {"In list of nested values",
         "SELECT id FROM T WHERE id IN (" + repeated("(", n) + "1" + repeated(")", n) + ")"},
        {"update value", "UPDATE T SET id = " + repeated("(", n) + "1" + repeated(")", n)},
        {"column default", "CREATE TABLE D (a LONG DEFAULT " + repeated("-", n) + "1)"},
    };
}

} // namespace

TEST_F(HostileSql, DeepNestingIsRefusedWithAClearError)
{
    for (const Hostile &c : tooDeep()) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(errorNumber([&] { sql::parse(c.sql); }), Err::SyntaxInExpression);
        if (c.sql.startsWith("SELECT")) {
            EXPECT_EQ(errorNumber([&] { database.openRecordset(c.sql, RecordsetType::Snapshot); }),
                      Err::SyntaxInExpression);
        }
        EXPECT_EQ(errorNumber([&] { database.execute(c.sql); }), Err::SyntaxInExpression);
        try {
            sql::parse(c.sql);
        } catch (const EngineError &e) {
            EXPECT_TRUE(e.description().contains("too deeply nested")) << e.description().toStdString();
        }
    }
    // Nothing the refused statements named was changed or made.
    EXPECT_EQ(single("SELECT Sum(id) FROM T").toInt(), 6);
    EXPECT_EQ(errorNumber([&] { database.openRecordset("SELECT * FROM D"); }), Err::TableNotFound);
}

TEST_F(HostileSql, NestingInsideTheLimitsStillRuns)
{
    // What the parser takes at depth, even where the statement it becomes is too deep to run.
    EXPECT_EQ(errorNumber([&] { sql::parse("SELECT " + repeated("(", 190) + "1" + repeated(")", 190)); }), 0);
    EXPECT_EQ(errorNumber([&] { sql::parse("SELECT " + chain("1", "+", 190)); }), 0);
    // And what runs through to rows.
    EXPECT_EQ(single("SELECT " + repeated("(", 150) + "id" + repeated(")", 150) + " FROM T WHERE id = 2").toInt(), 2);
    EXPECT_EQ(single("SELECT " + chain("id", "+", 40) + " FROM T WHERE id = 3").toInt(), 120);
    EXPECT_EQ(single("SELECT " + repeated("-", 40) + "id FROM T WHERE id = 3").toInt(), 3);
    EXPECT_EQ(single("SELECT Count(*) FROM T WHERE " + repeated("NOT ", 41) + "id = 1").toInt(), 2);
    EXPECT_EQ(single("SELECT Count(*) FROM T WHERE " + chain("id > 0", " AND ", 40)).toInt(), 3);
    EXPECT_EQ(single("SELECT Count(*) FROM (SELECT id FROM T" + repeated(" UNION ALL SELECT id FROM T", 20) + ")")
                  .toInt(),
              63);
}

TEST_F(HostileSql, SavedQueriesAreLimitedWhenUsed)
{
    // A saved text too deep to parse, and a stack of saved queries each reading the one before.
    database.createQueryDef("Deep", "SELECT " + repeated("(", 5000) + "id" + repeated(")", 5000) + " FROM T");
    database.createQueryDef("Q0", "SELECT id FROM T");
    for (int i = 1; i <= 150; ++i)
        database.createQueryDef(QStringLiteral("Q%1").arg(i), QStringLiteral("SELECT id FROM Q%1").arg(i - 1));

    EXPECT_EQ(errorNumber([&] { database.openRecordset("Deep"); }), Err::SyntaxInExpression);
    EXPECT_EQ(errorNumber([&] { database.openRecordset("SELECT * FROM Deep"); }), Err::SyntaxInExpression);
    EXPECT_EQ(errorNumber([&] { database.openRecordset("SELECT * FROM Q150"); }), Err::SyntaxInExpression);
    EXPECT_EQ(single("SELECT Count(*) FROM Q10").toInt(), 3);
}

TEST_F(HostileSql, TopCountsBeyondALongAreRefused)
{
    struct TopCase {
        const char *count;
        int error;
        int rows;
    };
    const TopCase cases[] = {
        {"2", 0, 2},
        {"2147483647", 0, 3},
        {"2147483648", Err::SyntaxInExpression, 0},
        {"99999999999999999999", Err::SyntaxInExpression, 0},
        {"1e400", Err::SyntaxInExpression, 0},
        {"1e18", Err::SyntaxInExpression, 0},
        {"50 PERCENT", 0, 2},
    };
    for (const TopCase &c : cases) {
        SCOPED_TRACE(c.count);
        const QString sql = QStringLiteral("SELECT TOP %1 id FROM T ORDER BY id").arg(QLatin1String(c.count));
        int rows = 0;
        const int error = errorNumber([&] {
            Recordset rs = database.openRecordset(sql, RecordsetType::ForwardOnly);
            for (; !rs.eof(); rs.moveNext())
                ++rows;
        });
        EXPECT_EQ(error, c.error);
        EXPECT_EQ(rows, c.rows);
    }
}
