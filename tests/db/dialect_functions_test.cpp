// The dialect's date, choice, text, statistics and Format functions and its division: each row an
// expression run through the engine on a real file, with the answer worked out by hand.
#include "qtprint.h"
#include "testutil.h"

#include <cmath>

using namespace db;

namespace {

// One expression that must run, and the text of its single value as value() renders it.
struct Case {
    const char *expression;
    const char *result; // "NULL" for Null
};

// One expression that must fail, and the Err number the engine must raise for it.
struct Failure {
    const char *expression;
    int error;
};

// Each test gets a new database file in its own temporary folder, so tables and rows made by one
// test never reach another.
class DialectFunctions : public ::testing::Test
{
protected:
    void SetUp() override
    {
        database = Engine::instance().defaultWorkspace().createDatabase(tmp.path("functions.mdb"));
        // One holds exactly one row, so SELECT expr FROM One yields one value per expression. Its
        // id of 1 is used by the Switch and Choose cases.
        database.execute("CREATE TABLE One (id LONG)");
        database.execute("INSERT INTO One (id) VALUES (1)");
        // Nums feeds the statistics and division tests. Group a holds eight numbers and a Null, b
        // holds the single value 3, and c holds only a Null.
        database.execute("CREATE TABLE Nums (grp TEXT(5), x DOUBLE)");
        // Each literal is pasted into the VALUES clause as written.
        for (const char *row : {"('a', 2)", "('a', 4)", "('a', 4)", "('a', 4)", "('a', 5)", "('a', 5)", "('a', 7)",
                                "('a', 9)", "('a', Null)", "('b', 3)", "('c', Null)"})
            database.execute(QStringLiteral("INSERT INTO Nums (grp, x) VALUES %1").arg(QLatin1String(row)));
    }
    // Closes the file while the temporary folder that holds it still exists.
    void TearDown() override { database.close(); }

    // Every row of the query, each cell as text ("NULL" for Null).
    QList<QStringList> rows(const QString &sql)
    {
        QList<QStringList> out;
        // A snapshot is read front to back once here, and its values are copied out as text.
        Recordset rs = database.openRecordset(sql, RecordsetType::Snapshot);
        for (; !rs.eof(); rs.moveNext()) {
            QStringList row;
            for (int i = 0; i < rs.fieldCount(); ++i)
                row << (rs.value(i).isNull() ? QStringLiteral("NULL") : rs.value(i).toString());
            out << row;
        }
        return out;
    }

    QString value(const char *expression)
    {
        // The expression is pasted into the SELECT list, so column names of One such as id are in
        // scope.
        const QList<QStringList> result = rows(QStringLiteral("SELECT %1 FROM One").arg(QLatin1String(expression)));
        // Any row count other than one yields "<n rows>", so a wrong count shows up as a readable
        // mismatch instead of reading from an empty list.
        return result.size() == 1 ? result.first().first() : QStringLiteral("<%1 rows>").arg(result.size());
    }

    void check(std::initializer_list<Case> cases)
    {
        for (const Case &c : cases) {
            // Every failure in the loop is labelled with the expression that caused it.
            SCOPED_TRACE(c.expression);
            // An unexpected engine error is reported as a failure for this expression, and the
            // loop goes on to the remaining cases.
            try {
                EXPECT_EQ(value(c.expression), QString::fromUtf8(c.result));
            } catch (const EngineError &e) {
                ADD_FAILURE() << "error " << e.number() << ": " << e.description().toStdString();
            }
        }
    }

    void checkFailures(std::initializer_list<Failure> cases)
    {
        for (const Failure &c : cases) {
            SCOPED_TRACE(c.expression);
            // The value is thrown away; only the error number that errorNumber takes from the call
            // is compared.
            EXPECT_EQ(errorNumber([&] { value(c.expression); }), c.error);
        }
    }

    // tmp is declared before database, so the folder is created before SetUp places the file in
    // it.
    TempFolder tmp;
    Database database;
};

} // namespace

