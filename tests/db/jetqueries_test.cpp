// Saved queries of files made by the classic engine: their SQL rebuilt from the query catalogue, listed
// read-only, and usable as tables where this engine's dialect runs them. The file's values are checked
// against what mdbtools' own command-line reader (mdb-export) exports from the same file.
#include "formats/csvrecords.h"
#include "formats/jetqueries.h"
#include "testutil.h"

#include <QMap>
#include <QProcess>
#include <QStandardPaths>

#include <algorithm>
#include <cmath>

using namespace db;
using db::formats::JetQueryRow;

namespace {

enum { Kind = 1, Parameter = 2, Options = 3, Table = 5, Column = 6, Join = 7, Where = 8, GroupBy = 9, Having = 10, OrderBy = 11 };

JetQueryRow row(int attribute, const char *name1 = "", const char *name2 = "", const char *expression = "", int flag = 0)
{
    return {attribute, QString::fromUtf8(name1), QString::fromUtf8(name2), QString::fromUtf8(expression), flag};
}

} // namespace

TEST(JetQuerySql, RebuildsEachKindOfQueryFromItsRows)
{
    const struct {
        const char *what;
        QList<JetQueryRow> rows;
        const char *sql;
    } cases[] = {
        {"parameters, DISTINCTROW, aliases and a join nested inside another",
         {row(Kind, "", "", "", 1), row(Parameter, "Start", "", "", 8), row(Options, "", "", "", 0x08), row(Table, "Employees"),
          row(Table, "Orders"), row(Table, "Order Subtotals"), row(Column, "", "", "Employees.Country"),
          row(Column, "SaleAmount", "", "[Order Subtotals].Subtotal"),
          row(Join, "Orders", "Order Subtotals", "Orders.OrderID = [Order Subtotals].OrderID", 1),
          row(Join, "Employees", "Orders", "Employees.EmployeeID = Orders.EmployeeID", 2),
          row(Where, "", "", "Orders.ShippedDate > [Start]")},
         "PARAMETERS [Start] DateTime;\n"
         "SELECT DISTINCTROW Employees.Country, [Order Subtotals].Subtotal AS [SaleAmount]\n"
         "FROM [Employees] LEFT JOIN ([Orders] INNER JOIN [Order Subtotals] ON Orders.OrderID = [Order Subtotals].OrderID) "
         "ON Employees.EmployeeID = Orders.EmployeeID\n"
         "WHERE Orders.ShippedDate > [Start]"},
        {"TOP PERCENT, a table alias, two conditions on one join, a table outside the joins, ORDER BY DESC",
         {row(Kind, "", "", "", 1), row(Options, "25", "", "", 0x10 | 0x20), row(Table, "Products", "P"), row(Table, "Categories"),
          row(Table, "Shippers"), row(Column, "", "", "P.ProductName"),
          row(Join, "Categories", "P", "Categories.CategoryID = P.CategoryID", 3),
          row(Join, "P", "Categories", "P.Kind = Categories.Kind", 1), row(OrderBy, "D", "", "P.UnitPrice"),
          row(OrderBy, "", "", "P.ProductName")},
         "SELECT TOP 25 PERCENT P.ProductName\n"
         "FROM [Categories] RIGHT JOIN [Products] AS [P] ON (Categories.CategoryID = P.CategoryID) AND (P.Kind = Categories.Kind), "
         "[Shippers]\n"
         "ORDER BY P.UnitPrice DESC, P.ProductName"},
        {"SELECT DISTINCT *, GROUP BY, HAVING, a parameter named through a form",
         {row(Kind, "", "", "", 1), row(Parameter, "Forms!Dialog!Start", "", "", 10), row(Options, "", "", "", 0x01 | 0x02),
          row(Table, "T"), row(GroupBy, "", "", "a"), row(Having, "", "", "Count(*) > 1")},
         "PARAMETERS [Forms]![Dialog]![Start] Text;\nSELECT DISTINCT *\nFROM [T]\nGROUP BY a\nHAVING Count(*) > 1"},
        {"a crosstab: the value, row headings and the pivot column",
         {row(Kind, "", "", "", 6), row(Options), row(Table, "Orders"), row(Column, "", "", "Orders.CustomerID", 2),
          row(Column, "Total", "", "Sum(Orders.Freight)", 0), row(Column, "Years", "", "Year(OrderDate)", 1),
          row(GroupBy, "", "", "Orders.CustomerID", 2), row(GroupBy, "", "", "Year(OrderDate)", 1)},
         "TRANSFORM Sum(Orders.Freight) AS [Total]\nSELECT Orders.CustomerID\nFROM [Orders]\nGROUP BY Orders.CustomerID\n"
         "PIVOT Year(OrderDate)"},
        {"a union keeps its parts in their order; without the distinct bit it is UNION ALL",
         {row(Kind, "", "", "", 9), row(Options), row(Table, "", "X7YZ_____2", "SELECT b FROM T2;"),
          row(Table, "", "X7YZ_____1", "SELECT a FROM T1\r\n"), row(OrderBy, "", "", "a")},
         "SELECT a FROM T1\nUNION ALL\nSELECT b FROM T2\nORDER BY a"},
        {"a union with a part missing is not guessed", {row(Kind, "", "", "", 9), row(Table, "", "X7YZ_____1", "SELECT a FROM T1")}, ""},
        {"a join naming a table the query does not list is not guessed",
         {row(Kind, "", "", "", 1), row(Options), row(Table, "A"), row(Table, "B"), row(Column, "", "", "A.x"),
          row(Join, "A", "C", "A.id = C.id", 1)},
         ""},
        {"tables of another file are not read from this one",
         {row(Kind, "", "", "", 1), row(Options), row(Table, "A"), row(Column, "", "", "A.x"), row(4, "C:\\other.mdb")},
         ""},
        {"an action query's parts are not rebuilt", {row(Kind, "", "", "", 5), row(Table, "T")}, ""},
        {"no rows", {}, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(formats::jetQuerySql(c.rows).toStdString(), std::string(c.sql));
    }
}

namespace {

QString nwindOrEmpty()
{
    return sharedTestData(QStringLiteral("jet/nwind.mdb"));
}

// The rows of one table as mdbtools' mdb-export writes them (binary columns left out), header first.
// Dates are written as yyyy-mm-dd hh:mm:ss.
QList<QStringList> exported(const QString &path, const QString &table)
{
    TempFolder tmp;
    const QString csv = tmp.path(QStringLiteral("export.csv"));
    QProcess process;
    process.setStandardOutputFile(csv);
    const QString dates = QStringLiteral("%Y-%m-%d %H:%M:%S");
    process.start(QStringLiteral("mdb-export"),
                  {QStringLiteral("-b"), QStringLiteral("strip"), QStringLiteral("-D"), dates, QStringLiteral("-T"), dates, path, table});
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return {};
    formats::CsvRecords records(csv);
    QList<QStringList> rows;
    QStringList fields;
    while (records.next(fields))
        rows << fields;
    return rows;
}

// Rows of an export as column name -> value.
QList<QMap<QString, QString>> exportedRecords(const QString &path, const QString &table)
{
    const QList<QStringList> rows = exported(path, table);
    QList<QMap<QString, QString>> records;
    for (qsizetype r = 1; r < rows.size(); ++r) {
        QMap<QString, QString> record;
        for (qsizetype c = 0; c < rows[0].size() && c < rows[r].size(); ++c)
            record[rows[0][c]] = rows[r][c];
        records << record;
    }
    return records;
}

#define SKIP_WITHOUT_NWIND_AND_MDBTOOLS(path)                                                                       \
    const QString path = nwindOrEmpty();                                                                           \
    if (path.isEmpty())                                                                                            \
        GTEST_SKIP() << "../shared/testdata/jet/nwind.mdb is absent";                                              \
    if (QStandardPaths::findExecutable(QStringLiteral("mdb-export")).isEmpty())                                    \
        GTEST_SKIP() << "mdbtools' mdb-export is not installed (scripts/setup.sh installs it)"

} // namespace

TEST(ClassicFileQueries, ListsEverySavedQueryWithTheSqlOfItsRows)
{
    SKIP_WITHOUT_NWIND_AND_MDBTOOLS(path);
    // Names and parts of each query as mdb-export reads them from the query catalogue.
    QMap<qint64, QString> names;
    for (const auto &object : exportedRecords(path, QStringLiteral("MSysObjects")))
        if (object.value("Type") == "5")
            names[object.value("Id").toLongLong()] = object.value("Name");
    QMap<QString, QList<JetQueryRow>> parts;
    for (const auto &r : exportedRecords(path, QStringLiteral("MSysQueries")))
        parts[names.value(r.value("ObjectId").toLongLong())] << JetQueryRow{r.value("Attribute").toInt(), r.value("Name1"),
                                                                           r.value("Name2"), r.value("Expression"),
                                                                           r.value("Flag").toInt()};
    ASSERT_EQ(names.size(), 22);

    Database database = Engine::instance().defaultWorkspace().openDatabase(path);
    QueryDefs queries = database.queryDefs();
    QStringList listed;
    for (const QueryDef &q : queries.items())
        listed << q.name();
    QStringList expected = names.values();
    std::sort(expected.begin(), expected.end(), [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    EXPECT_EQ(listed, expected);
    for (const QString &name : expected) {
        SCOPED_TRACE(name.toStdString());
        const QString sql = queries[name].sql();
        EXPECT_FALSE(sql.isEmpty());
        EXPECT_EQ(sql, formats::jetQuerySql(parts.value(name)));
    }
    // Two whole texts, read off the rows by hand.
    EXPECT_EQ(queries["Ten Most Expensive Products"].sql(),
              "SELECT DISTINCTROW TOP 10 Products.ProductName AS [TenMostExpensiveProducts], Products.UnitPrice\n"
              "FROM [Products]\nORDER BY Products.UnitPrice DESC");
    EXPECT_EQ(queries["Employee Sales by Country"].sql(),
              "PARAMETERS [Beginning Date] DateTime, [Ending Date] DateTime;\n"
              "SELECT DISTINCTROW Employees.Country, Employees.LastName, Employees.FirstName, Orders.ShippedDate, "
              "Orders.OrderID, [Order Subtotals].Subtotal AS [SaleAmount]\n"
              "FROM [Employees] INNER JOIN ([Orders] INNER JOIN [Order Subtotals] ON Orders.OrderID = "
              "[Order Subtotals].OrderID) ON Employees.EmployeeID = Orders.EmployeeID\n"
              "WHERE (((Orders.ShippedDate) Between [Beginning Date] And [Ending Date]))");
    EXPECT_EQ(queries["Quarterly Orders by Product"].type(), QueryType::Crosstab);
    EXPECT_EQ(queries["Customers and Suppliers by City"].type(), QueryType::Union);

    // They belong to the other program's file: nothing about them changes.
    QueryDef q = queries["Current Product List"];
    EXPECT_EQ(errorNumber([&] { q.setSql("SELECT 1"); }), Err::ReadOnly);
    EXPECT_EQ(errorNumber([&] { queries.remove("Current Product List"); }), Err::ReadOnly);
    EXPECT_EQ(errorNumber([&] { database.createQueryDef("Mine", "SELECT 1"); }), Err::ReadOnly);
}

namespace {

// Every row of a saved query, its columns joined by "|".
QStringList rowsOf(Database &database, const QString &query)
{
    Recordset rs = database.openRecordset(query, RecordsetType::Snapshot);
    QStringList rows;
    for (; !rs.eof(); rs.moveNext()) {
        QStringList values;
        for (int i = 0; i < rs.fieldCount(); ++i)
            values << rs.value(i).toString();
        rows << values.join(QLatin1Char('|'));
    }
    return rows;
}

QString money(const QString &text)
{
    return QString::number(text.toDouble(), 'f', 2);
}

} // namespace

TEST(ClassicFileQueries, RunAsTablesWithTheRowsTheOtherReaderGives)
{
    SKIP_WITHOUT_NWIND_AND_MDBTOOLS(path);
    const QList<QMap<QString, QString>> products = exportedRecords(path, QStringLiteral("Products"));
    const QList<QMap<QString, QString>> details = exportedRecords(path, QStringLiteral("Order Details"));
    ASSERT_EQ(products.size(), 77);
    ASSERT_EQ(details.size(), 2155);
    Database database = Engine::instance().defaultWorkspace().openDatabase(path);

    // TOP with ORDER BY DESC and a column alias.
    QList<QMap<QString, QString>> byPrice = products;
    std::stable_sort(byPrice.begin(), byPrice.end(),
                     [](const auto &a, const auto &b) { return a.value("UnitPrice").toDouble() > b.value("UnitPrice").toDouble(); });
    QStringList top;
    for (int i = 0; i < 10; ++i)
        top << byPrice[i].value("ProductName") + '|' + money(byPrice[i].value("UnitPrice"));
    QStringList got;
    for (const QString &r : rowsOf(database, "SELECT * FROM [Ten Most Expensive Products]"))
        got << r.section('|', 0, 0) + '|' + money(r.section('|', 1, 1));
    EXPECT_EQ(got, top);

    // A table alias in the query's own text.
    QStringList current;
    for (const auto &p : products)
        if (p.value("Discontinued") == "0")
            current << p.value("ProductID") + '|' + p.value("ProductName");
    QStringList listed = rowsOf(database, "SELECT * FROM [Current Product List]");
    std::sort(current.begin(), current.end());
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(listed, current);

    // Grouping over an expression with CCur, checked order by order.
    QMap<QString, double> subtotals;
    for (const auto &d : details) {
        // The price is a currency (ten-thousandths, exact), the discount a single; CCur rounds half to even.
        const double priceUnits = double(std::llround(d.value("UnitPrice").toDouble() * 10000));
        const double keep = 1 - double(d.value("Discount").toFloat());
        const double units = std::nearbyint(priceUnits * d.value("Quantity").toDouble() * keep / 100);
        subtotals[d.value("OrderID")] += units / 100;
    }
    Recordset rs = database.openRecordset("SELECT OrderID, Subtotal FROM [Order Subtotals]", RecordsetType::Snapshot);
    int orders = 0;
    for (; !rs.eof(); rs.moveNext(), ++orders) {
        SCOPED_TRACE(rs.value(0).toString().toStdString());
        // A line ending in exactly half a cent (49.30 x 15 less 25%) may round either way: that is CCur's own
        // rounding, not the query's; everything else must agree to the cent.
        EXPECT_NEAR(rs.value(1).toDouble(), subtotals.value(rs.value(0).toString()), 0.0101);
    }
    EXPECT_EQ(orders, subtotals.size());

    // Joins with a saved query, and the classic engine's two-digit years in #1/1/95#.
    QStringList bigOrders;
    for (const auto &o : exportedRecords(path, QStringLiteral("Orders")))
        if (o.value("ShippedDate").startsWith("1995-") && subtotals.value(o.value("OrderID")) > 2500)
            bigOrders << o.value("OrderID");
    QStringList amounts;
    for (const QString &r : rowsOf(database, "SELECT OrderID FROM [Sales Totals by Amount]"))
        amounts << r;
    std::sort(bigOrders.begin(), bigOrders.end());
    std::sort(amounts.begin(), amounts.end());
    EXPECT_FALSE(bigOrders.isEmpty());
    EXPECT_EQ(amounts, bigOrders);

    // A subquery in the condition.
    double sum = 0;
    for (const auto &p : products)
        sum += p.value("UnitPrice").toDouble();
    const qint64 above = std::count_if(products.begin(), products.end(),
                                       [&](const auto &p) { return p.value("UnitPrice").toDouble() > sum / 77; });
    EXPECT_EQ(rowsOf(database, "Products Above Average Price").size(), above);

    // A union of two tables, duplicates removed.
    QSet<QString> people;
    for (const auto &c : exportedRecords(path, QStringLiteral("Customers")))
        people << c.value("City") + '|' + c.value("CompanyName") + '|' + c.value("ContactName") + "|Customers";
    for (const auto &s : exportedRecords(path, QStringLiteral("Suppliers")))
        people << s.value("City") + '|' + s.value("CompanyName") + '|' + s.value("ContactName") + "|Suppliers";
    const QStringList both = rowsOf(database, "Customers and Suppliers by City");
    EXPECT_EQ(QSet<QString>(both.begin(), both.end()), people);
    EXPECT_EQ(both.size(), people.size());
}

TEST(ClassicFileQueries, AQueryTheDialectCannotRunFailsWhenUsedNotWhenListed)
{
    const QString path = nwindOrEmpty();
    if (path.isEmpty())
        GTEST_SKIP() << "../shared/testdata/jet/nwind.mdb is absent";
    Database database = Engine::instance().defaultWorkspace().openDatabase(path);
    // Both ask for values from a window of the other program that is not here.
    for (const char *name : {"Invoices Filter", "Sales by Year"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(database.queryDefs().contains(name));
        EXPECT_FALSE(database.queryDefs()[name].sql().isEmpty());
        EXPECT_NE(errorNumber([&] { database.openRecordset(QStringLiteral("SELECT * FROM [%1]").arg(name), RecordsetType::Snapshot); }),
                  0);
    }
    // The file opens again and the others still run.
    EXPECT_EQ(database.openRecordset("SELECT Count(*) FROM [Orders Qry]", RecordsetType::Snapshot).value(0).toInt(), 830);
}

TEST(DateLiterals, TwoDigitYearsReadAsTheClassicEngineReadsThem)
{
    TempFolder tmp;
    Database database = Engine::instance().defaultWorkspace().createDatabase(tmp.path("dates.mdb"));
    const struct {
        const char *literal;
        QDate date; // invalid: refused
    } cases[] = {{"#1/1/95#", QDate(1995, 1, 1)},    {"#12/31/29#", QDate(2029, 12, 31)}, {"#1/1/30#", QDate(1930, 1, 1)},
                 {"#7/4/00#", QDate(2000, 7, 4)},    {"#1/1/1995#", QDate(1995, 1, 1)},   {"#2/30/95#", QDate()},
                 {"#13/1/95#", QDate()}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.literal);
        QVariant value;
        const int error = errorNumber([&] {
            value = database.openRecordset(QStringLiteral("SELECT %1").arg(QLatin1String(c.literal)), RecordsetType::Snapshot).value(0);
        });
        if (c.date.isValid()) {
            EXPECT_EQ(error, 0);
            EXPECT_EQ(value.toDateTime().date(), c.date);
        } else {
            EXPECT_EQ(error, Err::SyntaxInExpression);
        }
    }
}
