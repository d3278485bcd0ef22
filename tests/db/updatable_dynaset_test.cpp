// Which dynasets can be changed and where their changes land: query shapes against Edit, AddNew and
// Delete, saved queries over saved queries, one-to-many joins, and rows changed by someone else.
#include "rawsqlite.h"
#include "testutil.h"

using namespace db;

namespace {

// The dupe finder's query for phonebook with duplicate fields ln and fn.
const QString phonebookDupes =
    "SELECT [phonebook].[ln], [phonebook].[fn] FROM [phonebook] WHERE ((([phonebook].[ln]) IN (SELECT [ln] FROM "
    "[phonebook] AS Tmp GROUP BY [ln], [fn] HAVING Count(*)>1  AND [ln]=[phonebook].[ln] AND "
    "[fn]=[phonebook].[fn]))) ORDER BY [phonebook].[ln], [phonebook].[fn];";

// Each SetUp builds a new file named master1.mdb, master2.mdb and so on. The shape loop calls
// SetUp once per shape, so it never reuses a file an earlier Recordset still holds. phonebook rows
// get ids 1 to 6 in insertion order, so Smith John is 1, Jones Ann 2 and Small Bob 3.
class ListFile : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The counter is raised before use, so each call names a file not made before.
        path = tmp.path(QStringLiteral("master%1.mdb").arg(++files));
        database = Engine::instance().defaultWorkspace().createDatabase(path);
        database.execute("CREATE TABLE phonebook (id COUNTER CONSTRAINT pk PRIMARY KEY, ln TEXT(30), fn TEXT(30), "
                         "z TEXT(5))");
        // Smith John and Jones Ann twice each; Small Bob and Lee Kim once; Lee Kim's ZIP is in no zone.
        for (const char *row : {"('Smith', 'John', '62701')", "('Jones', 'Ann', '60601')", "('Small', 'Bob', '62701')",
                                "('Smith', 'John', '62702')", "('Jones', 'Ann', '61601')", "('Lee', 'Kim', '99999')"})
            database.execute(QStringLiteral("INSERT INTO phonebook (ln, fn, z) VALUES %1").arg(row));
        // zip is Zones' primary key, so in a join with phonebook Zones is the one side.
        database.execute("CREATE TABLE Zones (zip TEXT(5) CONSTRAINT pkz PRIMARY KEY, city TEXT(30))");
        for (const char *row : {"('62701', 'Springfield')", "('62702', 'Springfield')", "('60601', 'Chicago')",
                                "('61601', 'Peoria')"})
            database.execute(QStringLiteral("INSERT INTO Zones VALUES %1").arg(row));
        // No unique index on either side: only the relation says which side is the one side.
        database.execute("CREATE TABLE Agents (agentNo LONG, agent TEXT(20))");
        database.execute("CREATE TABLE Calls (callId COUNTER, agentNo LONG, outcome TEXT(20))");
        database.execute("INSERT INTO Agents VALUES (1, 'Ada')");
        database.execute("INSERT INTO Agents VALUES (2, 'Ben')");
        for (const char *row : {"(1, 'sold')", "(1, 'no answer')", "(2, 'callback')"})
            database.execute(QStringLiteral("INSERT INTO Calls (agentNo, outcome) VALUES %1").arg(row));
        // Visits and phonebook share ZIP codes that neither holds once only.
        database.execute("CREATE TABLE Visits (z TEXT(5), note TEXT(20))");
        database.execute("INSERT INTO Visits VALUES ('62701', 'morning')");
        database.execute("INSERT INTO Visits VALUES ('62701', 'evening')");
        // DontEnforce lets the relation name Agents as the one side without checking Calls' rows.
        Relation r = database.createRelation("AgentCalls", "Agents", "Calls", RelationAttr::DontEnforce);
        r.appendField("agentNo", "agentNo");
        database.relations().append(r);

