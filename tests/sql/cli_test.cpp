// prospectra-sql end to end: the program run with a database file and an SQL text, its CSV, counts,
// errors and exit codes.
#include "formats/csvfield.h"

using db::formats::csvField;

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

// Result of one program run; exitCode stays -1 when the program did not exit normally.
struct Outcome {
    int exitCode = -1;
    QString out;
    QString err;
};

// Runs the program with the given arguments and waits up to 30 seconds. A crash reports -1, so
// tests can tell it apart from an error exit of 1.
Outcome runSql(const QStringList &arguments)
{
    QProcess process;
    process.start(QStringLiteral(PROSPECTRA_SQL_PROGRAM), arguments);
    EXPECT_TRUE(process.waitForFinished(30000));
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardOutput()), QString::fromUtf8(process.readAllStandardError())};
}

// Fixture that gives each test a fresh database file in its own temporary directory.
class SqlProgram : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // --create with no SQL text only makes the empty file. The directory and the file go away
        // with the fixture.
        file = dir.filePath("cli.mdb");
        ASSERT_EQ(runSql({"--create", file}).exitCode, 0);
    }

    // Runs one statement against the file and expects it to succeed.
    QString ok(const QString &sql)
    {
        // The ordinary call form: the database file, then one SQL text.
        const Outcome r = runSql({file, sql});
        EXPECT_EQ(r.exitCode, 0) << sql.toStdString() << "\n" << r.err.toStdString();
        // A successful statement writes nothing to standard error.
        EXPECT_TRUE(r.err.isEmpty());
        return r.out;
    }

    QTemporaryDir dir;
    QString file;
};

} // namespace

// CREATE reports 0 rows. INSERT ... SELECT copies the one existing row (1), which leaves two rows
// for the UPDATE and the final DELETE. A WHERE that matches nothing gives 0.
TEST_F(SqlProgram, ActionQueriesReportRowsAffected)
{
    EXPECT_EQ(ok("CREATE TABLE T (id COUNTER, name TEXT(20))"), "0 rows affected\r\n");
    EXPECT_EQ(ok("INSERT INTO T (name) VALUES ('a')"), "1 rows affected\r\n");
    EXPECT_EQ(ok("INSERT INTO T (name) SELECT name FROM T"), "1 rows affected\r\n");
    EXPECT_EQ(ok("UPDATE T SET name = 'b'"), "2 rows affected\r\n");
    EXPECT_EQ(ok("DELETE FROM T WHERE name = 'x'"), "0 rows affected\r\n");
    EXPECT_EQ(ok("DELETE FROM T"), "2 rows affected\r\n");
}

// Covers bracketed names with spaces, each column type, NULLs, and values that need quoting.
TEST_F(SqlProgram, SelectPrintsCsvWithAHeader)
{
    ok("CREATE TABLE [My Data] (id COUNTER, [full name] TEXT(50), note MEMO, qty LONG, amount DOUBLE, "
       "ok YESNO, seen DATETIME)");
    ok("INSERT INTO [My Data] ([full name], note, qty, amount, ok, seen) VALUES "
       "('Smith, John', 'said \"hi\"', 3, 2.5, True, #1/2/2003#)");
    ok("INSERT INTO [My Data] ([full name], note, qty, amount, ok, seen) VALUES "
       "('Plain', 'two\nlines', -4, 100000000000000000000, False, #1/2/2003 4:05:06 PM#)");
    ok("INSERT INTO [My Data] ([full name]) VALUES ('Nulls')");
    // The alias [a,b] holds a comma, so the header quotes it too.
    const QString out = ok("SELECT [full name], note, qty, amount, ok, seen, id AS [a,b] FROM [My Data] ORDER BY id");
    // Records end in "\r\n", while the newline inside "two\nlines" stays a bare "\n" within
    // quotes. A midnight time prints as the date alone. The third row has only its id set, so its
    // other fields are empty.
    const QStringList expected = {
        "full name,note,qty,amount,ok,seen,\"a,b\"",
        "\"Smith, John\",\"said \"\"hi\"\"\",3,2.5,True,2003-01-02,1",
        "Plain,\"two\nlines\",-4,100000000000000000000,False,2003-01-02 16:05:06,2",
        "Nulls,,,,,,3",
    };
    EXPECT_EQ(out, expected.join("\r\n") + "\r\n");
}

