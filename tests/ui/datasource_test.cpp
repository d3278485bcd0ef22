// The data source and its grid model over a real database file: shape, cells, paging, refresh,
// navigation and errors.
#include "datagrid.h"
#include "datasource.h"
#include "dialogs.h"

#include <engine.h>
#include <engineerror.h>

#include <QDate>
#include <QHeaderView>
#include <QLocale>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QToolButton>

#include <gtest/gtest.h>

using ui::DataSource;
using ui::RecordsetModel;

namespace {

// Fixture: each test gets a fresh temporary directory holding a three-row phonebook table and a
// DataSource pointed at that file and table. The source is not yet refreshed, so each test decides
// when it opens.
class BoundFile : public ::testing::Test
{
protected:
    void SetUp() override
    {
        path = dir.filePath("list.mdb");
        // The table is built through its own connection and closed before the source is bound, so
        // the source's refresh is the only open connection when a test starts.
        db::Database database = db::Engine::instance().defaultWorkspace().createDatabase(path);
        database.execute("CREATE TABLE phonebook (ID COUNTER, LastName TEXT(30), Born DATETIME, Calls LONG)");
        database.execute("INSERT INTO phonebook (LastName, Born, Calls) VALUES ('Adams', #3/14/1950#, 2)");
        // The middle row is Null in every column but the counter, which the tests expect back as
        // empty cells in row 1.
        database.execute("INSERT INTO phonebook (LastName, Born, Calls) VALUES (Null, Null, Null)");
        database.execute("INSERT INTO phonebook (LastName, Born, Calls) VALUES ('Baker', #12/1/1970#, 0)");
        database.close();
        source.setDatabaseName(path);
        source.setRecordSource("phonebook");
    }

    // A second connection to the same file, used to change rows behind the source's back or to add
    // tables.
    db::Database open() { return db::Engine::instance().defaultWorkspace().openDatabase(path); }

    // Display-role text of one cell. A Null or invalid value comes back as an empty string through
    // QVariant::toString.
    QString cell(const RecordsetModel &model, int row, int column) const
    {
        return model.data(model.index(row, column)).toString();
    }

    // Adds rows numbered from..to-1 in one statement per doubling, so large tables build fast.
    void fillNumbers(const QString &table, int rows)
    {
        db::Database database = open();
        database.execute(QString("CREATE TABLE %1 (ID COUNTER, N LONG)").arg(table));
        database.execute(QString("INSERT INTO %1 (N) VALUES (0)").arg(table));
        // Each pass copies the lowest min(have, rows - have) rows with N shifted by have, so N
        // runs 0..count-1 without gaps. For rows = 5: have=1 adds N=1, have=2 adds 2 and 3, have=4
        // adds only 4, and the loop stops at have=8.
        for (int have = 1; have < rows; have *= 2)
            database.execute(QString("INSERT INTO %1 (N) SELECT TOP %2 N + %3 FROM %1 ORDER BY N")
                                 .arg(table).arg(std::min(have, rows - have)).arg(have));
        database.close();
    }

    // Members are destroyed in reverse order, so the source goes before the directory holding its
    // file is removed.
    QTemporaryDir dir;
    QString path;
    DataSource source;
};

} // namespace

TEST_F(BoundFile, ModelShowsFieldsRowsAndNullsAsEmpty)
{
    source.refresh();
    RecordsetModel model(&source);
    ASSERT_EQ(model.rowCount(), 3);
    ASSERT_EQ(model.columnCount(), 4);
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), QString("LastName"));
    EXPECT_EQ(cell(model, 0, 1), QString("Adams"));
    // The date is compared in the running locale's short format, so the check does not depend on
    // the machine's locale.
    EXPECT_EQ(cell(model, 0, 2), QLocale().toString(QDate(1950, 3, 14), QLocale::ShortFormat));
    EXPECT_EQ(cell(model, 0, 3), QString("2"));
    // Column 0 is the counter, which has a value even in the Null row, so only columns 1 to 3 are
    // checked.
    for (int c = 1; c < 4; ++c)
        EXPECT_TRUE(cell(model, 1, c).isEmpty()) << c;
    EXPECT_EQ(cell(model, 2, 3), QString("0"));
    // The model gives no edit value, only display text.
    EXPECT_FALSE(model.data(model.index(0, 1), Qt::EditRole).isValid());
}