// The month, quarter and year steps keep the day of the month but clip it to the last day of a
// shorter target month, as 1/31/2000 plus one month gives 2/29. The 'y' and 'w' units move by days
// like 'd': 60 days from 1/1/2000 pass the 31 days of January and the 29 of February and land on
// 3/1. A text or a serial number such as 36526 is read as a date first.
TEST_F(DialectFunctions, DateAddMovesByCalendarIntervals)
{
    check({
        {"DateAdd('m', 1, #1/31/2000#)", "2000-02-29 00:00:00"},  // to the end of a leap February
        {"DateAdd('m', 1, #1/31/2001#)", "2001-02-28 00:00:00"},
        {"DateAdd('m', -1, #3/31/2000#)", "2000-02-29 00:00:00"},
        {"DateAdd('m', -13, #1/15/2000#)", "1998-12-15 00:00:00"},
        {"DateAdd('q', 1, #11/30/1999#)", "2000-02-29 00:00:00"},
        {"DateAdd('yyyy', 1, #2/29/2000#)", "2001-02-28 00:00:00"},
        {"DateAdd('yyyy', -4, #2/29/2000#)", "1996-02-29 00:00:00"},
        {"DateAdd('d', -1, #3/1/2000#)", "2000-02-29 00:00:00"},
        {"DateAdd('d', 1, #12/31/1999#)", "2000-01-01 00:00:00"},
        {"DateAdd('y', 60, #1/1/2000#)", "2000-03-01 00:00:00"},
        {"DateAdd('w', 3, #1/1/2000#)", "2000-01-04 00:00:00"},
        {"DateAdd('ww', -2, #1/10/2000#)", "1999-12-27 00:00:00"},
        {"DateAdd('h', -1, #3/1/2000#)", "2000-02-29 23:00:00"},
        {"DateAdd('n', 90, #12/31/1999 23:00:00#)", "2000-01-01 00:30:00"},
        {"DateAdd('s', -1, #1/1/2000#)", "1999-12-31 23:59:59"},
        {"DateAdd('d', 1.9, #1/1/2000#)", "2000-01-02 00:00:00"}, // whole intervals only
        {"DateAdd('D', 1, '2000-01-01 00:00:00')", "2000-01-02 00:00:00"},
        {"DateAdd('d', 2, '1/30/2000')", "2000-02-01 00:00:00"},
        {"DateAdd('d', 1, 36526)", "2000-01-02 00:00:00"},
        {"DateAdd('d', 1, Null)", "NULL"},
        {"DateAdd('d', 1, #1/1/2000#) > #1/1/2000#", "-1"},
    });
    // A Null interval or Null number raises an error, while a Null date only makes the result
    // Null. 9000 years or 1e300 days lead outside the date range, and a text that does not read as
    // a date is a type mismatch.
    checkFailures({
        {"DateAdd('x', 1, #1/1/2000#)", Err::InvalidProcedureCall},
        {"DateAdd('yyyy', 9000, #1/1/2000#)", Err::InvalidProcedureCall},
        {"DateAdd('d', 1e300, #1/1/2000#)", Err::InvalidProcedureCall},
        {"DateAdd(Null, 1, #1/1/2000#)", Err::InvalidUseOfNull},
        {"DateAdd('d', Null, #1/1/2000#)", Err::InvalidUseOfNull},
        {"DateAdd('d', 1, 'soon')", Err::TypeMismatch},
    });
}

