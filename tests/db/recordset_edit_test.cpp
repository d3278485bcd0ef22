// Changing rows through dynasets: AddNew, Edit, Update, CancelUpdate and Delete, what reaches the file,
// and the errors for edits a record set cannot make.
#include "rawsqlite.h"
#include "testutil.h"

using namespace db;

namespace {

class EditFile : public ::testing::Test
{
protected:
    void SetUp() override
    {
        path = tmp.path("edit.mdb");
        database = Engine::instance().defaultWorkspace().createDatabase(path);
        database.execute("CREATE TABLE Items (id COUNTER, name TEXT(20), qty LONG, price CURRENCY, seen DATETIME)");
        database.execute("CREATE TABLE Tags (tagId COUNTER, item LONG, tag TEXT(10))");
        for (const char *values : {"('Bolt', 5)", "('Nut', 9)", "('Gear', 2)", "('Axle', 7)"})
            database.execute(QStringLiteral("INSERT INTO Items (name, qty) VALUES %1").arg(values));
        database.execute("INSERT INTO Tags (item, tag) VALUES (1, 'metal')");
    }

    // What another program reading the file sees, after the engine's handle is done.
    QVariant onDisk(const QString &sql)
    {
        RawSqlite side(path);
        return side.scalar(sql);
    }

    TempFolder tmp;
    QString path;
    Database database;
};

// The ways of opening an editable dynaset over Items.
const char *const editableSources[] = {
    "Items",
    "[Items]",
    "SELECT * FROM Items WHERE qty > 0 ORDER BY name",
    "SELECT name, qty, id FROM Items AS i WHERE i.qty < 100",
};

} // namespace

TEST_F(EditFile, AddNewIsCommittedAtOnce)
{
    int n = 0;
    for (const char *source : editableSources) {
        SCOPED_TRACE(source);
        Recordset rs = database.openRecordset(source);
        ASSERT_TRUE(rs.updatable());
        const qint64 before = rs.recordCount();
        const QString name = QStringLiteral("New%1").arg(++n);
        rs.addNew();
        EXPECT_EQ(rs.editMode(), EditMode::AddNew);
        rs.setValue("name", name);
        rs.setValue("QTY", "12"); // text that holds a number converts
        rs.update();
        EXPECT_EQ(rs.editMode(), EditMode::None);
        EXPECT_EQ(rs.recordCount(), before + 1);

        const QString where = QStringLiteral(" FROM Items WHERE name = '%1'").arg(name);
        EXPECT_EQ(onDisk("SELECT qty" + where), QVariant(qint64(12)));
        EXPECT_EQ(rs.lastModified(), onDisk("SELECT id" + where).toLongLong());

        rs.setBookmark(rs.lastModified());
        EXPECT_EQ(rs.value("name").toString(), name);
        EXPECT_EQ(rs.value("id").toLongLong(), rs.lastModified());
    }
}

TEST_F(EditFile, EditChangesOnlyTheCurrentRow)
{
    for (const char *source : editableSources) {
        SCOPED_TRACE(source);
        Recordset rs = database.openRecordset(source);
        rs.moveLast();
        const qint64 id = rs.value("id").toLongLong();
        const int qty = rs.value("qty").toInt();
        rs.edit();
        EXPECT_EQ(rs.editMode(), EditMode::Edit);
        rs.setValue("qty", qty + 100);
        EXPECT_EQ(rs.value("qty").toInt(), qty + 100); // the edit buffer reads back
        rs.update();
        EXPECT_EQ(rs.value("qty").toInt(), qty + 100);
        EXPECT_EQ(rs.lastModified(), id);
        EXPECT_EQ(onDisk(QStringLiteral("SELECT qty FROM Items WHERE id = %1").arg(id)), QVariant(qint64(qty + 100)));
        EXPECT_EQ(onDisk(QStringLiteral("SELECT count(*) FROM Items WHERE qty >= 100")), QVariant(qint64(1)));
        rs.edit();
        rs.setValue("qty", qty);
        rs.update();
    }
}

