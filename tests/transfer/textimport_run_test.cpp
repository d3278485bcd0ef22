// The text import run over real files into a real master database: what each record becomes, and that a
// run that fails or is cancelled leaves the old table as it was.
#include "masterfile.h"
#include "testutil.h"

#include <textimportlines.h>
#include <textimportrun.h>

#include <engineerror.h>

#include <QFile>

#include <gtest/gtest.h>

namespace {

using transfer::TextImportField;
using transfer::TextImportPlan;

// Each test starts with People holding one row, 'kept'; a run that fails or is cancelled must
// leave exactly that.
class TextImportRunTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        master.execute({"CREATE TABLE People (Name TEXT(20))", "INSERT INTO People (Name) VALUES ('kept')"});
    }

    QString write(const QByteArray &bytes, const char *name = "list.txt")
    {
        // Text files are written into the master database's own folder.
        const QString path = master.folder() + QLatin1Char('/') + QLatin1String(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    // Every plan replaces People and splits on commas; a qualifier of "{none}" means none.
    TextImportPlan plan(const QByteArray &bytes, const QList<TextImportField> &fields, bool firstRowNames = false,
                        const char *qualifier = "{none}", const char *file = "list.txt")
    {
        TextImportPlan p;
        p.sourcePath = write(bytes, file);
        p.masterPath = master.path();
        p.table = QStringLiteral("People");
        p.fields = fields;
        p.delimiter = QStringLiteral(",");
        p.qualifier = QLatin1String(qualifier);
        p.firstRowNames = firstRowNames;
        return p;
    }

    // Reads rows back as text through textRows; the expectations show a NULL value coming back as
    // "NULL".
    QList<QStringList> rows(const QString &sql = QStringLiteral("SELECT * FROM People"))
    {
        db::Database database = master.open();
        return textRows(database, sql);
    }

    static transfer::TextImportOutcome run(const TextImportPlan &p)
    {
        // A progress callback returning true lets the run go on; the cancel case passes one that
        // returns false.
        return transfer::runTextImport(p, [](qint64, qint64) { return true; });
    }

    const QList<QStringList> oldRows{{"kept"}};
    MasterFile master;
};

TEST_F(TextImportRunTest, EachRecordBecomesARowOfTheReplacedTable)
{
    const QList<TextImportField> abc{{"a", "TEXT"}, {"b", "TEXT"}, {"c", "TEXT"}};
    struct Case {
        const char *why;
        QByteArray bytes;
        QList<TextImportField> fields;
        bool firstRowNames;
        const char *qualifier;
        QList<QStringList> rows;
    };
    const Case cases[] = {
        {"a short record", "a,b,c\r\n1,2\r\n", abc, true, "{none}", {{"1", "2", "NULL"}}},
        {"a quoted comma", "\"Smith, John\",NJ,x\r\n", abc, false, "\"", {{"Smith, John", "NJ", "x"}}},
        {"a blank line and empty pieces", "1,,3\r\n\r\n4, ,6", abc, false, "{none}",
         {{"1", "NULL", "3"}, {"NULL", "NULL", "NULL"}, {"4", "NULL", "6"}}},
        {"extra pieces", "1,2,3,4,5\n", abc, false, "{none}", {{"1", "2", "3"}}},
        {"a line end inside a qualifier", "\"two\r\nlines\",b,c\r\n", {{"a", "MEMO"}, {"b", "TEXT"}, {"c", "TEXT"}},
         false, "\"", {{"two\r\nlines", "b", "c"}}},
        {"Windows-1252 text", "caf\xE9,1,2\r\n", abc, false, "{none}", {{QString::fromUtf8("café"), "1", "2"}}},
        {"UTF-8 text", "\xEF\xBB\xBF\xE2\x82\xAC 5,1,2\r\n", abc, false, "{none}",
         {{QString::fromUtf8("€ 5"), "1", "2"}}},
        {"leading zeros stay in a text field", "007,01,0\r\n", abc, false, "{none}", {{"007", "01", "0"}}},
        {"only the names", "a,b,c\r\n", abc, true, "{none}", {}},
    };
    for (const Case &c : cases) {
        const transfer::TextImportOutcome outcome = run(plan(c.bytes, c.fields, c.firstRowNames, c.qualifier));
        EXPECT_FALSE(outcome.cancelled) << c.why;
        EXPECT_EQ(outcome.rows, c.rows.size()) << c.why;
        EXPECT_EQ(outcome.failures, 0) << c.why;
        EXPECT_EQ(rows(), c.rows) << c.why;
        // In every case People ends up with exactly the plan's fields.
        EXPECT_EQ(master.open().fieldNames(QStringLiteral("People")).size(), c.fields.size()) << c.why;
    }
}

TEST_F(TextImportRunTest, TypedFieldsTakeWhatTheyCanAndCountTheRest)
{
    // The AUTONUMBER Id takes no value from the file: the rows get 1 and 2 whatever the file says.
    const QList<TextImportField> fields{{"Id", "AUTONUMBER"}, {"Amount", "DOUBLE"}, {"Paid", "YES/NO"},
                                        {"Born", "DATE/TIME"}, {"Price", "CURRENCY"}, {"Note", "TEXT"}};
    const transfer::TextImportOutcome outcome = run(plan("Id,Amount,Paid,Born,Price,Note\r\n"
                                                         "x,1.5,True,1999-12-31,2.25,first\r\n"
                                                         "y,lots,maybe,someday,cheap,second\r\n",
                                                         fields, true));
    EXPECT_EQ(outcome.rows, 2);
    // The unfit values are "lots", "maybe", "someday" and "cheap"; the Id's "y" is not counted
    // among them.
    EXPECT_EQ(outcome.failures, 4) << "four values of the second row do not fit their fields";
    // Born is formatted in the query, and a NULL date formats to an empty string rather than
    // "NULL".
    EXPECT_EQ(rows("SELECT Id, Amount, Paid, Format(Born, 'yyyy-mm-dd'), Price, Note FROM People ORDER BY Id"),
              QList<QStringList>({{"1", "1.5", "true", "1999-12-31", "2.25", "first"},
                                  {"2", "NULL", "NULL", "", "NULL", "second"}}));
}

TEST_F(TextImportRunTest, AFailedOrCancelledRunLeavesTheOldTable)
{
    const QList<TextImportField> one{{"Name", "TEXT"}};
    // Two good lines come first, so the failure on the long third line arrives after rows have
    // been read.
    QByteArray longLineLater = "a\r\nb\r\n";
    longLineLater += QByteArray(transfer::TextLineReader::MaxLineBytes + 10, 'x');
    struct Case {
        const char *why;
        TextImportPlan plan;
        const char *message; // nullptr: cancelled
    };
    const auto cancelling = [](qint64, qint64) { return false; };
    TextImportPlan missing = plan("a\r\n", one);
    // Appending ".gone" makes a path that does not exist, and the message names that file.
    missing.sourcePath += QStringLiteral(".gone");
    TextImportPlan badName = plan("a\r\n", one);
    badName.table = QStringLiteral("Bad]Name");
    const Case cases[] = {
        {"a line over the limit after good rows", plan(longLineLater, one, false, "{none}", "long.txt"),
         "Line 3 of 'long.txt' is longer than 1048576 bytes."},
        {"NUL bytes", plan(QByteArray("a\r\n\0\r\n", 6), one, false, "{none}", "nul.txt"),
         "'nul.txt' is not a text file: it holds NUL bytes."},
        {"a missing file", missing, "Cannot open 'list.txt.gone'"},
        {"a type the engine does not know", plan("a\r\n", {{"Name", "BOGUS"}}), ""},
        {"a table name the check refuses", badName, ""},
        {"a type that is more than a word", plan("a\r\n", {{"Name", "TEXT); DROP TABLE People; --"}}), ""},
        {"cancelled", plan("a\r\nb\r\n", one, false, "{none}", "two.txt"), nullptr},
    };
    for (const Case &c : cases) {
        try {
            // A non-null message runs with the callback that always continues; the cancel case
            // uses the one that stops.
            const transfer::TextImportOutcome outcome =
                c.message ? run(c.plan) : transfer::runTextImport(c.plan, cancelling);
            // Finishing without an exception passes only for the cancel case, and only if the
            // outcome says it was cancelled.
            EXPECT_TRUE(!c.message && outcome.cancelled) << c.why << ": the run went through";
        } catch (const transfer::TextFileError &error) {
            EXPECT_TRUE(c.message && error.message().startsWith(QLatin1String(c.message))) << c.why << ": " << error.what();
        } catch (const db::EngineError &error) {
            EXPECT_TRUE(c.message && !*c.message) << c.why << ": " << error.what();
        }
        // After every case, People must still hold just 'kept' in its single Name column.
        EXPECT_EQ(rows(), oldRows) << c.why;
        EXPECT_EQ(master.open().fieldNames(QStringLiteral("People")), QStringList{"Name"}) << c.why;
    }
}

TEST_F(TextImportRunTest, ProgressReachesTheWholeFile)
{
    QByteArray bytes;
    // 50,000 lines of the form "row N,x\r\n", enough for the run to report progress along the way.
    for (int i = 0; i < 50000; ++i)
        bytes += "row " + QByteArray::number(i) + ",x\r\n";
    TextImportPlan p = plan(bytes, {{"Name", "TEXT"}, {"Other", "TEXT"}});
    qint64 last = -1;
    qint64 total = 0;
    bool ordered = true;
    const transfer::TextImportOutcome outcome = transfer::runTextImport(p, [&](qint64 read, qint64 of) {
        // ordered stays true only if each byte count reported is at least the one before it.
        ordered = ordered && read >= last;
        last = read;
        total = of;
        return true;
    });
    EXPECT_EQ(outcome.rows, 50000);
    EXPECT_TRUE(ordered);
    // The total handed to the callback equals the file's size in bytes.
    EXPECT_EQ(total, bytes.size());
    EXPECT_GE(last, 0) << "the run reported at least once";
    EXPECT_EQ(master.count(QStringLiteral("People")), 50000);
}

} // namespace
