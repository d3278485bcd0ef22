// Files of the classic desktop engine, made by that engine, open read-only and serve as sources.
#include "testutil.h"

using namespace db;

namespace {

QString sharedOrSkip(const QString &name)
{
    return sharedTestData(QStringLiteral("jet/") + name);
}

qint64 count(Database &database, const QString &table)
{
    Recordset rs = database.openRecordset(QStringLiteral("SELECT Count(*) FROM [%1]").arg(table), RecordsetType::Snapshot);
    return rs.value(0).toLongLong();
}

} // namespace

TEST(ClassicFile, OpensReadOnlyWithEveryTableAndRow)
{
    const QString path = sharedOrSkip("nwind.mdb");
    if (path.isEmpty())
        GTEST_SKIP() << "../shared/testdata/jet/nwind.mdb is absent";
    Database database = Engine::instance().defaultWorkspace().openDatabase(path);
    const struct {
        const char *table;
        qint64 rows;
    } tables[] = {{"Customers", 91}, {"Orders", 830},  {"Order Details", 2155}, {"Products", 77},
                  {"Employees", 9},  {"Shippers", 3},  {"Categories", 8},       {"Suppliers", 29},
                  {"Umsätze", 830}};
    for (const auto &t : tables) {
        SCOPED_TRACE(t.table);
        EXPECT_EQ(count(database, QString::fromUtf8(t.table)), t.rows);
    }
    // Line breaks inside values come across; so do the types.
    Recordset employees = database.openRecordset(
        "SELECT EmployeeID FROM Employees WHERE Address LIKE '*' & Chr(10) & '*' ORDER BY EmployeeID", RecordsetType::Snapshot);
    QList<int> ids;
    for (; !employees.eof(); employees.moveNext())
        ids << employees.value(0).toInt();
    EXPECT_EQ(ids, QList<int>({1, 6, 7}));
    const TableSchema orders = database.tableDefs()["Orders"].schema();
    EXPECT_EQ(orders.field("OrderDate")->type, FieldType::Date);
    EXPECT_EQ(orders.field("Freight")->type, FieldType::Currency);
    // Nothing is written back: the file is the other program's.
    EXPECT_FALSE(database.updatable());
    EXPECT_EQ(errorNumber([&] { database.execute("DELETE FROM Customers"); }), Err::ReadOnly);
    Recordset rs = database.openRecordset("Customers");
    EXPECT_EQ(errorNumber([&] { rs.edit(); }), Err::ReadOnly);
}

TEST(ClassicFile, DatesOutsideTheUsualRangeAndTextWithLineBreaks)
{
    const QString path = sharedOrSkip("DateTestDatabase.mdb");
    if (path.isEmpty())
        GTEST_SKIP() << "../shared/testdata/jet/DateTestDatabase.mdb is absent";
    Database database = Engine::instance().defaultWorkspace().openDatabase(path);
    Recordset rs = database.openRecordset("SELECT IDCol, DateTimeCol, ShortTextCol, LongTextCol FROM DateTest ORDER BY IDCol",
                                          RecordsetType::Snapshot);
    QMap<int, QStringList> rows;
    for (; !rs.eof(); rs.moveNext())
        rows[rs.value(0).toInt()] = {QString::number(rs.value(1).toDateTime().date().year()), rs.value(2).toString(),
                                     rs.value(3).toString()};
    ASSERT_EQ(rows.size(), 6);
    // Each row's text says which kind of date it holds.
    EXPECT_EQ(rows[2][0], "9999");
    EXPECT_TRUE(rows[2][2].contains("9999"));
    EXPECT_LT(rows[3][0].toInt(), 1900);
    EXPECT_TRUE(rows[3][2].contains("1900"));
    EXPECT_LT(rows[4][0].toInt(), 1000);
    EXPECT_TRUE(rows[4][2].contains("1000"));
    EXPECT_TRUE(rows[6][2].contains('\n'));
}

TEST(ClassicFile, ServesAsASourceOfAnotherDatabase)
{
    const QString path = sharedOrSkip("nwind.mdb");
    if (path.isEmpty())
        GTEST_SKIP() << "../shared/testdata/jet/nwind.mdb is absent";
    TempFolder tmp;
    Database database = Engine::instance().defaultWorkspace().createDatabase(tmp.path("mine.mdb"));
    EXPECT_EQ(database.execute(QStringLiteral("SELECT CompanyName, Country INTO German FROM [;database=%1].[Customers] "
                                              "WHERE Country = 'germany'").arg(path)),
              11);
    EXPECT_EQ(count(database, "German"), 11);
    EXPECT_EQ(database.tableDefs()["German"].schema().field("CompanyName")->type, FieldType::Text);
}