        // Four rows qualify, two each for Smith John and Jones Ann. Small Bob and Lee Kim appear
        // once and drop out.
        database.createQueryDef("phonebook Dupes", phonebookDupes);
        database.createQueryDef("Smith Dupes", "SELECT * FROM [phonebook Dupes] WHERE [ln] = 'Smith';");
        // first is an alias of fn and can be written through; label is calculated.
        database.createQueryDef("Names", "SELECT ln, fn AS first, ln + ', ' + fn AS label, z FROM phonebook");
        database.createQueryDef("Names in Zones", "SELECT [Names].[first], [Zones].[city] FROM ([Zones] INNER JOIN "
                                                  "[Names] ON [Zones].[zip] = [Names].[z]);");
        database.createQueryDef("Name Counts", "SELECT ln, Count(*) AS n FROM phonebook GROUP BY ln");
    }

    // What another program reading the file sees.
    qint64 onDisk(const QString &sql)
    {
        // Opens the file apart from the engine and reads the first value of the statement's
        // result.
        RawSqlite side(path);
        return side.scalar(sql).toLongLong();
    }
    QList<qint64> rowCounts()
    {
        // Counted in the order of tables, so an index into tables picks the matching count.
        return {onDisk("SELECT count(*) FROM phonebook"), onDisk("SELECT count(*) FROM Zones"),
                onDisk("SELECT count(*) FROM Agents"), onDisk("SELECT count(*) FROM Calls"),
                onDisk("SELECT count(*) FROM Visits")};
    }

    TempFolder tmp;
    int files = 0;
    QString path;
    Database database;
};

// A query shape and what each change through it does. A null table means the change raises 3326.
struct Shape {
    const char *label;
    QString source;
    const char *editField;   // set to "Edited" on the first record
    const char *editTable;   // the table and column where that value must land
    const char *editColumn;
    const char *addField;    // set to "Added" in a new row
    const char *addTable;    // the table and column where that value must land
    const char *addColumn;
    const char *deleteTable; // the one table that loses a row on Delete
};

const char *const tables[] = {"phonebook", "Zones", "Agents", "Calls", "Visits"};

QList<Shape> shapes()
{
    const char *no = nullptr;
    // In each join shape here, Edit lands in the table owning the column, while AddNew and Delete
    // go to the many side. The many-to-many join allows Edit only, and the self join, left join,
    // grouping, aggregate, distinct, union and top shapes refuse all three.
    return {
        {"table", "phonebook", "fn", "phonebook", "fn", "fn", "phonebook", "fn", "phonebook"},
        {"where and order by", "SELECT * FROM phonebook WHERE z LIKE '6*' ORDER BY ln DESC", "fn", "phonebook", "fn",
         "fn", "phonebook", "fn", "phonebook"},
        {"where with a subquery", "SELECT ln, fn FROM phonebook WHERE z IN (SELECT zip FROM Zones WHERE city = 'Peoria')",
         "fn", "phonebook", "fn", "fn", "phonebook", "fn", "phonebook"},
        {"dupe finder text", phonebookDupes, "fn", "phonebook", "fn", "fn", "phonebook", "fn", "phonebook"},
        {"saved dupes query", "phonebook Dupes", "fn", "phonebook", "fn", "fn", "phonebook", "fn", "phonebook"},
        {"designer over the saved query", "SELECT [phonebook Dupes].* FROM [phonebook Dupes] ;", "fn", "phonebook", "fn",
         "fn", "phonebook", "fn", "phonebook"},
        {"saved query over a saved query", "Smith Dupes", "fn", "phonebook", "fn", "fn", "phonebook", "fn", "phonebook"},
        {"alias of a saved query's alias", "SELECT first AS given, label FROM Names WHERE z = '62701'", "given",
         "phonebook", "fn", "given", "phonebook", "fn", "phonebook"},
        {"one-to-many join by unique key",
         "SELECT [phonebook].[fn], [Zones].[city] FROM ([Zones] INNER JOIN [phonebook] ON [Zones].[zip] = "
         "[phonebook].[z]);",
         "city", "Zones", "city", "fn", "phonebook", "fn", "phonebook"},
        {"one-to-many join, many side first",
         "SELECT phonebook.*, Zones.city FROM phonebook INNER JOIN Zones ON phonebook.z = Zones.zip ORDER BY ln",
         "fn", "phonebook", "fn", "fn", "phonebook", "fn", "phonebook"},
        {"one-to-many join by relation",
         "SELECT Agents.agent, Calls.outcome FROM Agents INNER JOIN Calls ON Agents.agentNo = Calls.agentNo", "agent",
         "Agents", "agent", "outcome", "Calls", "outcome", "Calls"},
        {"join of a saved query", "Names in Zones", "first", "phonebook", "fn", "first", "phonebook", "fn", "phonebook"},
        {"many-to-many join", "SELECT phonebook.fn, Visits.note FROM phonebook INNER JOIN Visits ON phonebook.z = Visits.z",
         "note", "Visits", "note", "fn", no, no, no},
        {"self-join", "SELECT a.fn, b.ln FROM phonebook AS a INNER JOIN phonebook AS b ON a.z = b.z", "fn", no, no, "fn",
         no, no, no},
        {"left join", "SELECT phonebook.fn, Zones.city FROM phonebook LEFT JOIN Zones ON phonebook.z = Zones.zip", "fn",
         no, no, "fn", no, no, no},
        {"group by", "SELECT ln, Count(*) AS n FROM phonebook GROUP BY ln", "ln", no, no, "ln", no, no, no},
        {"saved grouping", "SELECT * FROM [Name Counts]", "ln", no, no, "ln", no, no, no},
        {"aggregate", "SELECT Max(fn) AS highest FROM phonebook", "highest", no, no, "highest", no, no, no},
        {"distinct", "SELECT DISTINCT ln FROM phonebook", "ln", no, no, "ln", no, no, no},
        {"union", "SELECT fn FROM phonebook UNION SELECT city FROM Zones", "fn", no, no, "fn", no, no, no},
        {"top", "SELECT TOP 2 fn FROM phonebook ORDER BY ln", "fn", no, no, "fn", no, no, no},
    };
}

} // namespace