// 'yyyy', 'q', 'm', 'd' and 'h' count the boundaries passed rather than the elapsed time, so
// 12/31/1999 to 1/1/2000 is one year. 'w' counts whole seven-day spans, so 13 days give 1 and 14
// give 2. 'ww' traces: 12/25/1999, a Saturday, to 1/8/2000 passes the Sundays 12/26 and 1/2,
// giving 2. With Monday as the first day, 12/28/1999 to 1/2/2000 holds no Monday, because 1/3
// comes after it.
TEST_F(DialectFunctions, DateDiffCountsTheBoundariesCrossed)
{
    check({
        {"DateDiff('yyyy', #12/31/1999#, #1/1/2000#)", "1"}, // one day, one year end
        {"DateDiff('yyyy', #1/1/2000#, #12/31/2000#)", "0"},
        {"DateDiff('yyyy', #1/1/2000#, #12/31/1999#)", "-1"},
        {"DateDiff('q', #12/31/1999#, #1/1/2000#)", "1"},
        {"DateDiff('m', #1/31/2000#, #2/1/2000#)", "1"},
        {"DateDiff('d', #2/28/2000#, #3/1/2000#)", "2"},
        {"DateDiff('d', #2/28/2001#, #3/1/2001#)", "1"},
        {"DateDiff('d', #1/1/2000 23:00:00#, #1/2/2000 01:00:00#)", "1"},
        {"DateDiff('y', #1/1/2000#, #12/31/2000#)", "365"},
        {"DateDiff('w', #1/1/2000#, #1/14/2000#)", "1"},
        {"DateDiff('w', #1/1/2000#, #1/15/2000#)", "2"},
        {"DateDiff('w', #1/15/2000#, #1/1/2000#)", "-2"},
        // "ww" counts the Sundays (or the given first days) after the first date up to the second.
        {"DateDiff('ww', #12/31/1999#, #1/2/2000#)", "1"},
        {"DateDiff('ww', #1/2/2000#, #1/8/2000#)", "0"},
        {"DateDiff('ww', #12/25/1999#, #1/8/2000#)", "2"},
        {"DateDiff('ww', #1/8/2000#, #12/25/1999#)", "-2"},
        {"DateDiff('ww', #12/28/1999#, #1/2/2000#)", "1"},
        {"DateDiff('ww', #12/28/1999#, #1/2/2000#, 2)", "0"},
        {"DateDiff('ww', #12/27/1999#, #1/3/2000#, 2)", "1"},
        {"DateDiff('h', #1/1/2000 10:59:00#, #1/1/2000 11:01:00#)", "1"},
        {"DateDiff('n', #1/1/2000#, #12/31/1999 23:00:00#)", "-60"},
        {"DateDiff('s', #1/1/2000#, #1/1/2000 00:01:01#)", "61"},
        {"DateDiff('h', #12/29/1899 23:30:00#, #12/30/1899 00:30:00#)", "1"}, // across the day zero
        {"DateDiff('d', Null, #1/1/2000#)", "NULL"},
        {"DateDiff('d', #1/1/2000#, Null)", "NULL"},
    });
    // 'dd' is no interval name, and 9 is outside the range of first-day codes.
    checkFailures({
        {"DateDiff('dd', #1/1/2000#, #1/2/2000#)", Err::InvalidProcedureCall},
        {"DateDiff('ww', #1/1/2000#, #1/2/2000#, 9)", Err::InvalidProcedureCall},
    });
}