TEST_F(EditFile, CancelUpdateAndMovingAwayDiscardTheBuffer)
{
    Recordset rs = database.openRecordset("Items");
    rs.edit();
    rs.setValue("name", "Changed");
    rs.cancelUpdate();
    EXPECT_EQ(rs.editMode(), EditMode::None);
    EXPECT_EQ(rs.value("name").toString(), "Bolt");

    rs.addNew();
    rs.setValue("name", "Ghost");
    rs.cancelUpdate();
    EXPECT_EQ(rs.recordCount(), 4);

    rs.edit();
    rs.setValue("name", "Changed");
    rs.moveNext();
    EXPECT_EQ(rs.editMode(), EditMode::None);
    rs.moveFirst();
    EXPECT_EQ(rs.value("name").toString(), "Bolt");
    EXPECT_EQ(onDisk("SELECT count(*) FROM Items WHERE name IN ('Changed', 'Ghost')"), QVariant(qint64(0)));
}

TEST_F(EditFile, DeleteLeavesADeletedCurrentRecord)
{
    for (const char *source : {"Items", "SELECT * FROM Items ORDER BY name"}) {
        SCOPED_TRACE(source);
        Recordset rs = database.openRecordset(source);
        const QString first = rs.value("name").toString();
        rs.moveNext();
        const QString second = rs.value("name").toString();
        rs.moveNext();
        const QString third = rs.value("name").toString();
        rs.movePrevious();
        rs.deleteCurrent();
        EXPECT_EQ(errorNumber([&] { rs.value("name"); }), Err::RecordDeleted);
        EXPECT_EQ(errorNumber([&] { rs.edit(); }), Err::RecordDeleted);
        EXPECT_EQ(errorNumber([&] { rs.deleteCurrent(); }), Err::RecordDeleted);
        EXPECT_EQ(onDisk(QStringLiteral("SELECT count(*) FROM Items WHERE name = '%1'").arg(second)),
                  QVariant(qint64(0)));
        rs.moveNext();
        EXPECT_EQ(rs.value("name").toString(), third);
        rs.movePrevious();
        EXPECT_EQ(rs.value("name").toString(), first);
        EXPECT_EQ(rs.recordCount(), 3);

        // Deleting the last record leaves nothing after it.
        rs.moveLast();
        rs.deleteCurrent();
        rs.moveNext();
        EXPECT_TRUE(rs.eof());
        database.execute(QStringLiteral("DELETE FROM Items"));
        for (const char *values : {"('Bolt', 5)", "('Nut', 9)", "('Gear', 2)", "('Axle', 7)"})
            database.execute(QStringLiteral("INSERT INTO Items (name, qty) VALUES %1").arg(values));
    }
}

TEST_F(EditFile, RefusedEdits)
{
    Recordset rs = database.openRecordset("Items");
    struct Case {
        const char *label;
        std::function<void()> action;
        int error;
    };
    const Case cases[] = {
        {"update without edit", [&] { rs.update(); }, Err::UpdateWithoutEdit},
        {"set without edit", [&] { rs.setValue("name", "x"); }, Err::UpdateWithoutEdit},
        {"cancel without edit", [&] { rs.cancelUpdate(); }, Err::UpdateWithoutEdit},
        {"set the counter", [&] { rs.edit(); rs.setValue("id", 99); }, Err::FieldNotUpdatable},
        {"new counter", [&] { rs.addNew(); rs.setValue("id", 99); }, Err::FieldNotUpdatable},
        {"text into a number", [&] { rs.edit(); rs.setValue("qty", "abc"); }, Err::ConversionError},
        {"text into a currency", [&] { rs.edit(); rs.setValue("price", "lots"); }, Err::ConversionError},
        {"text into a date", [&] { rs.edit(); rs.setValue("seen", "someday"); }, Err::ConversionError},
        {"unknown field", [&] { rs.edit(); rs.setValue("nosuch", 1); }, Err::ItemNotFound},
        {"text too long", [&] { rs.edit(); rs.setValue("name", QString(21, 'x')); rs.update(); }, Err::FieldTooSmall},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(errorNumber(c.action), c.error);
        if (rs.editMode() != EditMode::None)
            rs.cancelUpdate();
    }
    rs.moveFirst();
    EXPECT_EQ(rs.value("name").toString(), "Bolt");
    EXPECT_EQ(rs.value("qty").toInt(), 5);
    EXPECT_EQ(onDisk("SELECT count(*) FROM Items"), QVariant(qint64(4)));
}