TEST_F(BoundFile, RefreshShowsRowsAddedElsewhere)
{
    source.refresh();
    RecordsetModel model(&source);
    // Reading row 0 now fills the model's cache, so the later check shows that refresh drops
    // cached rows.
    EXPECT_EQ(cell(model, 0, 1), QString("Adams")); // cached now
    db::Database other = open();
    other.execute("INSERT INTO phonebook (LastName) VALUES ('Clark')");
    other.execute("UPDATE phonebook SET LastName = 'Abbot' WHERE LastName = 'Adams'");
    EXPECT_EQ(model.rowCount(), 3) << "the open set keeps its keys";

    // The spy starts only now, so it counts the reset caused by this refresh alone.
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    source.refresh();
    EXPECT_EQ(resets.size(), 1);
    EXPECT_EQ(model.rowCount(), 4);
    EXPECT_EQ(cell(model, 0, 1), QString("Abbot")) << "no stale rows after a refresh";
    EXPECT_EQ(cell(model, 3, 1), QString("Clark"));

    other.execute("UPDATE phonebook SET LastName = 'Carter' WHERE LastName = 'Clark'");
    // reload re-reads cell values without a source refresh, so the changed name shows in the same
    // set of rows.
    model.reload();
    EXPECT_EQ(cell(model, 3, 1), QString("Carter"));
}

TEST_F(BoundFile, MissingTableThrowsAndLeavesAnEmptyGrid)
{
    source.refresh();
    RecordsetModel model(&source);
    ASSERT_EQ(model.rowCount(), 3);
    source.setRecordSource("nosuchtable");
    int number = 0;
    try {
        // If refresh does not throw, number stays 0 and the check below fails.
        source.refresh();
    } catch (const db::EngineError &e) {
        number = e.number();
    }
    EXPECT_EQ(number, db::Err::TableNotFound);
    // A failed refresh closes the source and resets the model to no rows and no columns, rather
    // than keeping the old phonebook rows.
    EXPECT_FALSE(source.isOpen());
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_EQ(model.columnCount(), 0);
    // With nothing open, asking for the recordset throws.
    EXPECT_THROW(source.recordset(), db::EngineError);

    // A missing database file also fails refresh, even with a valid table name, and the grid stays
    // empty.
    source.setDatabaseName(dir.filePath("absent.mdb"));
    source.setRecordSource("phonebook");
    EXPECT_THROW(source.refresh(), db::EngineError);
    EXPECT_EQ(model.rowCount(), 0);
}

TEST_F(BoundFile, PagesReadOnDemandLeaveTheCurrentRowAlone)
{
    // The sweep below touches every 256th row, 79 rows in all, far more than the 40 cached pages
    // the check allows.
    const int rows = 20000; // more pages than the cache keeps
    fillNumbers("numbers", rows);
    source.setRecordSource("numbers");
    source.refresh();
    RecordsetModel model(&source);
    ASSERT_EQ(model.rowCount(), rows);
    db::Recordset &rs = source.recordset();
    // Moves the recordset's current row, so the last checks can show that reading cells for the
    // model did not move it.
    rs.setAbsolutePosition(5);

    // Reads are out of order, with a jump back to row 0 and the rows either side of 256.
    for (int row : {0, 255, 256, 19999, 10000, 0, 12345})
        EXPECT_EQ(cell(model, row, 1), QString::number(row)) << row;
    // ASSERT stops at the first wrong row instead of logging up to 79 failures.
    for (int row = 0; row < rows; row += 256)
        ASSERT_EQ(cell(model, row, 1), QString::number(row)) << row;
    EXPECT_LE(model.cachedPageCount(), 40);
    // Row 1 was read at the start, so after the sweep its page is expected to be gone and must be
    // read from the file again.
    EXPECT_EQ(cell(model, 1, 1), QString("1")) << "an evicted page is read again";
    EXPECT_EQ(rs.absolutePosition(), 5);
    // fillNumbers numbers rows from 0, so the row at position 5 holds N = 5.
    EXPECT_EQ(rs.value("N").toInt(), 5);
}

