// The program's own SQL texts on a small master database, each giving the rows the classic engine gives.
#include "testutil.h"

#include <dialecttext.h>

#include <QStringList>

using namespace db;

namespace {

// These are the 32 phonebook columns in table order. The phonebook.* test and the column check
// both rely on this count and order.
const QStringList listColumns = {"ln", "fn", "mi", "gs", "sn", "stnum", "stdir", "stnam", "ud", "un", "c", "s", "z",
                                 "z4", "p", "ac", "Date", "Street Address", "City Name", "State Abbreviation",
                                 "Zip Code", "MSA Code", "State Code", "County Code", "Tract / BNA Code", "name",
                                 "firstname", "firstname spousename", "formated phone", "address", "zip4", "index"};

// Every column becomes a 50-character text that may be empty, except Date, which becomes a date,
// and index, which becomes an auto-increment Long.
void textTable(Database &database, const QString &name, const QStringList &columns)
{
    TableDef t = database.createTableDef(name);
    for (const QString &c : columns) {
        if (c == QLatin1String("Date")) {
            t.fields().append(Field(c, FieldType::Date));
        } else if (c == QLatin1String("index")) {
            // The counter numbers rows as they are added. Tests that ORDER BY index expect them
            // back in the order SetUp inserted them.
            Field counter(c, FieldType::Long);
            counter.setAttributes(FieldAttr::AutoIncrement);
            t.fields().append(counter);
        } else {
            Field f(c, FieldType::Text, 50);
            // Zero-length texts are allowed so that the empty cells in SetUp's rows can be stored.
            f.setAllowZeroLength(true);
            t.fields().append(f);
        }
    }
    // Appending the definition to the collection creates the table in the file.
    database.tableDefs().append(t);
}

// Null is written as the word NULL.
void addRows(Database &database, const QString &table, const QStringList &columns, const QList<QStringList> &rows)
{
    // Each row needs at least as many cells as there are columns. Columns left out are not set, so
    // they stay Null or take their counter value.
    Recordset rs = database.openRecordset(table);
    for (const QStringList &row : rows) {
        rs.addNew();
        for (int i = 0; i < columns.size(); ++i)
            rs.setValue(columns[i], row[i] == QLatin1String("NULL") ? QVariant() : QVariant(row[i]));
        rs.update();
    }
}

// The master database the texts run against: listings with Nulls, empty texts, mixed case, duplicate names
// and a ZIP code that USA does not know.
class Dialect : public ::testing::Test
{
protected:
    void SetUp() override
    {
        database = Engine::instance().defaultWorkspace().createDatabase(tmp.path("master.mdb"));
        textTable(database, "phonebook", listColumns);
        // Only these 16 columns get values. The remaining ones, such as address and the census
        // codes, stay Null, and RunAndCensusTexts relies on that.
        const QStringList cols = {"ln", "fn", "mi", "gs", "sn", "stnum", "stdir", "stnam", "ud", "un", "c", "s", "z", "z4", "p", "ac"};
        // Smith and smith differ only in case. SMITH has no spouse, Jones has a Null ZIP add-on,
        // and Brown has Null names and the ZIP 99999 that USA lacks.
        addRows(database, "phonebook", cols,
                {
                    {"Smith", "John", "A", "", "Mary", "12", "N", "Main St", "", "", "Springfield", "IL", "62701", "1234", "5551234", "217"},
                    {"SMITH", "John", "B", "", "NULL", "14", "", "Oak Ave", "Apt", "2", "Springfield", "IL", "62702", "", "5555678", "217"},
                    {"Small", "Ann", "", "", "", "3", "S", "Elm", "", "", "Chicago", "IL", "60601", "0001", "5550001", "312"},
                    {"Jones", "Bob", "C", "Jr", "Sue", "99", "", "Lake Rd", "", "", "Peoria", "IL", "61601", "NULL", "5559999", "309"},
                    {"smith", "john", "A", "", "Mary", "12", "N", "Main St", "", "", "Springfield", "IL", "62701", "1234", "5551234", "217"},
                    {"Brown", "NULL", "NULL", "NULL", "NULL", "7", "", "Pine", "", "", "Nowhere", "IL", "99999", "", "5550000", "217"},
                });
        textTable(database, "USA", {"zip", "city", "state", "county"});
        // USA holds five ZIPs. 10001 has no listing, which the RIGHT JOIN test uses.
        addRows(database, "USA", {"zip", "city", "state", "county"},
                {{"62701", "Springfield", "IL", "Sangamon"}, {"62702", "Springfield", "IL", "Sangamon"},
                 {"60601", "Chicago", "IL", "Cook"}, {"61601", "Peoria", "IL", "Peoria"}, {"10001", "New York", "NY", "New York"}});
    }

    // Every row of the query, each cell as text ("NULL" for Null), in the query's order.
    QList<QStringList> rows(const QString &sql) { return textRows(database, sql); }

    // Picks one column of every row, in the query's order.
    QStringList column(const QString &sql, int index = 0)
    {
        QStringList out;
        for (const QStringList &row : rows(sql))
            out << row[index];
        return out;
    }

    TempFolder tmp;
    Database database;
};

} // namespace

