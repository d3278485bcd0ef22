// The import run without its window, over real engine files: a run that fails after replacing a table's
// definition leaves the old table whole, and the steps are reported as the run takes them.
#include "masterfile.h"

#include <exporttypes.h>
#include <importrun.h>

#include <engine.h>
#include <engineerror.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace
{

// Records every status text in order, but keeps only the latest progress value and its maximum; -1
// means progress was never reported.
struct Recorder : transfer::ImportProgress {
    void status(const QString &text) override { statuses << text; }
    void progress(qint64 value, qint64 maximum) override
    {
        last = value;
        top = maximum;
    }
    QStringList statuses;
    qint64 last = -1;
    qint64 top = -1;
};

class ImportRunTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // "kept" holds one row, 'old', and serves as the table that a failing replace must leave
        // whole.
        master.execute({"CREATE TABLE kept (a TEXT(10))", "INSERT INTO kept (a) VALUES ('old')"});
        // The source is its own database file in the scratch folder, holding five rows: a runs
        // from 'r0' to 'r4' and n from 0 to 4.
        db::Database source = db::Engine::instance().defaultWorkspace().createDatabase(sourcePath());
        source.execute(QStringLiteral("CREATE TABLE rows (a TEXT(10), n LONG)"));
        for (int i = 0; i < 5; ++i)
            source.execute(QStringLiteral("INSERT INTO rows VALUES ('r%1', %1)").arg(i));
        source.close();
    }

    QString sourcePath() const { return scratch.filePath(QStringLiteral("source.mdb")); }

    // Only the paths, source table, select list and destination are filled in; mode and connect
    // keep the ImportPlan defaults, which the Append and Paradox tests then override.
    transfer::ImportPlan plan(const QString &selectList, const QString &destination) const
    {
        transfer::ImportPlan p;
        p.masterPath = master.path();
        p.sourcePath = sourcePath();
        p.sourceTable = QStringLiteral("rows");
        p.selectList = selectList;
        p.destination = destination;
        return p;
    }

    // scratch is declared before master, so the source folder exists before the master is made,
    // and it outlives master's destruction.
    QTemporaryDir scratch;
    MasterFile master;
};

