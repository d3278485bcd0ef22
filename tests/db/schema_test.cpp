#include "csvload.h"
#include "testfiles.h"
#include "labelpicture.h"
#include "labelstock.h"
#include "masterlayout.h"
#include "rawsqlite.h"
#include "testutil.h"

#include <QDir>
#include <QFile>
#include <QSet>

using namespace db;

namespace {

Workspace workspace()
{
    return Engine::instance().defaultWorkspace();
}

struct ColumnCase {
    QString name;
    FieldType type;
};

// name:type pairs of a table's fields, in order, as the file's catalogue reports them.
QList<ColumnCase> columnsOf(const TableDef &table)
{
    QList<ColumnCase> columns;
    for (const Field &f : table.fields().items())
        columns.append({f.name(), f.type()});
    return columns;
}

qint64 rowCount(const Database &database, const QString &table)
{
    Recordset rs = database.openRecordset(QStringLiteral("SELECT Count(*) FROM [%1]").arg(table),
                                          RecordsetType::Snapshot);
    return rs.value(0).toLongLong();
}

// Every row of a query as "a|b|c" texts, Null as <null>.
QStringList rowsOf(const Database &database, const QString &sql)
{
    QStringList rows;
    Recordset rs = database.openRecordset(sql, RecordsetType::Snapshot);
    while (!rs.eof()) {
        QStringList cells;
        for (int i = 0; i < rs.fieldCount(); ++i)
            cells << (rs.value(i).isNull() ? QStringLiteral("<null>") : rs.value(i).toString());
        rows << cells.join('|');
        rs.moveNext();
    }
    return rows;
}

class MasterLayout : public ::testing::Test
{
protected:
    void SetUp() override { m_database = schema::createMasterDatabase(m_path); }
    void TearDown() override { m_database.close(); }

    TempFolder m_tmp;
    QString m_path = m_tmp.path("masterlist.mdb");
    Database m_database;
};

} // namespace

TEST_F(MasterLayout, ListTableHasTheThirtyTwoColumnsInOrder)
{
    const QStringList names = {"ln", "fn", "mi", "gs", "sn", "stnum", "stdir", "stnam", "ud", "un", "c", "s",
                               "z", "z4", "p", "ac", "Date", "Street Address", "City Name", "State Abbreviation",
                               "Zip Code", "MSA Code", "State Code", "County Code", "Tract / BNA Code", "name",
                               "firstname", "firstname spousename", "formated phone", "address", "zip4", "index"};
    EXPECT_EQ(schema::listTableColumns(), names);
    QList<ColumnCase> expected;
    for (const QString &name : names) {
        const FieldType type = name == "Date" ? FieldType::Date : name == "index" ? FieldType::Long : FieldType::Text;
        expected.append({name, type});
    }

    const TableDef phonebook = m_database.tableDefs().item("phonebook");
    const QList<ColumnCase> actual = columnsOf(phonebook);
    ASSERT_EQ(actual.size(), expected.size());
    for (qsizetype i = 0; i < actual.size(); ++i) {
        EXPECT_EQ(actual[i].name, expected[i].name) << "column " << i + 1;
        EXPECT_EQ(actual[i].type, expected[i].type) << actual[i].name.toStdString();
    }
    EXPECT_TRUE(phonebook.fields().item("index").attributes() & FieldAttr::AutoIncrement);
}