// Week-of-year traces: 2000 starts on a Saturday, so 1/1 is week 1 and Sunday 1/2 opens week 2.
// 12/31/2000 is 364 days, or 52 weeks, after 1/2, which makes it week 54. With Monday weeks and
// the first four-day week (2, 2), the week of 1/1/2000 has only two days in 2000, so it is 1999's
// week 52. 1999's first such week starts on 1/4/1999, and 12/27/1999 is 51 weeks after it. Under
// the first-full-week rule (1, 3), 1/6/2001 falls in the week that starts on 12/31/2000, 52 weeks
// after 1/2/2000, which is week 53.
TEST_F(DialectFunctions, DatePartReadsOnePartOfADate)
{
    check({
        {"DatePart('yyyy', #2/29/2000#)", "2000"},
        {"DatePart('q', #3/31/2000#)", "1"},
        {"DatePart('q', #4/1/2000#)", "2"},
        {"DatePart('m', #2/29/2000#)", "2"},
        {"DatePart('y', #12/31/2000#)", "366"},
        {"DatePart('y', #12/31/1999#)", "365"},
        {"DatePart('d', #2/29/2000#)", "29"},
        {"DatePart('w', #1/1/2000#)", "7"},    // a Saturday, counted from Sunday
        {"DatePart('w', #1/1/2000#, 2)", "6"}, // from Monday
        {"DatePart('w', #1/1/2000#, 7)", "1"}, // from Saturday
        {"DatePart('w', #1/1/2000#, 0)", "7"}, // the system's first day: Sunday
        {"DatePart('ww', #1/1/2000#)", "1"},
        {"DatePart('ww', #1/2/2000#)", "2"},
        {"DatePart('ww', #12/31/2000#)", "54"}, // a leap year that starts on a Saturday
        {"DatePart('ww', #1/1/2000#, 2, 2)", "52"}, // the first week of four days: still 1999's last week
        {"DatePart('ww', #12/31/2008#, 2, 2)", "1"},  // already 2009's first week
        {"DatePart('ww', #1/7/2001#, 1, 3)", "1"},    // the first full week
        {"DatePart('ww', #1/6/2001#, 1, 3)", "53"},
        {"DatePart('h', #1/1/2000 13:45:30#)", "13"},
        {"DatePart('n', #1/1/2000 13:45:30#)", "45"},
        {"DatePart('s', #1/1/2000 13:45:30#)", "30"},
        {"DatePart('d', Null)", "NULL"},
        {"Weekday(#1/1/2000#)", "7"},
        {"Weekday(#1/1/2000#, 2)", "6"},
        {"Weekday(Null)", "NULL"},
    });
    // A first day of 8 or a first-week code of 4 is out of range, and a Null first day raises an
    // error instead of giving Null.
    checkFailures({
        {"DatePart('w', #1/1/2000#, 8)", Err::InvalidProcedureCall},
        {"DatePart('ww', #1/1/2000#, 1, 4)", Err::InvalidProcedureCall},
        {"DatePart('w', #1/1/2000#, Null)", Err::InvalidUseOfNull},
    });
}

// Replace reads left to right without overlap, so 'aaa' with 'aa' becomes 'ba'. A start position
// drops the text before it: from 3, 'aXbXc' is cut to 'bXc' before replacing, and a start past the
// end gives an empty text. Switch takes the value of the first true condition, even a Null, and
// counts a Null condition as false and a nonzero number as true. Choose rounds its index half to
// even, so 1.5 and 2.5 both pick the second choice.
TEST_F(DialectFunctions, ReplaceSwitchAndChoose)
{
    check({
        {"Replace('aXbXc', 'X', '-')", "a-b-c"},
        {"Replace('aXbXc', 'x', '-')", "aXbXc"}, // compares exactly unless told otherwise
        {"Replace('aXbXc', 'x', '-', 1, -1, 1)", "a-b-c"},
        {"Replace('aXbXc', 'X', '-', 3)", "b-c"}, // the text from the start position on
        {"Replace('aXbXc', 'X', '-', 1, 1)", "a-bXc"},
        {"Replace('aaa', 'aa', 'b')", "ba"},
        {"Replace('abc', 'b', '')", "ac"},
        {"Replace('abc', '', '-')", "abc"},
        {"Replace('abc', 'b', 'x', 9)", ""},
        {"Replace(Null, 'a', 'b')", "NULL"},
        {"Switch(1 > 2, 'a', 2 > 1, 'b')", "b"},
        {"Switch(1 > 2, 'a', 3 > 4, 'b')", "NULL"}, // no true case
        {"Switch(True, Null, True, 'x')", "NULL"},
        {"Switch(Null, 'a', True, 'b')", "b"},
        {"Switch(id = 1, 'one', True, 'other')", "one"},
        {"Switch(0, 'a', 5, 'b')", "b"},
        {"Choose(2, 'a', 'b', 'c')", "b"},
        {"Choose(0, 'a', 'b')", "NULL"}, // out of range
        {"Choose(3, 'a', 'b')", "NULL"},
        {"Choose(-1, 'a', 'b')", "NULL"},
        {"Choose(1.5, 'a', 'b', 'c')", "b"}, // the index rounds half to even
        {"Choose(2.5, 'a', 'b', 'c')", "b"},
        {"Choose(id, 'a', 'b') & '!'", "a!"},
        {"Choose(Null, 'a')", "NULL"},
    });
    // An odd number of Switch arguments leaves a condition without a value. The 1 / 0 case raises
    // even though the first pair already matched, which shows that the values are evaluated before
    // the choice is made.
    checkFailures({
        {"Switch(True, 'a', False)", Err::InvalidProcedureCall},
        {"Switch(True, 'a', True, 1 / 0)", Err::DivisionByZero}, // every argument is evaluated
        {"Switch('x', 'a')", Err::TypeMismatch},
        {"Replace('abc', Null, 'b')", Err::InvalidUseOfNull},
        {"Replace('abc', 'b', 'x', 0)", Err::InvalidProcedureCall},
        {"Choose('x', 'a')", Err::TypeMismatch},
    });
    // A wrong argument count fails when the text is parsed, so it carries the syntax error number
    // and not InvalidProcedureCall.
    EXPECT_EQ(errorNumber([&] { value("Replace('a', 'b')"); }), Err::SyntaxInExpression); // wrong argument count
}