TEST_F(Dialect, PlusJoinsTextAndPropagatesNull)
{
    // Rows are sorted by stnum as text, '14' before '99'. SMITH's Null spouse makes + give Null,
    // while Jones gives "Bob Sue".
    EXPECT_EQ(column("SELECT [fn]+' '+[sn] FROM phonebook WHERE ln='Jones' OR mi='B' ORDER BY stnum"),
              QStringList({"NULL", "Bob Sue"}));
    // & treats Null as an empty text, so only the separating blank follows John.
    EXPECT_EQ(column("SELECT [fn] & ' ' & [sn] FROM phonebook WHERE mi='B'"), QStringList({"John "}));
    // Two texts joined by + concatenate to '12', while two numbers add to 3. Backslash is integer
    // division, Mod the remainder and ^ a power.
    EXPECT_EQ(rows("SELECT 1 + 2, '1' + '2', 7 \\ 2, 7 Mod 4, 2^3, 7 / 2 FROM USA WHERE zip = '10001'").first(),
              QStringList({"3", "12", "3", "3", "8", "3.5"}));
}

TEST_F(Dialect, TextLiteralsKeepQuotesAsData)
{
    // dialectText wraps a value in single quotes. An inner quote, as in O'Fallon, must still match
    // the stored name exactly.
    EXPECT_EQ(dialectText("NJ"), "'NJ'");
    addRows(database, "USA", {"zip", "city", "state", "county"}, {{"63366", "O'Fallon", "MO", "St. Charles"}});
    EXPECT_EQ(column("SELECT zip FROM USA WHERE city=" + dialectText("O'Fallon")), QStringList({"63366"}));
    // A value shaped to end the literal early stays one value that matches nothing.
    EXPECT_TRUE(column("SELECT zip FROM USA WHERE city=" + dialectText("x' OR 'a'='a")).isEmpty());
}

TEST_F(Dialect, TextComparesWithoutCase)
{
    // The three Smith spellings all equal 'SMITH'.
    EXPECT_EQ(column("SELECT stnum FROM phonebook WHERE ln = 'SMITH' ORDER BY index").size(), 3);
    // * matches any run of characters, ? one character, [j] the letter j in either case and # one
    // digit. '6#7*' matches 62701 and 62702 but not 60601 or 61601.
    EXPECT_EQ(column("SELECT ln FROM phonebook WHERE ln LIKE 'sm*' ORDER BY index"),
              QStringList({"Smith", "SMITH", "Small", "smith"}));
    EXPECT_EQ(column("SELECT ln FROM phonebook WHERE ln LIKE 'Sm?th' AND fn LIKE '[j]*' ORDER BY index"),
              QStringList({"Smith", "SMITH", "smith"}));
    EXPECT_EQ(column("SELECT z FROM phonebook WHERE z LIKE '6#7*' ORDER BY index"), QStringList({"62701", "62702", "62701"}));
    // Grouping also ignores case, so Brown, Jones, Small and the three Smiths make four groups.
    // The Smith group's key may take any of the three spellings, hence the lower-casing.
    const QList<QStringList> groups = rows("SELECT ln, Count(*) AS n FROM phonebook GROUP BY ln ORDER BY ln");
    ASSERT_EQ(groups.size(), 4);
    EXPECT_EQ(groups[3][0].toLower(), "smith");
    EXPECT_EQ(groups[3][1], "3");
}

TEST_F(Dialect, SimpleQueryDefaultGivesTheFormattedList)
{
    // Unqualified [zip] resolves to USA.zip, since only USA has that column.
    const QString sql = "SELECT phonebook.ln AS [Last Name], [fn]+'  '+[mi]+'  '+[gs]+'  '+[sn] AS [First Name]"
                        ", phonebook.[stnum]+' '+[stdir]+' '+[stnam]+' '+[ud]+' '+[un] AS Address"
                        ", phonebook.c AS City, phonebook.s AS State"
                        ", [zip]+'-'+[phonebook].[z4] AS [Zip Code]"
                        ", '('+[ac]+') '+Left$([p],3)+'-'+Right$([p],4) AS Phone"
                        ", USA.county FROM phonebook INNER JOIN USA ON phonebook.z = USA.zip;";
    const QList<QStringList> result = rows(sql);
    // Row 0 is Smith. The empty gs adds two more blanks between mi and sn, and the empty ud and un
    // leave two trailing blanks in the address.
    ASSERT_EQ(result.size(), 5); // Brown's ZIP is not in USA
    EXPECT_EQ(result[0], QStringList({"Smith", "John  A    Mary", "12 N Main St  ", "Springfield", "IL", "62701-1234",
                                      "(217) 555-1234", "Sangamon"}));
    EXPECT_EQ(result[1][1], "NULL");        // no spouse: the joined name is Null
    EXPECT_EQ(result[1][5], "62702-");      // an empty add-on still joins
    EXPECT_EQ(result[3][5], "NULL");        // a Null add-on does not
    // The result columns take their AS names, and county keeps its field name.
    Recordset rs = database.openRecordset(sql, RecordsetType::Snapshot);
    QStringList names;
    for (int i = 0; i < rs.fieldCount(); ++i)
        names << rs.column(i).name;
    EXPECT_EQ(names, QStringList({"Last Name", "First Name", "Address", "City", "State", "Zip Code", "Phone", "county"}));
}