TEST_F(ListFile, QueryShapesAgainstEditAddNewAndDelete)
{
    for (const Shape &shape : shapes()) {
        SCOPED_TRACE(shape.label);
        // The fixture already ran SetUp once; this call gives the shape a new file all the same.
        SetUp(); // a fresh file for every shape
        const QList<qint64> before = rowCounts();
        Recordset rs = database.openRecordset(shape.source);
        // The Edit step needs a first record to change.
        ASSERT_GT(rs.recordCount(), 0);

        // Edit
        const int editError = errorNumber([&] {
            rs.edit();
            rs.setValue(shape.editField, "Edited");
            rs.update();
        });
        if (shape.editTable) {
            EXPECT_EQ(editError, 0);
            // Exactly one row holds Edited, so the edit reached one row of the named table and
            // column.
            EXPECT_EQ(onDisk(QStringLiteral("SELECT count(*) FROM [%1] WHERE [%2] = 'Edited'")
                                 .arg(shape.editTable, shape.editColumn)),
                      1);
            EXPECT_EQ(rs.value(shape.editField).toString(), "Edited");
        } else {
            EXPECT_EQ(editError, Err::RecordsetNotUpdatable);
            EXPECT_FALSE(rs.updatable());
        }
        // An edit, allowed or refused, never changes any table's row count.
        EXPECT_EQ(rowCounts(), before);
        // A refused edit may leave an edit open; cancelling it lets AddNew start clean.
        if (rs.editMode() != EditMode::None)
            rs.cancelUpdate();

        // AddNew
        const int addError = errorNumber([&] {
            rs.addNew();
            rs.setValue(shape.addField, "Added");
            rs.update();
        });
        QList<qint64> expected = before;
        if (shape.addTable) {
            EXPECT_EQ(addError, 0);
            // Finds the index of addTable in tables, whose count must rise by one.
            const int t = int(std::find_if(std::begin(tables), std::end(tables),
                                           [&](const char *name) { return QString(name) == shape.addTable; }) -
                              std::begin(tables));
            ++expected[t];
            EXPECT_EQ(onDisk(QStringLiteral("SELECT count(*) FROM [%1] WHERE [%2] = 'Added'")
                                 .arg(shape.addTable, shape.addColumn)),
                      1);
        } else {
            EXPECT_EQ(addError, Err::RecordsetNotUpdatable);
            if (rs.editMode() != EditMode::None)
                rs.cancelUpdate();
        }
        EXPECT_EQ(rowCounts(), expected);

        // Delete
        rs.moveFirst();
        const int deleteError = errorNumber([&] { rs.deleteCurrent(); });
        if (shape.deleteTable) {
            EXPECT_EQ(deleteError, 0);
            // Only the one table named by the shape loses a row; the other tables of a join keep
            // theirs.
            for (int t = 0; t < int(expected.size()); ++t) {
                if (QString(tables[t]) == shape.deleteTable)
                    --expected[t];
            }
        } else {
            EXPECT_EQ(deleteError, Err::RecordsetNotUpdatable);
        }
        EXPECT_EQ(rowCounts(), expected);
    }
}