TEST_F(BoundFile, NavigationBarMovesWithinTheSet)
{
    source.refresh();
    QSignalSpy moves(&source, &DataSource::currentRowChanged);
    // Each pair names a button and the position expected after clicking it. Next stops at the last
    // row (2) and Previous at the first (0), so both ends are tested.
    const QList<QPair<const char *, qint64>> clicks = {
        {"cmdNext", 1}, {"cmdNext", 2}, {"cmdNext", 2}, {"cmdFirst", 0}, {"cmdPrevious", 0}, {"cmdLast", 2},
    };
    for (const auto &click : clicks) {
        source.findChild<QToolButton *>(click.first)->click();
        // takeLast empties the spy after each click, so a click at either end must still emit for
        // this to pass.
        ASSERT_FALSE(moves.isEmpty());
        // The signal's first argument is the new position.
        EXPECT_EQ(moves.takeLast().at(0).toLongLong(), click.second) << click.first;
        EXPECT_EQ(source.recordset().absolutePosition(), click.second);
    }
    source.setCaption("Phone book");
    EXPECT_EQ(source.caption(), QString("Phone book"));
}

TEST_F(BoundFile, GridFollowsItsSourceAndCloses)
{
    ui::DataGrid grid;
    grid.setDataSource(&source);
    grid.resize(400, 300);
    grid.show();
    // The grid has a model before any refresh, and it holds no rows.
    EXPECT_EQ(grid.model()->rowCount(), 0);
    source.refresh();
    EXPECT_EQ(grid.model()->rowCount(), 3);
    EXPECT_EQ(grid.model()->headerData(0, Qt::Horizontal).toString(), QString("ID"));
    EXPECT_EQ(grid.editTriggers(), QAbstractItemView::NoEditTriggers);
    // Closing the database empties the grid's model as well.
    source.closeDatabase();
    EXPECT_FALSE(source.isOpen());
    EXPECT_EQ(grid.model()->rowCount(), 0);
}

TEST_F(BoundFile, ParameterQueryAsksThroughTheDialogsAndStopsWithoutAnAnswer)
{
    ui::Dialogs &dialogs = ui::Dialogs::instance();
    // The Dialogs instance is shared by the whole process, so scripted mode and its queues are
    // reset here and again at the end.
    dialogs.setScripted(true);
    dialogs.clearQueues();
    dialogs.shown().clear();
    source.setRecordSource("PARAMETERS [Last name?] Text; SELECT ID, Calls FROM phonebook WHERE LastName = [Last name?]");
    // The lowercase answer is expected to match 'Baker', whose Calls is 0.
    dialogs.queueInput("baker");
    source.refresh();
    EXPECT_EQ(source.recordset().value("Calls").toInt(), 0);
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_EQ(dialogs.shown().first().kind, ui::ShownDialog::Input);
    // The prompt text is the parameter name without its brackets.
    EXPECT_EQ(dialogs.shown().first().text, QString("Last name?"));

    // Nothing typed: the query is cancelled and the source holds no rows.
    try {
        // No input is queued now, so the scripted prompt comes back empty and the query is
        // cancelled.
        source.refresh();
        ADD_FAILURE() << "no error";
    } catch (const db::EngineError &e) {
        EXPECT_EQ(e.number(), db::Err::OperationCanceled);
    }
    EXPECT_FALSE(source.isOpen());
    dialogs.clearQueues();
    dialogs.shown().clear();
    dialogs.setScripted(false);
}