// Val skips blanks and stops at the first digit the base does not allow, so '&O18' reads only the
// 1. A hex or octal text of up to 16 bits is an Integer, so &HFFFF is -1. Wider values up to 32
// bits are Longs: &H10000 stays 65536 and &HFFFFFFFF is -1.
TEST_F(DialectFunctions, ValReadsHexAndOctalTexts)
{
    check({
        {"Val('&HFF')", "255"},
        {"Val('&O17')", "15"},
        {"Val('&hff')", "255"},
        {"Val(' &H 1 0')", "16"}, // blanks are skipped as everywhere in Val
        {"Val('&HFFzz')", "255"},
        {"Val('&O18')", "1"},
        {"Val('&H')", "0"},
        {"Val('&HFFFF')", "-1"}, // 16 bits: an Integer
        {"Val('&H8000')", "-32768"},
        {"Val('&H10000')", "65536"},
        {"Val('&H7FFFFFFF')", "2147483647"},
        {"Val('&HFFFFFFFF')", "-1"}, // 32 bits: a Long
        {"Val('&O177777')", "-1"},
        {"Val('12abc')", "12"},
    });
    // Nine hex digits need more than 32 bits.
    checkFailures({{"Val('&H100000000')", Err::Overflow}});
}

// Each division operator raises error 11 for a zero divisor, and a Null on either side gives Null
// before any check. Text that reads as a number divides like the number.
TEST_F(DialectFunctions, DivisionByZeroRaisesError11)
{
    check({
        {"7 / 2", "3.5"},
        {"0 / 5", "0"},
        {"'9' / 3", "3"},
        {"Null / 0", "NULL"},
        {"1 / Null", "NULL"},
        {"7 \\ 2", "3"},
        {"7 Mod Null", "NULL"},
    });
    // Integer division rounds both operands to whole numbers first, so 0.4 becomes 0 and the
    // divisor is zero. 0 / 0 raises Overflow, not DivisionByZero.
    checkFailures({
        {"1 / 0", Err::DivisionByZero},
        {"1 \\ 0", Err::DivisionByZero},
        {"1 Mod 0", Err::DivisionByZero},
        {"1.4 \\ 0.4", Err::DivisionByZero}, // the divisor rounds to 0
        {"0 / 0", Err::Overflow},
        {"1e308 / 1e-308", Err::Overflow},
        {"'a' / 2", Err::TypeMismatch},
    });
    // The error comes from the WHERE clause: x - x is 0 for each non-Null x. The number and the
    // description text are both checked.
    try {
        rows("SELECT x FROM Nums WHERE x / (x - x) > 1");
        ADD_FAILURE() << "no error";
    } catch (const EngineError &e) {
        EXPECT_EQ(e.number(), 11);
        EXPECT_EQ(e.description(), QStringLiteral("Division by zero"));
    }
    // A statement that fails part way changes nothing.
    database.execute("CREATE TABLE Ratios (r DOUBLE)");
    // Group b's row has x = 3 and divides by zero. The count of 0 below shows that no row reached
    // Ratios, not even those computed without error.
    EXPECT_EQ(errorNumber([&] { database.execute("INSERT INTO Ratios (r) SELECT 10 / (x - 3) FROM Nums"); }),
              Err::DivisionByZero);
    EXPECT_EQ(rows("SELECT Count(*) FROM Ratios"), QList<QStringList>({{"0"}}));
}