TEST_F(Dialect, PickerQueriesAndWhereFragments)
{
    // The tests expect grouped values in ascending order. Brown's 99999 and the unlisted 10001
    // drop out of the inner join.
    EXPECT_EQ(column("SELECT USA.county FROM phonebook INNER JOIN USA ON phonebook.z = USA.zip GROUP BY USA.county;"),
              QStringList({"Cook", "Peoria", "Sangamon"}));
    EXPECT_EQ(column("SELECT USA.zip FROM phonebook INNER JOIN USA ON phonebook.z = USA.zip GROUP BY USA.zip;"),
              QStringList({"60601", "61601", "62701", "62702"}));
    // 'sangamon' matches the stored 'Sangamon' because text compares without case.
    EXPECT_EQ(column("SELECT phonebook.ln FROM phonebook INNER JOIN USA ON phonebook.z = USA.zip"
                     " WHERE USA.county='sangamon' AND phonebook.s='IL' ORDER BY phonebook.index"),
              QStringList({"Smith", "SMITH", "smith"}));
}

TEST_F(Dialect, DupeFinderQueryFindsTheGroupsOfEqualValues)
{
    // The correlated subquery keeps an outer row when its ln and fn group, compared without case,
    // has more than one member. All three spellings of Smith John fall into one group of three.
    const QString sql = "SELECT [phonebook].[ln], [phonebook].[fn] FROM [phonebook] WHERE ((([phonebook].[ln]) IN "
                        "(SELECT [ln] FROM [phonebook] AS Tmp GROUP BY [ln], [fn] HAVING Count(*)>1  AND "
                        "[ln]=[phonebook].[ln] AND [fn]=[phonebook].[fn]))) ORDER BY [phonebook].[ln], [phonebook].[fn];";
    const QList<QStringList> result = rows(sql);
    ASSERT_EQ(result.size(), 3);
    for (const QStringList &row : result)
        EXPECT_EQ(row[0].toLower() + ' ' + row[1].toLower(), "smith john");
    // One field: the same shape with a single equality.
    EXPECT_EQ(rows("SELECT [phonebook].[s] FROM [phonebook] WHERE ((([phonebook].[s]) IN (SELECT [s] FROM [phonebook] "
                   "AS Tmp GROUP BY [s] HAVING Count(*)>1  AND [s]=[phonebook].[s]))) ORDER BY [phonebook].[s];")
                  .size(),
              6);
}

TEST_F(Dialect, UnmatchedQueryFindsRowsWithoutAPartner)
{
    // ln = 'smith' copies all three Smith rows with their index values. The left join below then
    // finds a partner only for those rows.
    database.execute("SELECT phonebook.* INTO [phonebook Dupes] FROM phonebook WHERE ln = 'smith'");
    const QList<QStringList> result =
        rows("SELECT [phonebook].[ln], [phonebook].[fn] FROM [phonebook] LEFT JOIN [phonebook Dupes] ON "
             "[phonebook].[index] = [phonebook Dupes].[index] WHERE ((([phonebook Dupes].[index]) IS NULL));");
    QStringList names;
    // The query has no ORDER BY, so the names are sorted before the comparison.
    for (const QStringList &r : result)
        names << r[0];
    names.sort();
    EXPECT_EQ(names, QStringList({"Brown", "Jones", "Small"}));
}

TEST_F(Dialect, DesignerJoinsNestAndRightJoinKeepsTheRightSide)
{
    database.execute("CREATE TABLE Codes (NPA TEXT(3), NXX TEXT(3), State TEXT(2), RC TEXT(50), Company TEXT(50))");
    database.execute("INSERT INTO Codes VALUES ('217', '555', 'IL', 'Springfield', 'Bell')");
    // Small's area code 312 has no match in Codes, so the LEFT JOIN keeps the row with a Null RC.
    // The inner join and Cook then leave only Small.
    EXPECT_EQ(rows("SELECT [phonebook].[ln], [USA].[county], [Codes].[RC] FROM (([phonebook] LEFT JOIN [Codes] ON "
                   "[phonebook].[ac] = [Codes].[NPA]) INNER JOIN [USA] ON [phonebook].[z] = [USA].[zip]) "
                   "WHERE (([USA].[county] = 'Cook')) ORDER BY [phonebook].[ln];"),
              QList<QStringList>({{"Small", "Cook", "NULL"}}));
    // The right side's 10001 has no listing, so its phonebook columns are Null.
    EXPECT_EQ(column("SELECT USA.zip FROM phonebook RIGHT JOIN USA ON phonebook.z = USA.zip WHERE phonebook.ln IS NULL"),
              QStringList({"10001"}));
}

TEST_F(Dialect, SelectIntoCopiesTypesAndSizes)
{
    // execute returns the number of rows written, here all six listings.
    EXPECT_EQ(database.execute("SELECT phonebook.* INTO [x] FROM phonebook"), 6);
    const TableSchema copy = database.tableDefs().item("x").schema();
    const TableSchema source = database.tableDefs().item("phonebook").schema();
    ASSERT_EQ(copy.fields.size(), source.fields.size());
    for (int i = 0; i < copy.fields.size(); ++i) {
        SCOPED_TRACE(copy.fields[i].name.toStdString());
        EXPECT_EQ(copy.fields[i].name, source.fields[i].name);
        EXPECT_EQ(copy.fields[i].type, source.fields[i].type);
        EXPECT_EQ(copy.fields[i].size, source.fields[i].size);
    }
    // Writing into the table that now exists is refused.
    EXPECT_EQ(errorNumber([&] { database.execute("SELECT * INTO [x] FROM phonebook"); }), Err::TableExists);
}