TEST_F(MasterLayout, OtherTablesHaveTheirColumns)
{
    const auto texts = [](const QStringList &names) {
        QList<ColumnCase> columns;
        for (const QString &n : names)
            columns.append({n, FieldType::Text});
        return columns;
    };
    const struct {
        QString table;
        QList<ColumnCase> columns;
    } cases[] = {
        {"prefixlist",
         {{"ac", FieldType::Text}, {"pre", FieldType::Text}, {"done", FieldType::Boolean},
          {"Last Update", FieldType::Date}, {"XX", FieldType::Text}, {"page", FieldType::Text}}},
        {"Codes", texts({"NPA", "NXX", "State", "RC", "Company"})},
        {"USA", texts({"zip", "city", "state", "county"})},
        {"Summary Data", texts({"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "Tract / BNA Code"})},
        {"Income Data", texts({"1", "2", "3", "4", "Tract / BNA Code"})},
        {"Housing Data", texts({"1", "2", "3", "4", "5", "6", "Tract / BNA Code"})},
        {"Population Data", texts({"1", "2", "3", "4", "5", "6", "7", "8", "9", "Tract / BNA Code"})},
    };
    QStringList userTables;
    for (const TableDef &t : m_database.tableDefs().items()) {
        if (t.attributes() == 0)
            userTables << t.name();
    }
    QStringList expectedTables = {"phonebook"};
    for (const auto &c : cases) {
        expectedTables << c.table;
        const QList<ColumnCase> actual = columnsOf(m_database.tableDefs().item(c.table));
        ASSERT_EQ(actual.size(), c.columns.size()) << c.table.toStdString();
        for (qsizetype i = 0; i < actual.size(); ++i) {
            EXPECT_EQ(actual[i].name, c.columns[i].name) << c.table.toStdString();
            EXPECT_EQ(actual[i].type, c.columns[i].type) << c.table.toStdString() << "." << actual[i].name.toStdString();
        }
    }
    userTables.sort(Qt::CaseInsensitive);
    expectedTables.sort(Qt::CaseInsensitive);
    EXPECT_EQ(userTables, expectedTables);
}

TEST_F(MasterLayout, EveryTextColumnTakesEmptyText)
{
    for (const TableDef &t : m_database.tableDefs().items()) {
        if (t.attributes() != 0)
            continue;
        for (const Field &f : t.fields().items()) {
            if (f.type() == FieldType::Text) {
                EXPECT_TRUE(f.allowZeroLength()) << t.name().toStdString() << "." << f.name().toStdString();
            }
        }
    }
    // The file itself takes them, not just the catalogue.
    Recordset rs = m_database.openRecordset("prefixlist");
    rs.addNew();
    rs.setValue("ac", "201");
    rs.setValue("pre", "200");
    rs.setValue("done", false);
    rs.setValue("XX", "");
    rs.setValue("page", "");
    rs.update();
    EXPECT_EQ(rowsOf(m_database, "SELECT ac, pre, done, XX, page FROM prefixlist"),
              QStringList{"201|200|false||"});
}

TEST_F(MasterLayout, ListIndexCountsFromOne)
{
    Recordset rs = m_database.openRecordset("phonebook");
    for (const char *ln : {"Smith", ""}) {
        rs.addNew();
        rs.setValue("ln", ln);
        rs.setValue("Tract / BNA Code", "");
        rs.update();
    }
    EXPECT_EQ(rowsOf(m_database, "SELECT [index], ln FROM phonebook ORDER BY [index]"),
              (QStringList{"1|Smith", "2|"}));
}

TEST_F(MasterLayout, OnlyTheLookupColumnsAreIndexed)
{
    QStringList indexes;
    for (const TableDef &t : m_database.tableDefs().items()) {
        if (t.attributes() != 0)
            continue;
        for (const Index &i : t.indexes().items())
            indexes << t.name() + "." + i.name() + "=" + i.fields() + (i.unique() || i.primary() ? " unique" : "");
    }
    indexes.sort();
    EXPECT_EQ(indexes, (QStringList{"Codes.NPA=+NPA", "Codes.NXX=+NXX", "Codes.State=+State", "USA.zip=+zip"}));

    // Nothing hidden in the file either: a list table takes the same listing twice.
    m_database.close();
    RawSqlite raw(m_path);
    EXPECT_EQ(raw.scalar("SELECT count(*) FROM sqlite_master WHERE type = 'index' AND tbl_name IN "
                         "('phonebook', 'prefixlist', 'Summary Data', 'Income Data', 'Housing Data', "
                         "'Population Data')")
                  .toInt(),
              0);
}

TEST_F(MasterLayout, AnExistingFileIsNotReplaced)
{
    m_database.close();
    const qint64 size = QFileInfo(m_path).size();
    EXPECT_EQ(errorNumber([&] { schema::createMasterDatabase(m_path); }), Err::DatabaseExists);
    EXPECT_EQ(QFileInfo(m_path).size(), size);
    m_database = workspace().openDatabase(m_path);
    EXPECT_TRUE(m_database.tableDefs().contains("phonebook"));
}

// ---- CSV loading -------------------------------------------------------------------------------

TEST_F(MasterLayout, CsvRowsLoadByHeaderName)
{
    m_database.close();
    const QString csv = m_tmp.path("codes.csv");
    // Header in another order and case, a quoted comma and quote, an empty field, CRLF and a blank line.
    writeTestFile(csv, "nxx,NPA,State,Company,RC\r\n"
                   "200,201,NJ,,Jersey City\r\n"
                   "\r\n"
                   "012,907,AK,\"Bell, \"\"North\"\"\",Anchorage\r\n"
                   "555,212,NY,Verizon,New York");
    EXPECT_EQ(schema::loadCsv(m_path, "Codes", csv), 3);
    m_database = workspace().openDatabase(m_path);
    EXPECT_EQ(rowsOf(m_database, "SELECT NPA, NXX, State, RC, Company FROM Codes ORDER BY NPA"),
              (QStringList{"201|200|NJ|Jersey City|<null>", "212|555|NY|New York|Verizon",
                           "907|012|AK|Anchorage|Bell, \"North\""}));
}

TEST_F(MasterLayout, AFaultyCsvAddsNothingAndSaysWhere)
{
    m_database.close();
    const struct {
        const char *name;
        QByteArray text;
        int number;
        const char *where; // part of the description
    } cases[] = {
        {"missing field", "zip,city,state,county\n00501,Holtsville,NY,Suffolk\n00544,Holtsville,NY\n", Err::ExternalFormat,
         "usa.csv line 3: 3 fields"},
        {"extra field", "zip,city,state,county\n00501,Holtsville,NY,Suffolk,x\n", Err::ExternalFormat,
         "usa.csv line 2: 5 fields"},
        {"unknown column", "zip,town,state,county\n00501,Holtsville,NY,Suffolk\n", Err::ExternalFormat,
         "usa.csv line 1: no column 'town'"},
        {"column twice", "zip,city,ZIP\n00501,Holtsville,00501\n", Err::ExternalFormat, "usa.csv line 1"},
        {"empty file", "", Err::ExternalFormat, "usa.csv line 1: no header row"},
        {"too long for the column", "zip,city,state,county\n00501,Holtsville,NY,Suffolk\n005010,Holtsville,NY,Suffolk\n",
         Err::FieldTooSmall, "usa.csv line 3"},
        {"quote never closes", "zip,city,state,county\n00501,Holtsville,NY,Suffolk\n00544,\"Holtsville,NY,Suffolk\n",
         Err::ExternalFormat, "usa.csv line 3"},
        {"no UTF-8", "zip,city,state,county\n00501,Holtsville,NY,Suff\xff\xfe" "olk\n", Err::ExternalFormat, "usa.csv line"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString csv = m_tmp.path("usa.csv");
        writeTestFile(csv, c.text);
        try {
            schema::loadCsv(m_path, "USA", csv);
            ADD_FAILURE() << "loaded";
        } catch (const EngineError &e) {
            EXPECT_EQ(e.number(), c.number);
            EXPECT_TRUE(e.description().contains(QLatin1String(c.where))) << e.description().toStdString();
        }
        Database database = workspace().openDatabase(m_path);
        EXPECT_EQ(rowCount(database, "USA"), 0);
        EXPECT_EQ(workspace().transactionDepth(), 0);
        database.close();
    }
    // The file still loads once the fault is gone.
    const QString csv = m_tmp.path("usa.csv");
    writeTestFile(csv, "zip,city,state,county\n00501,Holtsville,NY,Suffolk\n");
    EXPECT_EQ(schema::loadCsv(m_path, "USA", csv), 1);
}

TEST_F(MasterLayout, CsvOfAMissingFileOrTable)
{
    m_database.close();
    const QString csv = m_tmp.path("usa.csv");
    writeTestFile(csv, "zip\n00501\n");
    EXPECT_EQ(errorNumber([&] { schema::loadCsv(m_path, "USA", m_tmp.path("none.csv")); }), Err::FileNotFound);
    EXPECT_EQ(errorNumber([&] { schema::loadCsv(m_path, "Nowhere", csv); }), Err::TableNotFound);
    EXPECT_EQ(workspace().transactionDepth(), 0);
}

// ---- Label stock -------------------------------------------------------------------------------

TEST(LabelStock, SheetsInTheFileFitTheirPages)
{
    TempFolder tmp;
    const QString path = tmp.path("labels.mdb");
    schema::createLabelDatabase(path);
    Database database = workspace().openDatabase(path);
    const TableDef table = database.tableDefs().item("labels detailed desc");
    for (const char *name : {"PageWidth", "PageHeight", "PageTopMargin", "PageSideMargin", "Width", "Height",
                             "VerticalPitch", "HorizontalPitch"})
        EXPECT_EQ(table.fields().item(name).type(), FieldType::Double) << name;
    for (const char *name : {"NumberAcross", "NumberDown"})
        EXPECT_EQ(table.fields().item(name).type(), FieldType::Integer) << name;

    const double eps = 1e-9;
    QSet<QString> pages;
    QSet<QString> kinds;
    QSet<QString> pictures;
    int rows = 0;
    Recordset rs = database.openRecordset("labels detailed desc");
    for (; !rs.eof(); rs.moveNext(), ++rows) {
        const QString desc = rs.value("desc").toString();
        SCOPED_TRACE(desc.toStdString());
        const double pageWidth = rs.value("PageWidth").toDouble();
        const double pageHeight = rs.value("PageHeight").toDouble();
        const double top = rs.value("PageTopMargin").toDouble();
        const double side = rs.value("PageSideMargin").toDouble();
        const double width = rs.value("Width").toDouble();
        const double height = rs.value("Height").toDouble();
        const double vpitch = rs.value("VerticalPitch").toDouble();
        const double hpitch = rs.value("HorizontalPitch").toDouble();
        const int across = rs.value("NumberAcross").toInt();
        const int down = rs.value("NumberDown").toInt();
        EXPECT_GT(width, 0);
        EXPECT_GT(height, 0);
        EXPECT_GE(top, 0);
        EXPECT_GE(side, 0);
        EXPECT_GE(across, 1);
        EXPECT_GE(down, 1);
        // Labels do not overlap, and the last column and row end on the sheet.
        EXPECT_LE(width, hpitch + eps);
        EXPECT_LE(height, vpitch + eps);
        EXPECT_LE(side + (across - 1) * hpitch + width, pageWidth + eps);
        EXPECT_LE(top + (down - 1) * vpitch + height, pageHeight + eps);
        EXPECT_FALSE(rs.value("ProductNumber").toString().isEmpty());
        EXPECT_FALSE(rs.value("PageDescription").toString().isEmpty());
        const QString picture = rs.value("picture id").toString();
        EXPECT_GE(picture.size(), 4);
        pictures << picture.left(4);
        pages << QStringLiteral("%1x%2").arg(pageWidth, 0, 'f', 2).arg(pageHeight, 0, 'f', 2);
        for (const char *kind : {"Address", "Shipping", "File Folder", "Name Badge"}) {
            if (desc.contains(QLatin1String(kind)))
                kinds << kind;
        }
    }
    EXPECT_GE(rows, 20);
    EXPECT_EQ(rows, schema::labelStocks().size());
    EXPECT_EQ(pages, (QSet<QString>{"8.50x11.00", "8.27x11.69"})); // US Letter and A4
    EXPECT_EQ(kinds.size(), 4);
    EXPECT_EQ(pictures.size(), rows); // each sheet has its own picture
}

TEST(LabelStock, PicturesShowEveryLabelToScale)
{
    using namespace schema::LabelPicture;
    for (const schema::LabelStock &stock : schema::labelStocks()) {
        SCOPED_TRACE(stock.desc.toStdString());
        const QImage image = schema::labelSheetPicture(stock);
        const auto px = [](double inches) { return int(inches * PixelsPerInch); };
        EXPECT_NEAR(image.width(), stock.pageWidth * PixelsPerInch, 1);
        EXPECT_NEAR(image.height(), stock.pageHeight * PixelsPerInch, 1);
        for (int row = 0; row < stock.numberDown; ++row) {
            for (int column = 0; column < stock.numberAcross; ++column) {
                const double x = stock.sideMargin + column * stock.horizontalPitch + stock.width / 2;
                const double y = stock.topMargin + row * stock.verticalPitch + stock.height / 2;
                ASSERT_EQ(image.pixelColor(px(x), px(y)), Label) << row << "," << column;
            }
        }
        // The sheet shows between the side margin's edge and the first column.
        if (stock.sideMargin * PixelsPerInch >= 3) {
            EXPECT_EQ(image.pixelColor(px(stock.sideMargin / 2), image.height() / 2), Sheet);
        }
        // Past the last column the sheet shows again.
        const double right = stock.sideMargin + (stock.numberAcross - 1) * stock.horizontalPitch + stock.width;
        if ((stock.pageWidth - right) * PixelsPerInch >= 3) {
            EXPECT_EQ(image.pixelColor(px((right + stock.pageWidth) / 2), image.height() / 2), Sheet);
        }
        // The sheet's edge stays visible, also where a label reaches it.
        EXPECT_EQ(image.pixelColor(0, 0), SheetEdge);
        EXPECT_EQ(image.pixelColor(image.width() - 1, image.height() / 2), SheetEdge);
    }
}

TEST(LabelStock, OnePictureFilePerPictureName)
{
    TempFolder tmp;
    QList<schema::LabelStock> stocks = schema::labelStocks().mid(0, 2);
    stocks.append(stocks[0]);
    stocks.last().pictureId = stocks[0].pictureId.left(4) + "-copy"; // only the first four characters count
    const QString folder = tmp.path("pictures");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QStringList written = schema::writeLabelPictures(stocks, folder);
    EXPECT_EQ(written, (QStringList{stocks[0].pictureId.left(4) + ".bmp", stocks[1].pictureId.left(4) + ".bmp"}));
    QStringList sorted = written;
    sorted.sort();
    EXPECT_EQ(QDir(folder).entryList(QDir::Files, QDir::Name), sorted);
    for (int i = 0; i < 2; ++i) {
        QImage picture(QDir(folder).filePath(written[i]), "BMP");
        EXPECT_EQ(picture.size(), schema::labelSheetPicture(stocks[i]).size());
    }
    EXPECT_EQ(errorNumber([&] { schema::writeLabelPictures(stocks, tmp.path("no/such/folder")); }), Err::DiskIO);
}

// ---- The templates the build writes ------------------------------------------------------------

TEST(ShippedMaster, ReferenceTablesHoldUsData)
{
    const QString path = QStringLiteral(PROSPECTRA_TEMPLATES_DIR "/masterlist.mdb");
    ASSERT_TRUE(QFileInfo::exists(path)) << "build the templates target first";
    Database database = workspace().openDatabase(path, false, true);

    EXPECT_GT(rowCount(database, "Codes"), 40000);
    EXPECT_GT(rowCount(database, "USA"), 40000);
    // The states, the district and the territories; ZIP codes also reach the freely associated states.
    const QSet<QString> us = {"AL", "AK", "AZ", "AR", "CA", "CO", "CT", "DE", "FL", "GA", "HI", "ID", "IL", "IN",
                              "IA", "KS", "KY", "LA", "ME", "MD", "MA", "MI", "MN", "MS", "MO", "MT", "NE", "NV",
                              "NH", "NJ", "NM", "NY", "NC", "ND", "OH", "OK", "OR", "PA", "RI", "SC", "SD", "TN",
                              "TX", "UT", "VT", "VA", "WA", "WV", "WI", "WY", "DC", "PR", "VI", "GU", "AS", "MP"};
    const QSet<QString> associated = {"MH", "FM", "PW"};
    const struct {
        const char *sql;
        QSet<QString> allowed;
    } stateSets[] = {
        {"SELECT [State] FROM [Codes] GROUP BY [State]", us},
        {"SELECT [state] FROM [USA] GROUP BY [state]", us + associated},
    };
    for (const auto &c : stateSets) {
        const QStringList states = rowsOf(database, c.sql);
        EXPECT_GE(states.size(), 50) << c.sql;
        for (const QString &s : states)
            EXPECT_TRUE(c.allowed.contains(s)) << c.sql << ": " << s.toStdString();
    }
    // Every row is usable by the pickers and the ZIP join: digits where digits belong, a place, one row a ZIP.
    const struct {
        const char *sql;
        QStringList rows;
    } checks[] = {
        {"SELECT Count(*) FROM Codes WHERE NPA Not Like '[2-9]##' OR NXX Not Like '[2-9]##' OR RC Is Null", {"0"}},
        {"SELECT Count(*) FROM USA WHERE zip Not Like '#####' OR city Is Null", {"0"}},
        {"SELECT zip FROM USA GROUP BY zip HAVING Count(*) > 1", {}},
        {"SELECT NPA, NXX FROM Codes GROUP BY NPA, NXX HAVING Count(*) > 1", {}},
        {"SELECT NPA, NXX, State, RC FROM Codes WHERE NPA = '201' AND NXX = '200'", {"201|200|NJ|Jersey City"}},
        {"SELECT zip, city, state, county FROM USA WHERE zip = '00501'", {"00501|Holtsville|NY|Suffolk"}},
        {"SELECT Count(*) FROM Codes WHERE NPA In ('416', '514', '604')", {"0"}}, // Canadian area codes
    };
    for (const auto &c : checks)
        EXPECT_EQ(rowsOf(database, c.sql), c.rows) << c.sql;
}

TEST(ShippedMaster, LabelStockAndPicturesAreThere)
{
    const QDir folder(QStringLiteral(PROSPECTRA_TEMPLATES_DIR));
    Database database = workspace().openDatabase(folder.filePath("labels.mdb"), false, true);
    EXPECT_EQ(rowCount(database, "labels detailed desc"), schema::labelStocks().size());
    for (const QString &picture : rowsOf(database, "SELECT [picture id] FROM [labels detailed desc]"))
        EXPECT_TRUE(QImage(folder.filePath(picture.left(4) + ".bmp")).width() > 0) << picture.toStdString();
}
