/*
 * Tests workspace transactions on a private workspace: begin, commit and rollback for record
 * edits, SQL statements and catalogue changes (tables, fields, saved queries, renames). They also
 * cover nesting depth and refusals without an open transaction. Other tests cover rollback on
 * closing, files opened or made mid-transaction, failed statements inside a transaction, and
 * locking against a second workspace. Each Fixture gives a file whose table T holds one row named
 * kept. reopen closes and reopens it, so checks after a commit see what reached the file rather
 * than what the open handle holds.
 */
#include "testutil.h"

using namespace db;

namespace {

QStringList names(Database &database)
{
    QStringList list;
    // Sorted by name, so the expected lists do not depend on insertion order.
    Recordset rs = database.openRecordset("SELECT name FROM T ORDER BY name", RecordsetType::Snapshot);
    for (; !rs.eof(); rs.moveNext())
        list << rs.value(0).toString();
    return list;
}

void addRow(Database &database, const QString &name)
{
    // Opening by table name gives an updatable record set; the row is written only by update.
    Recordset rs = database.openRecordset("T");
    rs.addNew();
    rs.setValue("name", name);
    rs.update();
}

void renameRow(Database &database, const QString &from, const QString &to)
{
    // Stops at the first row with the name. If none matches, FAIL records the missing name and
    // returns from this helper.
    Recordset rs = database.openRecordset("T");
    for (; !rs.eof(); rs.moveNext()) {
        if (rs.value("name").toString() == from) {
            rs.edit();
            rs.setValue("name", to);
            rs.update();
            return;
        }
    }
    FAIL() << "no row " << from.toStdString();
}

void appendTable(Database &database, const QString &name)
{
    TableDef t = database.createTableDef(name);
    t.fields().append(t.createField("a", FieldType::Long));
    database.tableDefs().append(t);
}

// A workspace of its own, so that its transactions span only the files the test opens.
struct Fixture {
    TempFolder tmp;
    QString path = tmp.path("tx.mdb");
    Workspace ws;
    Database database;

    Fixture()
    {
        // The workspace is named tx; the tests only need it to be separate from the default
        // workspace.
        ws = Engine::instance().createWorkspace("tx", "admin", QString());
        database = ws.createDatabase(path);
        database.execute("CREATE TABLE T (id COUNTER, name TEXT(20))");
        addRow(database, "kept");
    }
    // Closing the workspace also rolls back anything a test left open, as
    // ClosingTheWorkspaceRollsBackWhatIsOpen shows.
    ~Fixture() { ws.close(); }

    // What a fresh look at the file finds, after this workspace let go of it.
    void reopen()
    {
        // Closing first makes the next handle read the file afresh instead of sharing the old
        // one's state.
        database.close();
        database = ws.openDatabase(path);
    }
};

} // namespace

TEST(Transactions, RollbackUndoesRecordEditsAndCommitKeepsThem)
{
    Fixture f;
    f.ws.beginTrans();
    addRow(f.database, "added");
    renameRow(f.database, "kept", "changed");
    f.database.execute("INSERT INTO T (name) VALUES ('by sql')");
    // Inside the transaction the same handle already sees all three changes.
    EXPECT_EQ(names(f.database), QStringList({"added", "by sql", "changed"}));
    f.ws.rollback();
    EXPECT_EQ(names(f.database), QStringList({"kept"}));
    EXPECT_EQ(f.ws.transactionDepth(), 0);

    f.ws.beginTrans();
    addRow(f.database, "added");
    renameRow(f.database, "kept", "changed");
    f.ws.commitTrans();
    // The reopened file shows the commit reached disk: added exists, and kept is renamed to
    // changed.
    f.reopen();
    EXPECT_EQ(names(f.database), QStringList({"added", "changed"}));
}