TEST_F(Dialect, NamesThatDoNotExistRaiseTheClassicErrors)
{
    // A name that is neither a field nor a table is taken as a parameter, so it fails with
    // ParametersExpected. In the last two cases each unqualified name exists in only one joined
    // table, so the expected number there is 0.
    const struct {
        const char *sql;
        int number;
    } cases[] = {
        {"SELECT * FROM nosuch", Err::TableNotFound},
        {"SELECT nofield FROM phonebook", Err::ParametersExpected},
        {"SELECT phonebook.nofield FROM phonebook", Err::ParametersExpected},
        {"SELECT Frobnicate(ln) FROM phonebook", Err::UndefinedFunction},
        {"SELECT z FROM phonebook INNER JOIN USA ON phonebook.z = USA.zip WHERE zip = city", 0},
        {"SELECT ln FROM phonebook INNER JOIN USA ON phonebook.z = USA.zip WHERE USA.zip = z", 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.sql);
        EXPECT_EQ(errorNumber([&] { rows(QString::fromUtf8(c.sql)); }), c.number);
    }
}

TEST_F(Dialect, SavedQueriesServeAsTablesAndCyclesAreRefused)
{
    // A saved query can be used like a table: its three Smith rows all join to USA.
    database.createQueryDef("Smiths", "SELECT ln, fn, z FROM phonebook WHERE ln = 'smith'");
    EXPECT_EQ(column("SELECT Count(*) FROM Smiths INNER JOIN USA ON Smiths.z = USA.zip"), QStringList({"3"}));
    // A and B select from each other, so resolving either one leads back to it.
    database.createQueryDef("A", "SELECT * FROM B");
    database.createQueryDef("B", "SELECT * FROM A");
    EXPECT_EQ(errorNumber([&] { rows("SELECT * FROM A"); }), Err::CircularReference);
}

TEST_F(Dialect, AnotherEngineFileServesAsSourceAndTarget)
{
    const QString other = tmp.path("other.mdb");
    {
        Database second = Engine::instance().defaultWorkspace().createDatabase(other);
        second.execute("CREATE TABLE People (name TEXT(20), zip TEXT(5))");
        second.execute("INSERT INTO People VALUES ('Ann', '60601')");
        second.execute("INSERT INTO People VALUES ('Bob', '99999')");
    }
    // Read: joined with a table of this file, through a record set and an append.
    EXPECT_EQ(rows(QStringLiteral("SELECT p.name, USA.city FROM [;database=%1].[People] AS p INNER JOIN USA ON "
                                  "p.zip = USA.zip").arg(other)),
              QList<QStringList>({{"Ann", "Chicago"}}));
    // This append adds Bob's row to USA with zip 99999 and city 'Bob'. USA now holds six rows,
    // which is why Zips below gets 6 rather than 5.
    EXPECT_EQ(database.execute(QStringLiteral("INSERT INTO USA (zip, city) SELECT zip, name FROM [;database=%1].[People] "
                                              "WHERE zip = '99999'").arg(other)),
              1);
    // Write: the new table in the other file has the source's field types and the rows.
    EXPECT_EQ(database.execute(QStringLiteral("SELECT ln, z INTO [;DATABASE=%1;].[Listings] FROM phonebook WHERE s = 'IL'")
                                   .arg(other)),
              6);
    // The IN 'file' form names the target file, like the bracket form above.
    EXPECT_EQ(database.execute(QStringLiteral("SELECT zip INTO Zips IN '%1' FROM USA").arg(other)), 6);
    Database second = Engine::instance().defaultWorkspace().openDatabase(other);
    // The copied ln field keeps the source's text type and its size of 50.
    const TableSchema listings = second.tableDefs()["Listings"].schema();
    EXPECT_EQ(listings.fields[0].type, FieldType::Text);
    EXPECT_EQ(listings.fields[0].size, 50);
    EXPECT_EQ(second.tableDefs()["Listings"].recordCount(), 6);
    EXPECT_EQ(second.tableDefs()["Zips"].recordCount(), 6);
    // A target that exists, a missing file and a file that is no database.
    EXPECT_EQ(errorNumber([&] {
                  database.execute(QStringLiteral("SELECT ln INTO [;DATABASE=%1;].[Listings] FROM phonebook").arg(other));
              }),
              Err::TableExists);
    // A missing file and a path that is not a file of this engine raise different errors.
    EXPECT_EQ(errorNumber([&] { rows("SELECT * FROM [;database=/nonexistent/x.mdb].[People]"); }), Err::FileNotFound);
    EXPECT_EQ(errorNumber([&] { rows("SELECT * FROM [dBase III;DATABASE=/nonexistent].[People]"); }), Err::InvalidPath);
}