TEST_F(ListFile, DeleteFromTableEmptiesTheDupesQuery)
{
    // The designer ticks the saved query and its star entry, then deletes row by row, counting.
    Recordset rs = database.openRecordset("SELECT [phonebook Dupes].* FROM [phonebook Dupes] ;");
    ASSERT_EQ(rs.fieldCount(), 2); // its key travels beside its columns, not among them
    EXPECT_EQ(rs.column(0).name, "ln");
    EXPECT_EQ(rs.column(1).name, "fn");
    QStringList seen;
    int count = 0;
    // Membership is fixed when the dynaset opens. Once one Jones Ann is gone the other is no
    // longer a duplicate, yet it is still visited and deleted, giving four deletions.
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        seen << rs.value("ln").toString() + ' ' + rs.value("fn").toString();
        rs.deleteCurrent();
        ++count;
    }
    EXPECT_EQ(count, 4);
    EXPECT_EQ(seen, QStringList({"Jones Ann", "Jones Ann", "Smith John", "Smith John"}));
    EXPECT_EQ(onDisk("SELECT count(*) FROM phonebook"), 2);
    // Small Bob and Lee Kim, who were never duplicates, are all that remain.
    EXPECT_EQ(onDisk("SELECT count(*) FROM phonebook WHERE ln IN ('Small', 'Lee')"), 2);
    EXPECT_EQ(database.openRecordset("phonebook Dupes").recordCount(), 0);
}

TEST_F(ListFile, DeletingThroughAOneToManyJoinKeepsTheOneSide)
{
    Recordset rs = database.openRecordset(
        "SELECT [phonebook].[ln], [Zones].[city] FROM ([Zones] INNER JOIN [phonebook] ON [Zones].[zip] = [phonebook].[z]);");
    // Five phonebook rows have a matching zone; Lee Kim's 99999 has none.
    ASSERT_EQ(rs.recordCount(), 5);
    int count = 0;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        rs.deleteCurrent();
        ++count;
    }
    EXPECT_EQ(count, 5);
    // Deleting through the join never removes a zone, even after every row that pointed at it is
    // gone.
    EXPECT_EQ(onDisk("SELECT count(*) FROM Zones"), 4);
    EXPECT_EQ(onDisk("SELECT count(*) FROM phonebook"), 1); // Lee Kim, whose ZIP joins no zone
    EXPECT_EQ(onDisk("SELECT count(*) FROM phonebook WHERE ln = 'Lee'"), 1);
}

TEST_F(ListFile, OneUpdateWritesEachTableOfAJoin)
{
    Recordset rs = database.openRecordset(
        "SELECT phonebook.id, phonebook.ln, Zones.zip, Zones.city, phonebook.fn + ' ' + Zones.city AS tag "
        "FROM phonebook INNER JOIN Zones ON phonebook.z = Zones.zip WHERE phonebook.ln = 'Small'");
    ASSERT_EQ(rs.recordCount(), 1);
    rs.edit();
    // tag is calculated, and id is a counter, so neither can be set.
    EXPECT_EQ(errorNumber([&] { rs.setValue("tag", "x"); }), Err::FieldNotUpdatable);
    EXPECT_EQ(errorNumber([&] { rs.setValue("id", 9); }), Err::FieldNotUpdatable);
    rs.setValue("ln", "Smalls");
    // This changes zone 62701 itself, which Smith John's row also joins.
    rs.setValue("city", "Capital City");
    rs.update();
    // tag is worked out again after the update from the new city: Bob plus Capital City.
    EXPECT_EQ(rs.value("tag").toString(), "Bob Capital City");
    EXPECT_EQ(onDisk("SELECT count(*) FROM phonebook WHERE ln = 'Smalls' AND fn = 'Bob'"), 1);
    EXPECT_EQ(onDisk("SELECT count(*) FROM Zones WHERE zip = '62701' AND city = 'Capital City'"), 1);

    // A new row of the join is a row of its many side, shown with the zone it joins.
    rs.addNew();
    // While adding, the one side's columns cannot be set, because the new row belongs to
    // phonebook.
    EXPECT_EQ(errorNumber([&] { rs.setValue("city", "Elsewhere"); }), Err::FieldNotUpdatable);
    rs.setValue("ln", "Newman");
    // Cancelling the new row writes nothing, even though ln was set.
    rs.cancelUpdate();
    EXPECT_EQ(onDisk("SELECT count(*) FROM phonebook WHERE ln = 'Newman'"), 0);
}