// The sample forms divide by n - 1 = 7 and the population forms by n = 8, so VarP is 32 / 8 = 4
// and StDevP is 2. The Null in group a is not counted.
TEST_F(DialectFunctions, StDevAndVarOfSampleAndPopulation)
{
    // Group a holds 2, 4, 4, 4, 5, 5, 7, 9 and a Null: mean 5, squared deviations summing to 32.
    const QList<QStringList> a = rows("SELECT StDev(x), StDevP(x), Var(x), VarP(x) FROM Nums WHERE grp = 'a'");
    ASSERT_EQ(a.size(), 1);
    EXPECT_NEAR(a[0][0].toDouble(), std::sqrt(32.0 / 7.0), 1e-12);
    EXPECT_NEAR(a[0][1].toDouble(), 2.0, 1e-12);
    EXPECT_NEAR(a[0][2].toDouble(), 32.0 / 7.0, 1e-12);
    EXPECT_NEAR(a[0][3].toDouble(), 4.0, 1e-12);
    // One value: no sample spread, a population spread of 0; no values at all: Null throughout.
    EXPECT_EQ(rows("SELECT grp, StDev(x), StDevP(x), Var(x), VarP(x) FROM Nums WHERE grp <> 'a' GROUP BY grp ORDER BY grp"),
              QList<QStringList>({{"b", "NULL", "0", "NULL", "0"}, {"c", "NULL", "NULL", "NULL", "NULL"}}));
    // A WHERE that matches no row still gives one aggregate row, holding Nulls.
    EXPECT_EQ(rows("SELECT StDev(x), VarP(x) FROM Nums WHERE grp = 'none'"), QList<QStringList>({{"NULL", "NULL"}}));
    // VarP is 4 for a, 0 for b and Null for c, so only a passes.
    EXPECT_EQ(rows("SELECT grp FROM Nums GROUP BY grp HAVING VarP(x) > 1"), QList<QStringList>({{"a"}}));
    const QList<QStringList> distinct = rows("SELECT VarP(DISTINCT x) FROM Nums WHERE grp = 'a'"); // 2 4 5 7 9
    // The distinct values 2, 4, 5, 7 and 9 have a mean of 5.4. Their squared deviations 11.56 +
    // 1.96 + 0.16 + 2.56 + 12.96 sum to 29.2, and 29.2 / 5 = 5.84.
    EXPECT_NEAR(distinct[0][0].toDouble(), 5.84, 1e-12);
    // A text column fed to StDev is a type mismatch.
    EXPECT_EQ(errorNumber([&] { rows("SELECT StDev(grp) FROM Nums"); }), Err::TypeMismatch);
}