TEST_F(Dialect, NumberFieldsHoldNumbersOnly)
{
    database.execute("CREATE TABLE Amounts (n LONG, d DOUBLE, b YESNO)");
    // Text that reads as a number, even with a leading blank, is converted when it is stored.
    EXPECT_EQ(database.execute("INSERT INTO Amounts (n, d, b) VALUES ('12', ' 2.5', True)"), 1); // text that reads as a number
    // n is 12 + 1 and d is 2.5 * 2. The yes/no field reads back as "true" through toString, while
    // a True literal in an expression gives -1.
    EXPECT_EQ(rows("SELECT n + 1, d * 2, b FROM Amounts"), QList<QStringList>({{"13", "5", "true"}}));
    // Text that does not read as a number fails at storage with ConversionError. The row count
    // below shows that neither failed statement changed the table.
    EXPECT_EQ(errorNumber([&] { database.execute("INSERT INTO Amounts (n) VALUES ('abc')"); }), Err::ConversionError);
    EXPECT_EQ(errorNumber([&] { database.execute("UPDATE Amounts SET d = 'x'"); }), Err::ConversionError);
    EXPECT_EQ(column("SELECT Count(*) FROM Amounts"), QStringList({"1"}));
    // Inside an expression the same kind of mix is a type mismatch, not a conversion error.
    EXPECT_EQ(errorNumber([&] { rows("SELECT 'a' + 1 FROM Amounts"); }), Err::TypeMismatch);
}

// Every text the simple query window can assemble: each name, address and phone form, with and without
// the county column, under each WHERE its pickers build.
TEST_F(Dialect, SimpleQueryFragmentCombinationsAllRun)
{
    // The name forms differ in how the spouse is joined in, or whether it is a separate column.
    // With + a Null spouse makes the whole name Null, but the row count stays the same.
    const QStringList names = {
        "SELECT phonebook.ln AS [Last Name], [fn]+'  '+[mi]+'  '+[gs]+'  '+[sn] AS [First Name]",
        "SELECT phonebook.ln AS [Last Name], [fn]+'  '+[mi]+'  '+[gs]+' '+[sn] AS [First Name]",
        "SELECT phonebook.ln AS [Last Name], [fn]+'  '+[mi]+'  '+[gs] AS [First Name]",
        "SELECT phonebook.ln AS [Last Name], [fn]+'  '+[mi]+'  '+[gs] AS [First Name],[sn] AS [Spouse]",
        "SELECT phonebook.ln+' '+[fn]+'  '+[mi]+'  '+[gs]+'  '+[sn] AS [Name]",
        "SELECT phonebook.ln+' '+[fn]+'  '+[mi]+'  '+[gs] AS [Name]",
        "SELECT phonebook.ln+' '+[fn]+'  '+[mi]+'  '+[gs] AS [Name], [sn] AS [Spouse]",
    };
    const QStringList addresses = {", phonebook.[stnum]+' '+[stdir]+' '+[stnam]+' '+[ud]+' '+[un] AS Address",
                                   ", phonebook.[stnum], [stdir], [stnam], [ud], [un]"};
    const QString cityState = ", phonebook.c AS City, phonebook.s AS State";
    const QString zip = ", [zip]+'-'+[phonebook].[z4] AS [Zip Code]";
    const QStringList phones = {", '('+[ac]+') '+Left$([p],3)+'-'+Right$([p],4) AS Phone", ", [ac]+[p] AS Phone"};
    const QStringList froms = {", USA.county FROM phonebook INNER JOIN USA ON phonebook.z = USA.zip",
                               " FROM phonebook INNER JOIN USA ON phonebook.z = USA.zip"};
    const struct {
        const char *where;
        int rows;
    } wheres[] = {{"", 5},
                  {" WHERE USA.county='Sangamon'", 3},
                  {" WHERE USA.zip='62701'", 2},
                  {" WHERE phonebook.c='springfield'", 3},
                  {" WHERE phonebook.s='IL'", 5},
                  {" WHERE USA.county='Cook' AND phonebook.s='IL'", 1}};
    int run = 0;
    for (const QString &name : names)
        for (const QString &address : addresses)
            for (const QString &phone : phones)
                for (const QString &from : froms)
                    for (const auto &w : wheres) {
                        const QString sql = name + address + cityState + zip + phone + from + QLatin1String(w.where) + ';';
                        SCOPED_TRACE(sql.toStdString());
                        EXPECT_EQ(rows(sql).size(), w.rows);
                        ++run;
                    }
    // 7 names × 2 addresses × 2 phones × 2 FROM forms × 6 filters make 336 texts.
    EXPECT_EQ(run, 7 * 2 * 2 * 2 * 6);
    // Export all fields, and building a table from the default text.
    EXPECT_EQ(rows("SELECT phonebook.* FROM phonebook INNER JOIN USA ON phonebook.z = USA.zip;").first().size(), 32);
    EXPECT_EQ(database.execute("SELECT phonebook.ln+' '+[fn]+'  '+[mi]+'  '+[gs] AS [Name], [ac]+[p] AS Phone, USA.county "
                               "INTO [Mailing] FROM phonebook INNER JOIN USA ON phonebook.z = USA.zip WHERE USA.county='Cook';"),
              1);
    // For Small, ln + ' ' + fn gives 'Small Ann'. Then '  ' + '' + '  ' + '' adds four trailing
    // blanks. The phone is ac + p = 3125550001.
    EXPECT_EQ(rows("SELECT Name, Phone, county FROM Mailing"), QList<QStringList>({{"Small Ann    ", "3125550001", "Cook"}}));
}