TEST_F(ListFile, AddedRowOfAJoinShowsItsOneSide)
{
    Recordset rs = database.openRecordset("SELECT Calls.outcome, Calls.agentNo, Agents.agent FROM Agents INNER JOIN "
                                          "Calls ON Agents.agentNo = Calls.agentNo");
    ASSERT_EQ(rs.recordCount(), 3);
    rs.addNew();
    rs.setValue("outcome", "sold twice");
    // Agent 2 is Ben, so the new call must show Ben from Agents.
    rs.setValue("agentNo", 2);
    rs.update();
    EXPECT_EQ(rs.recordCount(), 4);
    // lastModified points at the row just added, wherever it sorts.
    rs.setBookmark(rs.lastModified());
    EXPECT_EQ(rs.value("outcome").toString(), "sold twice");
    EXPECT_EQ(rs.value("agent").toString(), "Ben");
    EXPECT_EQ(onDisk("SELECT agentNo FROM Calls WHERE outcome = 'sold twice'"), 2);
    // The one side is not grown: still Ada and Ben only.
    EXPECT_EQ(onDisk("SELECT count(*) FROM Agents"), 2);
}

TEST_F(ListFile, EditOfARowChangedElsewhereIsAConflictThatLosesNothing)
{
    // The query orders by ln then fn, so its first record is Jones Ann with id 2.
    Recordset rs = database.openRecordset("phonebook Dupes");
    rs.edit();
    rs.setValue("fn", "Mine");
    {
        RawSqlite side(path);
        ASSERT_EQ(side.exec("UPDATE phonebook SET fn = 'Theirs' WHERE id = 2"), SQLITE_OK); // the first record
    }
    EXPECT_EQ(errorNumber([&] { rs.update(); }), Err::WriteConflict);
    // Their change stays; my edit stays open with my value, to be made again on the current row.
    EXPECT_EQ(onDisk("SELECT count(*) FROM phonebook WHERE fn = 'Theirs'"), 1);
    EXPECT_EQ(onDisk("SELECT count(*) FROM phonebook WHERE fn = 'Mine'"), 0);
    EXPECT_EQ(rs.editMode(), EditMode::Edit);
    EXPECT_EQ(rs.value("fn").toString(), "Mine");
    // Cancelling shows the row as it now is on disk, with their value.
    rs.cancelUpdate();
    EXPECT_EQ(rs.value("fn").toString(), "Theirs");
    rs.edit();
    rs.setValue("fn", "Mine");
    // The second try succeeds because the edit started from the current row.
    rs.update();
    EXPECT_EQ(onDisk("SELECT count(*) FROM phonebook WHERE id = 2 AND fn = 'Mine'"), 1);

    const QString message = errorDescription(Err::WriteConflict);
    EXPECT_EQ(message, "The database engine stopped the process because you and another user are attempting to "
                       "change the same data at the same time.");
}