TEST(Transactions, NestedLevelsUndoOnlyTheirOwnWork)
{
    Fixture f;
    f.ws.beginTrans();
    addRow(f.database, "outer");
    f.ws.beginTrans();
    EXPECT_EQ(f.ws.transactionDepth(), 2);
    addRow(f.database, "inner");
    f.ws.rollback();
    // The inner rollback drops only inner; outer, added at the first level, stays.
    EXPECT_EQ(names(f.database), QStringList({"kept", "outer"}));
    f.ws.beginTrans();
    addRow(f.database, "inner2");
    f.ws.commitTrans();
    EXPECT_EQ(f.ws.transactionDepth(), 1);
    // Committing the inner level is not final: the outer rollback takes it back too.
    f.ws.rollback();
    EXPECT_EQ(names(f.database), QStringList({"kept"}));

    f.ws.beginTrans();
    addRow(f.database, "outer");
    f.ws.beginTrans();
    addRow(f.database, "inner");
    f.ws.commitTrans();
    f.ws.commitTrans();
    f.reopen();
    // Both levels committed in turn, so all three rows are in the file.
    EXPECT_EQ(names(f.database), QStringList({"inner", "kept", "outer"}));
}

TEST(Transactions, RollbackUndoesCatalogueChangesOnDiskAndInMemory)
{
    Fixture f;
    f.ws.beginTrans();
    appendTable(f.database, "Created");
    f.database.tableDefs()["T"].fields().append(Field("extra", FieldType::Long));
    f.database.createQueryDef("Q", "SELECT * FROM T");
    f.database.tableDefs()["T"].setName("Renamed");
    EXPECT_TRUE(f.database.tableDefs().contains("Created"));
    f.ws.rollback();

    EXPECT_FALSE(f.database.tableDefs().contains("Created"));
    EXPECT_FALSE(f.database.tableDefs().contains("Renamed"));
    // T is back to its two fields, id and name, and the rename is undone too.
    EXPECT_EQ(f.database.tableDefs()["T"].fields().count(), 2);
    EXPECT_EQ(f.database.queryDefs().count(), 0);
    EXPECT_EQ(errorNumber([&] { f.database.openRecordset("Created"); }), Err::TableNotFound);
    // The name is free again, in memory and in the file.
    appendTable(f.database, "Created");
    f.database.createQueryDef("Q", "SELECT * FROM T");
    f.reopen();
    EXPECT_TRUE(f.database.tableDefs().contains("Created"));
    EXPECT_EQ(f.database.tableDefs()["T"].fields().count(), 2);
    EXPECT_EQ(f.database.queryDefs().count(), 1);
    EXPECT_EQ(names(f.database), QStringList({"kept"}));
}

TEST(Transactions, CommittedCatalogueChangesStay)
{
    Fixture f;
    f.ws.beginTrans();
    appendTable(f.database, "Created");
    f.ws.beginTrans();
    appendTable(f.database, "Dropped");
    // The inner rollback removes Dropped, and the outer commit keeps Created.
    f.ws.rollback();
    f.ws.commitTrans();
    f.reopen();
    EXPECT_TRUE(f.database.tableDefs().contains("Created"));
    EXPECT_FALSE(f.database.tableDefs().contains("Dropped"));
}

TEST(Transactions, CommitOrRollbackWithoutBeginIsRefused)
{
    Fixture f;
    EXPECT_EQ(errorNumber([&] { f.ws.commitTrans(); }), Err::NoTransaction);
    EXPECT_EQ(errorNumber([&] { f.ws.rollback(); }), Err::NoTransaction);
    f.ws.beginTrans();
    f.ws.commitTrans();
    // After one begin and one commit the depth is back to zero, so both calls are refused again.
    EXPECT_EQ(errorNumber([&] { f.ws.commitTrans(); }), Err::NoTransaction);
    EXPECT_EQ(errorNumber([&] { f.ws.rollback(); }), Err::NoTransaction);
    EXPECT_EQ(names(f.database), QStringList({"kept"}));
}