TEST_F(Dialect, PrefixEditorPickerAndBuildTexts)
{
    database.execute("CREATE TABLE Codes (NPA TEXT(3), NXX TEXT(3), State TEXT(2), RC TEXT(50), Company TEXT(50))");
    // Two area codes carry two companies each and 312 one. The picker cases below group and filter
    // these five rows.
    for (const char *row : {"'201','555','NJ','Newark','Bell'", "'201','556','NJ','Jersey City','Verizon'",
                            "'217','555','IL','Springfield','Bell'", "'217','556','IL','Springfield','AT&T'",
                            "'312','555','IL','Chicago','Bell'"})
        database.execute(QStringLiteral("INSERT INTO Codes VALUES (%1)").arg(QLatin1String(row)));
    const struct {
        const char *sql;
        int column;
        QStringList values;
    } cases[] = {
        {"SELECT [State] FROM [Codes] GROUP BY [State]", 0, {"IL", "NJ"}},
        {"SELECT [RC] FROM [Codes] GROUP BY [RC]", 0, {"Chicago", "Jersey City", "Newark", "Springfield"}},
        {"SELECT [Company] FROM [Codes] GROUP BY [Company]", 0, {"AT&T", "Bell", "Verizon"}},
        {"SELECT [NPA] FROM [Codes] GROUP BY [NPA]", 0, {"201", "217", "312"}},
        {"SELECT [RC],[State] FROM [Codes] WHERE [State] = 'IL' GROUP BY [RC], [State];", 0, {"Chicago", "Springfield"}},
        {"SELECT [NPA], [State] FROM [Codes] WHERE [State] = 'il' GROUP BY [NPA], [State];", 0, {"217", "312"}},
        {"SELECT [State], [Company] FROM [Codes] WHERE [State] = 'IL' GROUP BY [Company], [State];", 1, {"AT&T", "Bell"}},
        {"SELECT [RC], [Company], [State] FROM [Codes] WHERE [RC] = 'springfield' AND [State]='IL' GROUP BY [Company], [RC], "
         "[State];",
         1,
         {"AT&T", "Bell"}},
        {"SELECT [RC], [Company] FROM [Codes] WHERE [RC] = 'Springfield' GROUP BY [Company], [RC];", 1, {"AT&T", "Bell"}},
        {"SELECT * From Codes Where [State]='NJ' AND NPA='201';", 1, {"555", "556"}},
        {"SELECT * From Codes Where [NPA]='312';", 3, {"Chicago"}},
        {"SELECT * From Codes Where RC='Newark' AND Company='Bell';", 0, {"201"}},
        {"SELECT * From Codes ;", 0, {"201", "201", "217", "217", "312"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.sql);
        // Each case compares the chosen column of every row, in the tests' expected order.
        EXPECT_EQ(column(QString::fromUtf8(c.sql), c.column), c.values);
    }
}

TEST_F(Dialect, RunAndCensusTexts)
{
    // The census tables have three text columns, named 1, 2 and Tract / BNA Code.
    for (const char *table : {"Summary Data", "Income Data", "Housing Data", "Population Data"})
        database.execute(QStringLiteral("CREATE TABLE [%1] ([1] TEXT(50), [2] TEXT(50), [Tract / BNA Code] TEXT(50))")
                             .arg(QLatin1String(table)));
    database.execute("INSERT INTO [Income Data] ([1], [Tract / BNA Code]) VALUES ('52000', '0012.00')");
    // Column 2 is Tract / BNA Code. The other column left out of the INSERT stays Null.
    EXPECT_EQ(column("SELECT * FROM [Income Data];", 2), QStringList({"0012.00"}));
    EXPECT_TRUE(rows("SELECT * FROM [Summary Data];").isEmpty());
    // Only Jones gets an address. The other rows keep a Null address, which does not pass <> '',
    // so the SELECT * below returns Jones in its first column.
    database.execute("UPDATE phonebook SET address = stnum + ' ' + stnam WHERE ln = 'Jones'");
    EXPECT_EQ(column("SELECT * FROM [phonebook] WHERE address <> '';"), QStringList({"Jones"}));
    // The four census columns are Null in every listing, so grouping them yields one all-Null
    // group.
    EXPECT_EQ(rows("SELECT [Tract / BNA Code], [MSA Code], [State Code], [County Code] FROM phonebook GROUP BY "
                   "[Tract / BNA Code], [MSA Code], [State Code], [County Code];"),
              QList<QStringList>({{"NULL", "NULL", "NULL", "NULL"}}));
    // The import wizard's rebuilt table and the utility's copy between files.
    EXPECT_EQ(errorNumber([&] { database.execute("DROP TABLE [Imported];"); }), Err::TableDoesNotExist);
    // Type words such as DATETIME, YESNO and COUNTER are accepted, and each of the five columns is
    // created.
    database.execute("CREATE TABLE [Imported]([ln] TEXT(50), [n] LONG, [when] DATETIME, [ok] YESNO, [id] COUNTER);");
    EXPECT_EQ(database.tableDefs()["Imported"].fields().count(), 5);
    database.execute("DROP TABLE [Imported];");
    EXPECT_FALSE(database.tableDefs().contains("Imported"));
    const QString other = tmp.path("copy.mdb");
    Database target = Engine::instance().defaultWorkspace().createDatabase(other);
    // The copy reads USA from the fixture's own file while that file is open. Five rows reach the
    // new file, because this test appends nothing to USA.
    EXPECT_EQ(target.execute(QStringLiteral("select * into USA from [;database=%1].USA").arg(tmp.path("master.mdb"))), 5);
    EXPECT_EQ(target.tableDefs()["USA"].fields().count(), 4);
}

TEST_F(Dialect, AJoinOpensAsAKeySetThatReadsRowsWhenTheyBecomeCurrent)
{
    // USA first, so that two listings of one ZIP share the first key of their rows.
    Recordset rs = database.openRecordset("SELECT USA.zip, phonebook.ln, [fn]+' '+[ln] AS who FROM USA INNER JOIN phonebook "
                                          "ON USA.zip = phonebook.z WHERE USA.state = 'IL' ORDER BY phonebook.index",
                                          RecordsetType::Dynaset);
    // The count is read only after moving to the last row.
    rs.moveLast();
    ASSERT_EQ(rs.recordCount(), 5);
    QStringList seen;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext())
        seen << rs.value("zip").toString() + ' ' + rs.value("ln").toString();
    EXPECT_EQ(seen, QStringList({"62701 Smith", "62702 SMITH", "60601 Small", "61601 Jones", "62701 smith"}));
    // A dynaset shows later changes to its rows.
    database.execute("UPDATE phonebook SET fn = 'Jack' WHERE ln = 'Jones'");
    // Position 3 counts from zero, so it is the fourth row, Jones. Its who value shows the UPDATE
    // made after the set was opened.
    rs.setAbsolutePosition(3);
    EXPECT_EQ(rs.value("who").toString(), "Jack Jones");
    // The bookmark is taken at Jones, and setting it after moveFirst returns there.
    const qint64 mark = rs.bookmark();
    rs.moveFirst();
    rs.setBookmark(mark);
    EXPECT_EQ(rs.value("ln").toString(), "Jones");
}