TEST_F(ListFile, EditOfARowDeletedElsewhereWritesNothing)
{
    Recordset rs = database.openRecordset("phonebook");
    rs.edit();
    rs.setValue("ln", "Ghost");
    {
        RawSqlite side(path);
        // Row 1 is the first record of the open table.
        ASSERT_EQ(side.exec("DELETE FROM phonebook WHERE id = 1"), SQLITE_OK);
    }
    EXPECT_EQ(errorNumber([&] { rs.update(); }), Err::WriteConflict);
    // Neither the edit was written nor row 1 brought back.
    EXPECT_EQ(onDisk("SELECT count(*) FROM phonebook WHERE ln = 'Ghost' OR id = 1"), 0);
    rs.cancelUpdate();
    // Deleting a row already deleted elsewhere is refused, and the other five rows stay.
    EXPECT_EQ(errorNumber([&] { rs.deleteCurrent(); }), Err::RecordDeleted);
    EXPECT_EQ(onDisk("SELECT count(*) FROM phonebook"), 5);
}

TEST_F(ListFile, AConflictInOneTableOfAJoinWritesNeither)
{
    // id 3 is Small Bob, whose ZIP 62701 joins Springfield.
    Recordset rs = database.openRecordset("SELECT phonebook.fn, Zones.city FROM phonebook INNER JOIN Zones ON "
                                          "phonebook.z = Zones.zip WHERE phonebook.id = 3");
    rs.edit();
    rs.setValue("fn", "Robert");
    rs.setValue("city", "Springfield IL");
    {
        RawSqlite side(path);
        ASSERT_EQ(side.exec("UPDATE Zones SET city = 'Lincoln Town' WHERE zip = '62701'"), SQLITE_OK);
    }
    EXPECT_EQ(errorNumber([&] { rs.update(); }), Err::WriteConflict);
    // The conflict in Zones also kept the phonebook change from being written, so the update
    // writes all or nothing.
    EXPECT_EQ(onDisk("SELECT count(*) FROM phonebook WHERE fn = 'Robert'"), 0);
    EXPECT_EQ(onDisk("SELECT count(*) FROM Zones WHERE city = 'Lincoln Town'"), 1);
}

TEST_F(ListFile, AJoinWithoutRowKeysIsReadOnly)
{
    {
        RawSqlite side(path);
        // A WITHOUT ROWID table gives the join a side with no row key.
        ASSERT_EQ(side.exec("CREATE TABLE Regions (zip TEXT PRIMARY KEY, region TEXT) WITHOUT ROWID"), SQLITE_OK);
        ASSERT_EQ(side.exec("INSERT INTO Regions VALUES ('62701', 'Central')"), SQLITE_OK);
    }
    // Reopening makes the engine pick up the table added beside it.
    database.close();
    database = Engine::instance().defaultWorkspace().openDatabase(path);
    Recordset rs = database.openRecordset(
        "SELECT phonebook.fn, Regions.region FROM phonebook INNER JOIN Regions ON phonebook.z = Regions.zip");
    // Smith John and Small Bob have ZIP 62701, the only region.
    ASSERT_EQ(rs.recordCount(), 2);
    EXPECT_EQ(rs.value("region").toString(), "Central");
    EXPECT_FALSE(rs.updatable());
    EXPECT_EQ(errorNumber([&] { rs.edit(); }), Err::RecordsetNotUpdatable);
    EXPECT_EQ(errorNumber([&] { rs.deleteCurrent(); }), Err::RecordsetNotUpdatable);
    // Nothing was deleted from phonebook.
    EXPECT_EQ(onDisk("SELECT count(*) FROM phonebook"), 6);
}

TEST_F(ListFile, CalculatedColumnsOfASavedQueryAreReadOnly)
{
    Recordset rs = database.openRecordset("Names");
    rs.edit();
    EXPECT_EQ(errorNumber([&] { rs.setValue("label", "x"); }), Err::FieldNotUpdatable);
    // The Updatable field attribute reports the same: off for the calculated label, on for first.
    EXPECT_FALSE(rs.column(rs.fieldIndex("label")).attributes & FieldAttr::Updatable);
    EXPECT_TRUE(rs.column(rs.fieldIndex("first")).attributes & FieldAttr::Updatable);
    rs.setValue("first", "Jon");
    rs.update();
    // The first record is Smith John, so label is worked out again from the new first name.
    EXPECT_EQ(rs.value("label").toString(), "Smith, Jon");
}