// With no rows the output is the header line alone, not nothing.
TEST_F(SqlProgram, EmptyResultIsJustTheHeader)
{
    ok("CREATE TABLE T (a LONG, b TEXT(5))");
    EXPECT_EQ(ok("SELECT * FROM T"), "a,b\r\n");
}

// Doubles print without an exponent, using the shortest digits that read back to the same value:
// 1e20 becomes 21 digits, and 0.1 + 0.2 becomes 0.30000000000000004.
TEST(CsvField, NumbersArePlainDecimals)
{
    struct Case {
        double value;
        const char *text;
    };
    const Case cases[] = {
        {0, "0"},
        {5, "5"},
        {-2.5, "-2.5"},
        {0.1, "0.1"},
        {1.0 / 3, "0.3333333333333333"},
        {123456789.125, "123456789.125"},
        {1e20, "100000000000000000000"},
        {-1.5e16, "-15000000000000000"},
        {1.5e-7, "0.00000015"},
        {1e-20, "0.00000000000000000001"},
        {0.1 + 0.2, "0.30000000000000004"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(csvField(c.value), QString(c.text));
        EXPECT_EQ(csvField(c.value).toDouble(), c.value); // nothing lost on the way back
    }
}

// Only a comma, double quote, CR or LF causes quoting. Leading spaces and apostrophes stay bare,
// and inner quotes are doubled. Null and empty strings print empty, booleans print as True/False,
// and bytes print as lower-case hex.
TEST(CsvField, QuotesOnlyWhenItMust)
{
    struct Case {
        QVariant value;
        const char *text;
    };
    const Case cases[] = {
        {QVariant(), ""},
        {QString(), ""},
        {QString("plain text"), "plain text"},
        {QString(" spaced "), " spaced "},
        {QString("a,b"), "\"a,b\""},
        {QString("say \"x\""), "\"say \"\"x\"\"\""},
        {QString("two\nlines"), "\"two\nlines\""},
        {QString("cr\r"), "\"cr\r\""},
        {QString("it's"), "it's"},
        {true, "True"},
        {false, "False"},
        {qint64(-7), "-7"},
        {QByteArray("\x01\xab", 2), "01ab"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(csvField(c.value), QString(c.text));
    }
}

// Each failing statement must give exit code 1, empty standard output, and standard error of the
// form "Error <number>: <description>".
TEST_F(SqlProgram, EngineErrorsGoToStandardErrorWithExitCodeOne)
{
    ok("CREATE TABLE T (a LONG)");
    const QList<QPair<QString, int>> cases = {
        {"SELECT * FROM Nowhere", 3078},
        {"DROP TABLE Nowhere", 3376},
        {"CREATE TABLE T (a LONG)", 3010},
        {"SELECT * FROM [T", 3075},
        {"DELETE FROM PSysTables", 3027},
        {"garbage", 0}, // any engine error: the number is the dialect's business
    };
    for (const auto &[sql, number] : cases) {
        SCOPED_TRACE(sql.toStdString());
        const Outcome r = runSql({file, sql});
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_TRUE(r.out.isEmpty());
        ASSERT_TRUE(r.err.startsWith("Error ")) << r.err.toStdString();
        // The text before the first colon, such as "Error 3078".
        const QString head = r.err.section(':', 0, 0);
        // A number of 0 marks a case where only the form is checked, not the number.
        if (number) {
            EXPECT_EQ(head, QStringLiteral("Error %1").arg(number));
        }
        // Everything after the first colon, trimmed, must be non-empty.
        EXPECT_GT(r.err.section(':', 1).trimmed().size(), 0) << "a description follows the number";
    }
    // A path that does not exist, given without --create, also ends in exit code 1.
    const Outcome missing = runSql({dir.filePath("absent.mdb"), "SELECT * FROM T"});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_TRUE(missing.err.startsWith("Error 3024:")) << missing.err.toStdString();
}

TEST(SqlProgramFiles, CreateWithAndWithoutPassword)
{
    QTemporaryDir dir;
    const QString open = dir.filePath("open.mdb");
    const QString locked = dir.filePath("locked.mdb");

    // --create followed by SQL creates the file and runs the statement in one call.
    EXPECT_EQ(runSql({"--create", open, "CREATE TABLE T (a LONG)"}).exitCode, 0);
    EXPECT_EQ(runSql({open, "SELECT * FROM T"}).out, "a\r\n");
    // --create refuses a path that already exists.
    const Outcome again = runSql({"--create", open});
    EXPECT_EQ(again.exitCode, 1);
    EXPECT_TRUE(again.err.startsWith("Error 3204:")) << again.err.toStdString();

    Outcome created = runSql({"--create", "--password", "s3cret", locked, "CREATE TABLE T (a LONG)"});
    EXPECT_EQ(created.exitCode, 0) << created.err.toStdString();
    // Running with no password and running with a wrong one are both refused, and neither prints
    // any output.
    for (const QStringList &args : {QStringList{locked, "SELECT * FROM T"},
                                    QStringList{"--password", "wrong", locked, "SELECT * FROM T"}}) {
        const Outcome refused = runSql(args);
        EXPECT_EQ(refused.exitCode, 1);
        EXPECT_TRUE(refused.err.startsWith("Error 3031:")) << refused.err.toStdString();
        EXPECT_TRUE(refused.out.isEmpty());
    }
    // The right password opens the file for writing as well as for reading.
    const Outcome opened = runSql({"--password", "s3cret", locked, "INSERT INTO T (a) VALUES (7)"});
    EXPECT_EQ(opened.exitCode, 0) << opened.err.toStdString();
    EXPECT_EQ(opened.out, "1 rows affected\r\n");
    EXPECT_EQ(runSql({"--password", "s3cret", locked, "SELECT a FROM T"}).out, "a\r\n7\r\n");
}

// Each case makes its own file, numbered by n. It checks that the exact password opens the file
// and that each near miss is refused.
TEST(SqlProgramFiles, PasswordIsTakenWhole)
{
    QTemporaryDir dir;
    // Only the whole password opens the file: ';' inside it is no connect-text separator, and the
    // right password with more after it is a wrong one.
    const QList<QPair<QString, QStringList>> cases = {
        {"s3cret", {"s3cret;", "s3cret;pwd=x", "s3cret;anything"}},
        {"a;b=c", {"a", "a;b=c;", "b=c"}},
        {";pwd=x", {"x", ";pwd=x;"}},
    };
    int n = 0;
    for (const auto &[password, wrong] : cases) {
        SCOPED_TRACE(password.toStdString());
        const QString locked = dir.filePath(QStringLiteral("locked%1.mdb").arg(++n));
        const Outcome created = runSql({"--create", "--password", password, locked, "CREATE TABLE T (a LONG)"});
        ASSERT_EQ(created.exitCode, 0) << created.err.toStdString();
        const Outcome opened = runSql({"--password", password, locked, "SELECT * FROM T"});
        EXPECT_EQ(opened.exitCode, 0) << opened.err.toStdString();
        EXPECT_EQ(opened.out, "a\r\n");
        for (const QString &attempt : wrong) {
            SCOPED_TRACE(attempt.toStdString());
            const Outcome refused = runSql({"--password", attempt, locked, "SELECT * FROM T"});
            EXPECT_EQ(refused.exitCode, 1);
            EXPECT_TRUE(refused.err.startsWith("Error 3031:")) << refused.err.toStdString();
            EXPECT_TRUE(refused.out.isEmpty());
        }
    }
}

// Deep nesting, long chains and an out-of-range TOP must each end in an error with exit code 1.
TEST_F(SqlProgram, HostileTextsAndFilesEndInAnErrorNotACrash)
{
    ok("CREATE TABLE T (a LONG)");
    // Depth used for the nested parentheses, the chain of NOTs and the run of minus signs.
    const int n = 5000;
    const QStringList texts = {
        "SELECT " + QString(n, '(') + "1" + QString(n, ')') + " FROM T",
        "SELECT a FROM T WHERE " + QStringLiteral("NOT ").repeated(n) + "a = 1",
        "SELECT " + QString(n, '-') + "1 FROM T",
        "SELECT TOP 1e400 a FROM T",
    };
    for (const QString &sql : texts) {
        SCOPED_TRACE(sql.left(40).toStdString());
        const Outcome r = runSql({file, sql});
        EXPECT_EQ(r.exitCode, 1); // -1 for a crash
        EXPECT_TRUE(r.err.startsWith("Error 3075:")) << r.err.toStdString();
    }
    // A named pipe given in place of a database file must also end in an error exit.
    const QString fifo = dir.filePath("pipe.mdb");
    // mkfifo is a POSIX call, so this test needs a POSIX system.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const Outcome piped = runSql({fifo, "SELECT 1"});
    EXPECT_EQ(piped.exitCode, 1);
    EXPECT_TRUE(piped.err.startsWith("Error 3049:")) << piped.err.toStdString();
}