TEST_F(Dialect, ColumnCheckAndTextImportTexts)
{
    // The column check opens both tables with every column named; a missing one fails.
    const QString listCheck =
        "SELECT [ln], [fn], [mi], [gs], [sn], [stnum], [stdir], [stnam], [ud], [un], [c], [s], [z], [z4], [p], [ac], [Date], "
        "[Street Address], [City Name], [State Abbreviation], [Zip Code], [MSA Code], [State Code], [County Code], "
        "[Tract / BNA Code], [name], [firstname], [firstname spousename], [formated phone], [address], [zip4], [index] "
        "FROM [%1];";
    // All 32 names exist in phonebook. USA lacks them, so the first one missing is taken as a
    // parameter.
    EXPECT_EQ(rows(listCheck.arg("phonebook")).size(), 6);
    EXPECT_EQ(errorNumber([&] { rows(listCheck.arg("USA")); }), Err::ParametersExpected);
    EXPECT_EQ(errorNumber([&] { rows(listCheck.arg("nosuch")); }), Err::TableNotFound);
    database.execute("CREATE TABLE prefixlist (ac TEXT(3), pre TEXT(3), done YESNO, [Last Update] DATETIME, XX TEXT(2), "
                     "page TEXT(5))");
    // An empty table still passes the check with no rows.
    EXPECT_EQ(rows("SELECT ac, pre, done, [Last Update], XX, page FROM [prefixlist];").size(), 0);
    database.execute("CREATE TABLE NoPage (ac TEXT(3), pre TEXT(3), done YESNO, [Last Update] DATETIME, XX TEXT(2))");
    EXPECT_EQ(errorNumber([&] { rows("SELECT ac, pre, done, [Last Update], XX, page FROM [NoPage];"); }),
              Err::ParametersExpected);
    // The text import wizard's definitions, with the type words it passes as they stand.
    database.execute("CREATE TABLE Table1(Field1 TEXT, Field2 NUMBER);");
    // The import wizard's spelling of types maps as follows: DATE/TIME to Date, YES/NO to Boolean,
    // and COUNTER to an auto-increment Long.
    database.execute("CREATE TABLE Table2(a DOUBLE, b MEMO, c DATE/TIME, d CURRENCY, e YES/NO, f COUNTER);");
    const TableSchema t2 = database.tableDefs()["Table2"].schema();
    QList<FieldType> types;
    for (const FieldSchema &f : t2.fields)
        types << f.type;
    EXPECT_EQ(types, QList<FieldType>({FieldType::Double, FieldType::Memo, FieldType::Date, FieldType::Currency,
                                       FieldType::Boolean, FieldType::Long}));
    EXPECT_TRUE(t2.fields.last().autoIncrement());
    // TEXT without a size gets 255 characters.
    EXPECT_EQ(database.tableDefs()["Table1"].schema().fields.first().size, 255);
    // AUTONUMBER is not a type word this dialect accepts here.
    EXPECT_EQ(errorNumber([&] { database.execute("CREATE TABLE Table3(x AUTONUMBER);"); }), Err::InvalidFieldType);
}