// Format names are matched without regard to case ('short date'). Short Time uses a 24-hour clock,
// while the other time forms print 12 for the midnight hour with AM. Currency puts negatives in
// parentheses, and Percent multiplies by 100. A date under a number format prints its serial, as
// 1/1/2000 gives 36526.00. A text that reads as a number is formatted as one, and other text is
// returned unchanged.
TEST_F(DialectFunctions, FormatWithNamedFormats)
{
    check({
        {"Format(#3/4/2001 13:05:09#, 'General Date')", "3/4/2001 1:05:09 PM"},
        {"Format(#3/4/2001#, 'General Date')", "3/4/2001"},
        {"Format(#13:05:09#, 'General Date')", "1:05:09 PM"},
        {"Format(#3/4/2001#, 'Long Date')", "Sunday, March 4, 2001"},
        {"Format(#3/4/2001#, 'Medium Date')", "04-Mar-01"},
        {"Format(#3/4/2001#, 'short date')", "3/4/2001"},
        {"Format(#3/4/2001 13:05:09#, 'Long Time')", "1:05:09 PM"},
        {"Format(#3/4/2001 13:05:09#, 'Medium Time')", "01:05 PM"},
        {"Format(#3/4/2001 13:05:09#, 'Short Time')", "13:05"},
        {"Format(#3/4/2001 00:05:00#, 'Long Time')", "12:05:00 AM"},
        {"Format(36526, 'Short Date')", "1/1/2000"},
        {"Format(1234.5, 'General Number')", "1234.5"},
        {"Format(-1234.5, 'General Number')", "-1234.5"},
        {"Format(1234.5, 'Currency')", "$1,234.50"},
        {"Format(-1234.5, 'Currency')", "($1,234.50)"},
        {"Format(1234.5, 'Fixed')", "1234.50"},
        {"Format(-0.5, 'Fixed')", "-0.50"},
        {"Format(1234567.891, 'Standard')", "1,234,567.89"},
        {"Format(-1234.5, 'Standard')", "-1,234.50"},
        {"Format(0.125, 'Percent')", "12.50%"},
        {"Format(1234.5, 'Scientific')", "1.23E+03"},
        {"Format(-0.00012, 'Scientific')", "-1.20E-04"},
        {"Format(0, 'Yes/No')", "No"},
        {"Format(-1, 'Yes/No')", "Yes"},
        {"Format(True, 'True/False')", "True"},
        {"Format(0, 'On/Off')", "Off"},
        {"Format(#1/1/2000#, 'Fixed')", "36526.00"},
        {"Format('12.5', 'Currency')", "$12.50"},
        {"Format('abc', 'Currency')", "abc"},
    });
}