TEST_F(EditFile, ReadOnlySetsRefuseEveryChange)
{
    Database readOnly = Engine::instance().defaultWorkspace().openDatabase(path, false, true);
    struct Case {
        const char *label;
        Database db;
        QString source;
        RecordsetType type;
        int error;
    };
    const QList<Case> cases = {
        {"read-only file", readOnly, "Items", RecordsetType::Dynaset, Err::ReadOnly},
        {"read-only file, sql", readOnly, "SELECT * FROM Items", RecordsetType::Dynaset, Err::ReadOnly},
    };
    Database writable = database;
    const QList<Case> more = {
        {"snapshot", writable, "Items", RecordsetType::Snapshot, Err::RecordsetNotUpdatable},
        {"self-join", writable, "SELECT a.name, b.qty FROM Items AS a INNER JOIN Items AS b ON a.qty = b.qty",
         RecordsetType::Dynaset, Err::RecordsetNotUpdatable},
        {"group by", writable, "SELECT name, count(*) AS n FROM Items GROUP BY name", RecordsetType::Dynaset,
         Err::RecordsetNotUpdatable},
        {"aggregate", writable, "SELECT sum(qty) AS total FROM Items", RecordsetType::Dynaset,
         Err::RecordsetNotUpdatable},
        {"distinct", writable, "SELECT DISTINCT name FROM Items", RecordsetType::Dynaset, Err::RecordsetNotUpdatable},
        {"read-only option", writable, "Items", RecordsetType::Dynaset, Err::RecordsetNotUpdatable},
    };
    for (const Case &c : cases + more) {
        SCOPED_TRACE(c.label);
        const int options = QString(c.label) == "read-only option" ? RecordsetOption::ReadOnly : 0;
        Recordset rs = c.db.openRecordset(c.source, c.type, options);
        EXPECT_FALSE(rs.updatable());
        EXPECT_EQ(errorNumber([&] { rs.addNew(); }), c.error);
        EXPECT_EQ(errorNumber([&] { rs.edit(); }), c.error);
        EXPECT_EQ(errorNumber([&] { rs.deleteCurrent(); }), c.error);
        EXPECT_EQ(rs.editMode(), EditMode::None);
    }
}

TEST_F(EditFile, ReadOnlyQueriesStillReadCorrectly)
{
    database.execute("INSERT INTO Items (name, qty) VALUES ('Bolt', 1)");
    Recordset grouped = database.openRecordset("SELECT name, sum(qty) AS total FROM Items GROUP BY name ORDER BY name");
    QStringList rows;
    for (; !grouped.eof(); grouped.moveNext())
        rows << grouped.value("name").toString() + "=" + grouped.value("total").toString();
    EXPECT_EQ(rows, QStringList({"Axle=7", "Bolt=6", "Gear=2", "Nut=9"}));

    Recordset total = database.openRecordset("SELECT count(*) AS n, sum(qty) AS s FROM Items");
    EXPECT_EQ(total.recordCount(), 1);
    EXPECT_EQ(total.value("n").toInt(), 5);
    EXPECT_EQ(total.value("s").toInt(), 24);

    Recordset joined = database.openRecordset(
        "SELECT Items.name, Tags.tag FROM Items INNER JOIN Tags ON Items.id = Tags.item");
    EXPECT_EQ(joined.recordCount(), 1);
    EXPECT_EQ(joined.value("tag").toString(), "metal");
    EXPECT_EQ(joined.value("name").toString(), "Bolt");
}

TEST_F(EditFile, AliasedColumnsEditTheirBaseField)
{
    Recordset rs = database.openRecordset("SELECT name AS label, qty * 2 AS doubled, id FROM Items ORDER BY label DESC");
    EXPECT_EQ(rs.value("label").toString(), "Nut");
    EXPECT_EQ(rs.value("doubled").toInt(), 18);
    rs.edit();
    EXPECT_EQ(errorNumber([&] { rs.setValue("doubled", 4); }), Err::FieldNotUpdatable);
    rs.setValue("label", "Washer");
    rs.update();
    EXPECT_EQ(onDisk("SELECT qty FROM Items WHERE name = 'Washer'"), QVariant(qint64(9)));
    rs.requery();
    EXPECT_EQ(rs.value("label").toString(), "Washer");
}

TEST_F(EditFile, RolledBackTransactionTakesEditsAway)
{
    Workspace ws = Engine::instance().defaultWorkspace();
    Recordset rs = database.openRecordset("Items");
    ws.beginTrans();
    rs.addNew();
    rs.setValue("name", "Temporary");
    rs.update();
    rs.edit();
    rs.setValue("qty", 500);
    rs.update();
    ws.rollback();
    EXPECT_EQ(onDisk("SELECT count(*) FROM Items WHERE name = 'Temporary' OR qty = 500"), QVariant(qint64(0)));
    rs.requery();
    EXPECT_EQ(rs.recordCount(), 4);
}