TEST_F(Dialect, FunctionsGiveTheirClassicResults)
{
    // Classic results traced: Str leaves a blank where the sign of a positive number would be. Val
    // skips inner blanks, so ' 12 34' reads as 1234. CInt rounds half to even, so 2.5 gives 2 and
    // 3.5 gives 4. InStr finds 'FIELD' at 7 without regard to case.
    const struct {
        const char *expression;
        const char *result;
    } cases[] = {
        {"Left$('Springfield', 6)", "Spring"},  {"Right$('5551234', 4)", "1234"},   {"Right('abc', 0)", ""},
        {"Mid$('Springfield', 7, 3)", "fie"},   {"Mid('Springfield', 7)", "field"}, {"Len('abc')", "3"},
        {"Trim('  a b  ')", "a b"},             {"LTrim('  a ')", "a "},            {"RTrim(' a  ')", " a"},
        {"UCase('ab')", "AB"},                  {"LCase('AB')", "ab"},              {"InStr('Springfield', 'FIELD')", "7"},
        {"InStr(8, 'abcabcabc', 'c')", "9"},    {"Str(42)", " 42"},                 {"Str(-4)", "-4"},
        {"Val(' 12 34 abc')", "1234"},          {"Val('x')", "0"},                  {"IIf(1 > 2, 'a', 'b')", "b"},
        {"Nz(Null, 'none')", "none"},           {"Nz(Null)", ""},                   {"Format(1234.5, '#,##0.00')", "1,234.50"},
        {"Format(#3/4/2001#, 'yyyy-mm-dd')", "2001-03-04"}, {"Format('x', '>')", "X"}, {"CStr(12)", "12"},
        {"CInt(2.5)", "2"},                     {"CInt(3.5)", "4"},                 {"CLng('70000')", "70000"},
        {"CDbl('1.25')", "1.25"},               {"Year(#3/4/2001#)", "2001"},       {"Month(#3/4/2001#)", "3"},
        {"Day(#3/4/2001#)", "4"},               {"IsNull(Null)", "-1"},             {"IsNull('')", "0"},
        {"'a' & Null & 'b'", "ab"},             {"Null + 'b'", "NULL"},             {"5 Mod 3", "2"},
        {"True", "-1"},                         {"Not (1 = 2)", "-1"},              {"1 = 1", "-1"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.expression);
        // The WHERE leaves the single 10001 row, so each expression yields one value.
        const QList<QStringList> result = rows(QStringLiteral("SELECT %1 FROM USA WHERE zip = '10001'").arg(QLatin1String(c.expression)));
        ASSERT_EQ(result.size(), 1);
        EXPECT_EQ(result.first().first(), QString::fromUtf8(c.result));
    }
    // First and Last follow insertion order: Springfield was added first and New York last. Min
    // and Max on the text zip compare it as text.
    EXPECT_EQ(rows("SELECT First(city), Last(city), Count(city), Min(zip), Max(zip) FROM USA"),
              QList<QStringList>({{"Springfield", "New York", "5", "10001", "62702"}}));
}

TEST_F(Dialect, DefinitionStatementsKeepTheCatalogueExact)
{
    // Each type word is checked below against the field type it maps to. The named PRIMARY KEY
    // constraint becomes the table's only index.
    database.execute("CREATE TABLE Parts (id AUTOINCREMENT CONSTRAINT pk PRIMARY KEY, code CHAR(8) NOT NULL, qty SHORT, "
                     "w SINGLE, price MONEY, added DATE, ok BIT, blob LONGBINARY, tag GUID, note LONGTEXT)");
    TableSchema t = database.tableDefs()["Parts"].schema();
    EXPECT_TRUE(t.field("id")->autoIncrement());
    EXPECT_EQ(t.field("code")->size, 8);
    EXPECT_TRUE(t.field("code")->required);
    EXPECT_EQ(t.field("qty")->type, FieldType::Integer);
    EXPECT_EQ(t.field("w")->type, FieldType::Single);
    EXPECT_EQ(t.field("price")->type, FieldType::Currency);
    EXPECT_EQ(t.field("tag")->type, FieldType::Guid);
    EXPECT_EQ(t.field("note")->type, FieldType::Memo);
    ASSERT_EQ(t.indexes.size(), 1);
    EXPECT_EQ(t.indexes.first().name, "pk");
    EXPECT_TRUE(t.indexes.first().primary);

    database.execute("ALTER TABLE Parts ADD COLUMN maker TEXT(30)");
    // The unique index compares text without case, so 'a1' with 'ACME' duplicates 'A1' with
    // 'Acme'. WITH DISALLOW NULL refuses a row whose maker is left Null.
    database.execute("CREATE UNIQUE INDEX byCode ON Parts (code DESC, maker) WITH DISALLOW NULL");
    database.execute("INSERT INTO Parts (code, maker) VALUES ('A1', 'Acme')");
    EXPECT_EQ(errorNumber([&] { database.execute("INSERT INTO Parts (code, maker) VALUES ('a1', 'ACME')"); }),
              Err::DuplicateKey);
    EXPECT_EQ(errorNumber([&] { database.execute("INSERT INTO Parts (code) VALUES ('B2')"); }), Err::IndexNullValue);
    // A column in an index cannot be dropped until that index is gone.
    EXPECT_EQ(errorNumber([&] { database.execute("ALTER TABLE Parts DROP COLUMN maker"); }), Err::FieldInIndex);
    database.execute("DROP INDEX byCode ON Parts");
    database.execute("ALTER TABLE Parts DROP COLUMN maker");
    t = database.tableDefs()["Parts"].schema();
    EXPECT_EQ(t.fieldIndex("maker"), -1);
    EXPECT_EQ(t.indexIndex("byCode"), -1);
    // The index was already dropped, so naming it again finds nothing.
    EXPECT_EQ(errorNumber([&] { database.execute("DROP INDEX byCode ON Parts"); }), Err::ItemNotFound);
    EXPECT_EQ(errorNumber([&] { database.execute("ALTER TABLE Nowhere ADD COLUMN x LONG"); }), Err::TableNotFound);
    EXPECT_EQ(errorNumber([&] { database.execute("CREATE TABLE Parts (x LONG)"); }), Err::TableExists);
}