// A trailing comma divides by 1000, so 1234567 prints as 1,235. With E- the exponent shows a sign
// only when it is negative. 99999 under '0.0E+0' rounds 9.9999 up to 10.0 and so shifts to 1.0E+5.
// For 3/4/2001 the day of year is 31 + 28 + 4 = 63. Its week is 10: the Sunday week 2 starts on
// 1/7, and 3/4 is 56 days, or 8 weeks, later. A serial of 36526.5 is noon on 1/1/2000. When '!'
// fills from the left, the leftover characters go into the last place.
TEST_F(DialectFunctions, FormatWithUserFormats)
{
    check({
        // Null: empty unless a fourth number section (or a second text section) names it.
        {"Format(Null, 'Short Date')", ""},
        {"Format(Null, '0.00')", ""},
        {"Format(Null, '0;-0;\"zero\";\"none\"')", "none"},
        {"Format(Null)", ""},
        // Numbers: negatives, sections, rounding half away from zero, places and literals.
        {"Format(-1234.5, '#,##0.00')", "-1,234.50"},
        {"Format(-5, '0;(0)')", "(5)"},
        {"Format(5, '0;(0)')", "5"},
        {"Format(0, '0.0;-0.0;\"zero\"')", "zero"},
        {"Format(-5, '$#,##0')", "-$5"},
        {"Format(2.5, '0')", "3"},
        {"Format(0.125, '0.00')", "0.13"},
        {"Format(1.005, '0.00')", "1.01"},
        {"Format(0.5, '#.##')", ".5"},
        {"Format(5, '000')", "005"},
        {"Format(1234567, '#,##0,')", "1,235"},
        {"Format(0.256, '0.0%')", "25.6%"},
        {"Format(5551234567, '(000) 000-0000')", "(555) 123-4567"},
        {"Format(12345.678, '0.00E-00')", "1.23E04"},
        {"Format(99999, '0.0E+0')", "1.0E+5"},
        {"Format('1234.5', '#,##0.00')", "1,234.50"},
        {"Format(1234.5)", "1234.5"},
        // Dates: minutes after hours, names, quarters, days and weeks of the year.
        {"Format(#3/4/2001#, 'yyyy-mm-dd')", "2001-03-04"},
        {"Format(#3/4/2001 13:05:09#, 'h:mm AM/PM')", "1:05 PM"},
        {"Format(#3/4/2001 13:05:09#, 'hh:nn:ss')", "13:05:09"},
        {"Format(#3/4/2001 13:05:09#, 'h:nn a/p')", "1:05 p"},
        {"Format(#3/4/2001#, 'mmmm d, yyyy')", "March 4, 2001"},
        {"Format(#3/4/2001#, 'ddd mmm dd yy')", "Sun Mar 04 01"},
        {"Format(#3/4/2001#, 'q y w ww')", "1 63 1 10"},
        {"Format(#3/4/2001#, 'w', 2)", "7"},
        {"Format(#3/4/2001#, '\"Q\"q yyyy')", "Q1 2001"},
        {"Format(#3/4/2001#, 'dddddd')", "Sunday, March 4, 2001"},
        {"Format(#3/4/2001 13:05:09#, 'ttttt')", "1:05:09 PM"},
        {"Format(#3/4/2001 13:05:09#, 'c')", "3/4/2001 1:05:09 PM"},
        {"Format(#1/1/2000#, '0')", "36526"},
        {"Format(36526.5, 'yyyy hh:nn')", "2000 12:00"},
        // Text: places filled from the right (or the left after !), case marks.
        {"Format('abc', '>')", "ABC"},
        {"Format('ABC', '<')", "abc"},
        {"Format('5551234', '@@@-@@@@')", "555-1234"},
        {"Format('ab', '@@@@')", "  ab"},
        {"Format('ab', '!@@@@')", "ab  "},
        {"Format('ab', '&&&&')", "ab"},
        {"Format('abcdef', '@@@')", "abcdef"},
        {"Format('abcdef', '!@@-@')", "ab-cdef"},
        {"Format('', '@;\"empty\"')", "empty"},
        {"Format('hello', '')", "hello"},
        {"Format('2001-03-04', '>')", "2001-03-04"}, // a text that reads as a date stays as written
        {"Format('3/4/2001', 'yyyy')", "2001"},
        {"Format('2001-03-04 13:05:09')", "3/4/2001 1:05:09 PM"}, // the stored form of a date
    });
    // The Overflow case multiplies past the Double range, and a first day of 9 is out of range for
    // Format too.
    checkFailures({
        {"Format(1e308 * 10, '0.00')", Err::Overflow},
        {"Format(#1/1/2000#, 'w', 9)", Err::InvalidProcedureCall},
    });
}

// CInt's target is 16 bits wide and CLng's is 32 bits, so 40000 and 3000000000 overflow. Mid
// counts its start from 1, so 0 is refused.
TEST_F(DialectFunctions, ConversionErrorsCarryTheirClassicNumbers)
{
    checkFailures({
        {"CStr(Null)", Err::InvalidUseOfNull},
        {"CInt(Null)", Err::InvalidUseOfNull},
        {"CDate(Null)", Err::InvalidUseOfNull},
        {"CInt(40000)", Err::Overflow},
        {"CLng(3000000000)", Err::Overflow},
        {"Mid('abc', 0)", Err::InvalidProcedureCall},
    });
    // The description text is checked as well as the number.
    try {
        value("CStr(Null)");
        ADD_FAILURE() << "no error";
    } catch (const EngineError &e) {
        EXPECT_EQ(e.description(), QStringLiteral("Invalid use of Null"));
    }
}