TEST_F(ImportRunTest, ABuildThatFailsAfterTheDropLeavesTheOldTableWhole)
{
    // Two columns of one name: the table cannot be created, after the old one was dropped in the run.
    const struct {
        const char *what;
        const char *selectList;
        bool built; // the run came as far as the drop and the create
    } cases[] = {
        {"a definition the engine refuses", "[a] AS [x], [n] AS [X]", true},
        {"no field chosen", "", false},
        {"a field the source lacks", "[missing]", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        Recorder recorder;
        const transfer::ImportOutcome outcome =
            transfer::runImport(plan(QLatin1String(c.selectList), QStringLiteral("kept")), recorder);
        EXPECT_TRUE(outcome.failed);
        EXPECT_FALSE(outcome.lastError.isEmpty()) << outcome.lastError.toStdString();
        EXPECT_EQ(recorder.statuses.contains(QStringLiteral("Building Table")), c.built);
        EXPECT_EQ(outcome.lastError.startsWith(
                      QStringLiteral("There was an error processing your request. Error# ")),
                  c.built);
        // Checked after every case: "kept" still has its single column a and its row 'old'.
        EXPECT_EQ(master.open().fieldNames(QStringLiteral("kept")), QStringList({"a"}));
        EXPECT_EQ(master.scalar(QStringLiteral("SELECT a FROM kept")), QVariant(QStringLiteral("old")));
    }
}

TEST_F(ImportRunTest, ABuildReportsItsStepsAndCountsEveryRow)
{
    Recorder recorder;
    const transfer::ImportOutcome outcome =
        transfer::runImport(plan(QStringLiteral("[n], [a]"), QStringLiteral("made")), recorder);
    EXPECT_FALSE(outcome.failed) << outcome.lastError.toStdString();
    EXPECT_EQ(outcome.rowsAdded, 5);
    // The exact order of the statuses is checked; note the trailing blank in "Adding Fields. . .
    // ".
    EXPECT_EQ(recorder.statuses,
              QStringList({"Opening Source Table. . .", "Adding Fields. . . ", "Building Table",
                           "Table creation successful", "Appending records to table"}));
    // The last progress report and its maximum both equal the five source rows.
    EXPECT_EQ(recorder.last, 5);
    EXPECT_EQ(recorder.top, 5);
    // The new table's columns follow the select list, n before a, not the source table's order.
    EXPECT_EQ(master.open().fieldNames(QStringLiteral("made")), QStringList({"n", "a"}));
    // n runs from 0 to 4, so a sum of 10 shows that every row arrived.
    EXPECT_EQ(master.scalar(QStringLiteral("SELECT Sum(n) FROM made")).toInt(), 10);
}

TEST_F(ImportRunTest, AnAppendToATableThatIsGoneCopiesNothing)
{
    transfer::ImportPlan p = plan(QStringLiteral("[a]"), QStringLiteral("gone"));
    p.mode = transfer::ImportMode::Append;
    Recorder recorder;
    const transfer::ImportOutcome outcome = transfer::runImport(p, recorder);
    EXPECT_TRUE(outcome.failed);
    // The error is the engine's TableNotFound description naming "gone", and the failed run counts
    // no rows.
    EXPECT_EQ(outcome.lastError, db::errorDescription(db::Err::TableNotFound, QStringLiteral("gone")));
    EXPECT_EQ(outcome.rowsAdded, 0);
}

// A Paradox folder: read while the run copies, so a table damaged past its header fails mid-run.
TEST_F(ImportRunTest, AParadoxTableIsCopiedWholeOrNotAtAll)
{
    const QString folder = scratch.filePath(QStringLiteral("paradox"));
    QDir().mkpath(folder);
    master.execute({"CREATE TABLE listing (ln TEXT(30), n LONG)"});
    db::Database database = master.open();
    // Two thousand rows make a file whose second half lies past the Paradox header, so the damage
    // made later hits rows and not the header.
    for (int i = 0; i < 2000; ++i)
        database.execute(QStringLiteral("INSERT INTO listing VALUES ('name %1', %1)").arg(i));
    const transfer::ExportType *paradox = nullptr;
    for (const transfer::ExportType &type : transfer::exportTypes()) {
        if (QLatin1String(type.connect) == QLatin1String("Paradox 5.x;")) paradox = &type;
    }
    ASSERT_NE(paradox, nullptr);
    // The Paradox export of listing's two columns creates the folder table that the import then
    // reads.
    database.execute(transfer::exportStatement(QStringLiteral("listing"), {"ln", "n"}, *paradox, folder));

    transfer::ImportPlan p = plan(QStringLiteral("[ln], [n]"), QStringLiteral("kept"));
    p.sourcePath = folder;
    // With a connect string, sourcePath names a folder rather than a database file.
    p.connect = QStringLiteral("Paradox 5.x;");
    p.sourceTable = QStringLiteral("listing");
    Recorder whole;
    const transfer::ImportOutcome copied = transfer::runImport(p, whole);
    EXPECT_FALSE(copied.failed) << copied.lastError.toStdString();
    EXPECT_EQ(master.count(QStringLiteral("kept")), 2000);
    // 0 + 1 + … + 1999 = 1999 × 2000 / 2 = 1999 × 1000, so the sum proves all 2000 rows were
    // copied.
    EXPECT_EQ(master.scalar(QStringLiteral("SELECT Sum(n) FROM kept")).toLongLong(), 1999 * 1000);

    // Damaged past its header: the table opens, and its rows fail once the run reaches the damage.
    const QString file = folder + QStringLiteral("/listing.db");
    QFile damaged(file);
    ASSERT_TRUE(damaged.open(QIODevice::ReadWrite));
    // The file's second half is overwritten with 0xFF bytes; its size stays the same, and the
    // front, with its header, is left intact.
    damaged.seek(damaged.size() / 2);
    damaged.write(QByteArray(damaged.size() / 2, '\xff'));
    damaged.close();
    // A new destination lets the test show that the failed run leaves no partial "made" table
    // behind.
    p.destination = QStringLiteral("made");
    Recorder cut;
    const transfer::ImportOutcome failed = transfer::runImport(p, cut);
    EXPECT_TRUE(failed.failed);
    EXPECT_TRUE(failed.lastError.contains(QStringLiteral("listing"))) << failed.lastError.toStdString();
    EXPECT_FALSE(master.open().tableDefs().contains(QStringLiteral("made")));
    // Appending had begun before the failure, yet "made" is absent, so rows already copied are not
    // kept.
    EXPECT_TRUE(cut.statuses.contains(QStringLiteral("Appending records to table")));
}

} // namespace