TEST(Transactions, ClosingTheWorkspaceRollsBackWhatIsOpen)
{
    Fixture f;
    f.ws.beginTrans();
    addRow(f.database, "lost");
    appendTable(f.database, "Lost");
    f.ws.close();
    // The default workspace can open the file once tx has closed, and it finds neither change.
    Database database = Engine::instance().defaultWorkspace().openDatabase(f.path);
    EXPECT_FALSE(database.tableDefs().contains("Lost"));
    EXPECT_EQ(names(database), QStringList({"kept"}));
}

TEST(Transactions, AFailedChangeInsideATransactionLosesNothingElse)
{
    Fixture f;
    f.ws.beginTrans();
    addRow(f.database, "inside");
    appendTable(f.database, "Created");
    // Twenty-one digits exceed the TEXT(20) field.
    EXPECT_EQ(errorNumber([&] { f.database.execute("INSERT INTO T (name) VALUES ('123456789012345678901')"); }),
              Err::FieldTooSmall);
    // created differs from Created only in case, which counts as the same table name.
    EXPECT_EQ(errorNumber([&] { appendTable(f.database, "created"); }), Err::TableExists);
    // The two failed statements did not end the transaction; the commit still keeps inside and
    // Created.
    f.ws.commitTrans();
    f.reopen();
    EXPECT_EQ(names(f.database), QStringList({"inside", "kept"}));
    EXPECT_TRUE(f.database.tableDefs().contains("Created"));
}

TEST(Transactions, AFileOpenedDuringATransactionJoinsIt)
{
    Fixture f;
    const QString second = f.tmp.path("second.mdb");
    {
        Database d = f.ws.createDatabase(second);
        d.execute("CREATE TABLE T (id COUNTER, name TEXT(20))");
        d.close();
    }
    f.ws.beginTrans();
    f.ws.beginTrans();
    // A file opened at depth 2 takes part in both levels. Its inner commit is undone by the outer
    // rollback along with the outer row, leaving T in second.mdb empty.
    Database late = f.ws.openDatabase(second);
    addRow(late, "inner");
    f.ws.commitTrans();
    addRow(late, "outer");
    f.ws.rollback();
    EXPECT_TRUE(names(late).isEmpty());

    f.ws.beginTrans();
    Database made = f.ws.createDatabase(f.tmp.path("third.mdb"));
    appendTable(made, "Created");
    f.ws.commitTrans();
    // With the transaction committed, this row is written outside any transaction and is the only
    // one left.
    addRow(late, "after");
    made.close();
    late.close();
    late = f.ws.openDatabase(second);
    EXPECT_EQ(names(late), QStringList({"after"}));
    // The file made during the transaction keeps the table once that transaction is committed.
    EXPECT_TRUE(f.ws.openDatabase(f.tmp.path("third.mdb")).tableDefs().contains("Created"));
}

TEST(Transactions, AnotherWorkspaceCannotChangeAFileWhileATransactionHoldsIt)
{
    Fixture f;
    Workspace other = Engine::instance().createWorkspace("other", "admin", QString());
    // The second workspace opens the file before the transaction begins.
    Database theirs = other.openDatabase(f.path);
    f.ws.beginTrans();
    addRow(f.database, "mine");
    // The other workspace still reads, but its writes would be undone by this rollback: refused.
    EXPECT_EQ(names(theirs), QStringList({"kept", "mine"}));
    EXPECT_EQ(errorNumber([&] { addRow(theirs, "theirs"); }), Err::CurrentlyLocked);
    EXPECT_EQ(errorNumber([&] { theirs.execute("DELETE FROM T"); }), Err::CurrentlyLocked);
    EXPECT_EQ(errorNumber([&] { appendTable(theirs, "Theirs"); }), Err::CurrentlyLocked);
    // Beginning a transaction in the other workspace is refused as well while this one holds the
    // file.
    EXPECT_EQ(errorNumber([&] { other.beginTrans(); }), Err::CurrentlyLocked);
    f.ws.rollback();
    // After the rollback the other workspace can write, and mine is gone.
    addRow(theirs, "theirs");
    EXPECT_EQ(names(f.database), QStringList({"kept", "theirs"}));
    other.close();
}
