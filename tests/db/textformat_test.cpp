// Delimited text as an installable format: SELECT ... INTO writes a file, FROM reads one.
#include "exportvalues.h"
#include "testutil.h"

#include "formats/format.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace db;

namespace {

// Each test gets a database whose People table has two rows, the second leaving note and born
// Null. It also gets an existing folder for text files. text is the connect prefix naming that
// folder, used as text.[file].
class TextFormatTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The folder must exist before any SELECT INTO writes into it; the failing cases use
        // nofolder to get a missing one.
        QDir().mkpath(folder);
        database = Engine::instance().defaultWorkspace().createDatabase(tmp.path("t.mdb"));
        database.execute("CREATE TABLE People (id LONG, name TEXT(40), note MEMO, born DATETIME, paid DOUBLE, member YESNO)");
        database.execute("INSERT INTO People VALUES (1, 'Smith, John', 'said \"hi\"', #3/4/1990#, 12.5, True)");
        database.execute("INSERT INTO People (id, name, paid, member) VALUES (2, 'Ann', 0.1, False)");
    }

    // An unreadable or missing file yields an empty array, which differs from any expected content
    // rather than stopping the test.
    QByteArray file(const QString &name) const
    {
        QFile f(QDir(folder).filePath(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    void writeFile(const QString &name, const QByteArray &bytes) const
    {
        QFile f(QDir(folder).filePath(name));
        // ASSERT_TRUE in a void helper ends only this helper on failure; the calling test goes on.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    // Unlike textRows, dates are formatted as yyyy-MM-dd HH:mm:ss, so dates read from a file and
    // from a table compare as the same fixed text.
    QList<QStringList> rows(const QString &sql)
    {
        QList<QStringList> out;
        Recordset rs = database.openRecordset(sql, RecordsetType::Snapshot);
        for (; !rs.eof(); rs.moveNext()) {
            QStringList row;
            for (int i = 0; i < rs.fieldCount(); ++i) {
                const QVariant value = rs.value(i);
                if (value.isNull())
                    row << QStringLiteral("NULL");
                else if (value.typeId() == QMetaType::QDateTime)
                    row << value.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
                else
                    row << value.toString();
            }
            out << row;
        }
        return out;
    }

    TempFolder tmp;
    QString folder = tmp.path("text");
    QString text = QStringLiteral("[Text;DATABASE=%1]").arg(folder);
    Database database;
};

} // namespace

TEST_F(TextFormatTest, SelectIntoWritesCsvWithAHeaderQuotesWhereNeededAndCrlf)
{
    // Two rows are written. Row 2's Null note and born become empty fields. The comma in Smith,
    // John and the embedded quotes force quoting, with inner quotes doubled. The date is written
    // as 1990-03-04 with no time.
    EXPECT_EQ(database.execute(QStringLiteral("SELECT * INTO %1.[people.csv] FROM People ORDER BY id").arg(text)), 2);
    EXPECT_EQ(file("people.csv"), QByteArray("id,name,note,born,paid,member\r\n"
                                             "1,\"Smith, John\",\"said \"\"hi\"\"\",1990-03-04,12.5,True\r\n"
                                             "2,Ann,,,0.1,False\r\n"));
    // The classic engine's "#" for the dot names the same file; an existing file is refused.
    EXPECT_EQ(errorNumber([&] { database.execute(QStringLiteral("SELECT id INTO %1.[people#csv] FROM People").arg(text)); }),
              Err::TableExists);
    // Still three line breaks, the header and two rows, so the refused statement left the file as
    // it was.
    EXPECT_EQ(file("people.csv").count("\r\n"), 3);
}

TEST_F(TextFormatTest, ReadingGuessesTypesAndKeepsQuotedCommasAndLineBreaks)
{
    // The input starts with a UTF-8 byte order mark and mixes CRLF with bare LF endings. It holds
    // a blank line, a quoted field with a line break and doubled quotes, and a last row with two
    // fields missing.
    writeFile("in.csv", "\xEF\xBB\xBF" "zip,name,amount,when\r\n"
                        "62701,\"Smith, John\",3,1/2/2020\r\n"
                        "\r\n"
                        "60601,\"two\nlines \"\"quoted\"\"\",4.5,2021-05-06\n"
                        "61601,short\n");
    // Three rows come back. The blank line is no row, the mark does not spoil the zip header, and
    // the short row's missing fields read as NULL. Both 1/2/2020 and 2021-05-06 read as dates, the
    // first as January 2.
    EXPECT_EQ(rows(QStringLiteral("SELECT zip, name, amount, when FROM %1.[in.csv] ORDER BY zip").arg(text)),
              QList<QStringList>({{"60601", "two\nlines \"quoted\"", "4.5", "2021-05-06 00:00:00"},
                                  {"61601", "short", "NULL", "NULL"},
                                  {"62701", "Smith, John", "3", "2020-01-02 00:00:00"}}));
    // Imported into a table: numbers, dates and text get their types.
    EXPECT_EQ(database.execute(QStringLiteral("SELECT * INTO Imported FROM %1.[in#csv]").arg(text)), 3);
    const TableSchema imported = database.tableDefs()["Imported"].schema();
    ASSERT_EQ(imported.fields.size(), 4);
    EXPECT_EQ(imported.fields[0].type, FieldType::Long);
    EXPECT_EQ(imported.fields[1].type, FieldType::Text);
    EXPECT_EQ(imported.fields[2].type, FieldType::Double);
    EXPECT_EQ(imported.fields[3].type, FieldType::Date);
    // The sum 3 + 4.5 = 7.5 shows amount was stored as a number, with the short row's Null left
    // out of the sum.
    EXPECT_EQ(rows("SELECT Sum(amount) FROM Imported"), QList<QStringList>({{"7.5"}}));
}

TEST_F(TextFormatTest, RoundTripKeepsEveryValue)
{
    database.execute(QStringLiteral("SELECT id, name, note, paid INTO %1.[trip.csv] FROM People").arg(text));
    // Reading the written file back gives the same text rows as the table, including row 2's Null
    // note and the quoted name.
    EXPECT_EQ(rows(QStringLiteral("SELECT id, name, note, paid FROM %1.[trip.csv] ORDER BY id").arg(text)),
              rows("SELECT id, name, note, paid FROM People ORDER BY id"));
}

TEST_F(TextFormatTest, FaultsGiveTheClassicErrorsAndWriteNothing)
{
    // The second row opens a quote that never closes, which makes the file unreadable as text.
    writeFile("broken.csv", "a,b\r\n1,\"never closed\r\n");
    QDir(folder).mkdir(QStringLiteral("sub.csv")); // a folder named like the target
    const struct {
        QString sql;
        int number;
    } cases[] = {
        {QStringLiteral("SELECT * FROM %1.[absent.csv]").arg(text), Err::ObjectNotFound},
        {QStringLiteral("SELECT * FROM %1.[broken.csv]").arg(text), Err::ExternalFormat},
        {QStringLiteral("SELECT * FROM [Text;DATABASE=%1/nofolder].[x.csv]").arg(folder), Err::InvalidPath},
        {QStringLiteral("SELECT id INTO [Text;DATABASE=%1/nofolder].[x.csv] FROM People").arg(folder), Err::InvalidPath},
        {QStringLiteral("SELECT id INTO [Text;DATABASE=].[x.csv] FROM People"), Err::InvalidPath},
        {QStringLiteral("SELECT id INTO [Text;DATABASE=relative].[x.csv] FROM People"), Err::InvalidPath},
        {QStringLiteral("SELECT id INTO %1.[broken.csv] FROM People").arg(text), Err::TableExists},
        {QStringLiteral("SELECT id INTO %1.[sub.csv] FROM People").arg(text), Err::TableExists},
        {QStringLiteral("SELECT id INTO %1.[../escape.csv] FROM People").arg(text), Err::InvalidName},
        {QStringLiteral("SELECT id INTO %1.[sub.csv/x.csv] FROM People").arg(text), Err::InvalidName},
        {QStringLiteral("SELECT id INTO [Lotus 9;DATABASE=%1].[x] FROM People").arg(folder), Err::NoInstallableIsam},
        {QStringLiteral("INSERT INTO %1.[broken.csv] (a) VALUES (1)").arg(text), Err::NotSupported},
        {QStringLiteral("SELECT nosuch INTO %1.[never.csv] FROM People").arg(text), Err::ParametersExpected},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.sql.toStdString());
        EXPECT_EQ(errorNumber([&] {
                      // Only the cases reading a file start with SELECT * and go through a record
                      // set. Every INTO case selects id or nosuch, and the INSERT runs through
                      // execute too.
                      if (c.sql.startsWith(QLatin1String("SELECT *")))
                          rows(c.sql);
                      else
                          database.execute(c.sql);
                  }),
                  c.number);
    }
    // Only broken.csv is left among the files, so no failed statement left a partial file. sub.csv
    // is a folder, which entryList with Files skips.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList({"broken.csv"}));
    EXPECT_FALSE(QFileInfo::exists(QStringLiteral("x.csv"))); // nothing in the working folder
}

TEST_F(TextFormatTest, AFolderOpenedWithTheConnectTextShowsItsFilesAsTables)
{
    writeFile("b.csv", "zip,city\r\n62701,Springfield\r\n60601,Chicago\r\n");
    writeFile("a.txt", "n\r\n1\r\n2\r\n3\r\n");
    writeFile("ignored.dat", "x\r\n");
    // The folder itself is opened as a database, with the connect string Text; choosing the
    // format.
    Database folderDb = Engine::instance().defaultWorkspace().openDatabase(folder, false, true, "Text;");
    QStringList tables;
    for (const TableDef &t : folderDb.tableDefs().items()) {
        // System objects are skipped so only the files remain. The dots show as #, and ignored.dat
        // is not taken as a table.
        if (!(t.attributes() & TableAttr::SystemObject))
            tables << t.name();
    }
    EXPECT_EQ(tables, QStringList({"a#txt", "b#csv"}));
    // Two records: the header line names the columns and is not counted as a row.
    EXPECT_EQ(folderDb.tableDefs()["b#csv"].recordCount(), 2);
    // Column n holds only 1, 2 and 3, so it is guessed as Long.
    EXPECT_EQ(folderDb.tableDefs()["a#txt"].schema().fields.first().type, FieldType::Long);
    Recordset rs = folderDb.openRecordset("SELECT city FROM [b#csv] WHERE zip = '60601'", RecordsetType::Snapshot);
    EXPECT_EQ(rs.value(0).toString(), "Chicago");
    // The files are read, never written through this handle.
    EXPECT_EQ(errorNumber([&] { folderDb.execute("DELETE FROM [a#txt]"); }), Err::ReadOnly);
    // The refused DELETE left a.txt byte for byte as written.
    EXPECT_EQ(file("a.txt"), QByteArray("n\r\n1\r\n2\r\n3\r\n"));
    // A connect string naming a format with no reader is refused when opening, not at first use.
    EXPECT_EQ(errorNumber([&] { Engine::instance().defaultWorkspace().openDatabase(folder, false, true, "Paradox 9.x;"); }),
              Err::NoInstallableIsam);
}

// Types come from every row: a misfit far down makes its column text rather than losing the value, and
// digit strings with a leading zero (ZIP codes, phone numbers) stay text. Names are made legal and unique.
TEST_F(TextFormatTest, TypesFromEveryRowAndLegalNames)
{
    // The header holds a dotted name, an empty name, two names differing only in case and a name
    // with an illegal character. They become a#b, F5 (the fifth position), Name and name2, and
    // x_y.
    QByteArray csv = "zip,id,amount,a.b,,Name,name,x!y\r\n";
    // Forty rows look numeric throughout: zips 60601 to 60640, ids 1 to 40, amounts 1.5 to 40.5.
    for (int i = 1; i <= 40; ++i)
        csv += QByteArray::number(60600 + i) + ',' + QByteArray::number(i) + ',' + QByteArray::number(i) + ".5,1,2,3,4,5\r\n";
    // Row 41 alone turns zip into text by its leading zero and amount into text by n/a.
    csv += "00501,41,n/a,1,2,3,4,5\r\n";
    writeFile("late.csv", csv);
    // The reader is taken straight from the format, so the columns it guessed are checked before
    // any query runs.
    std::unique_ptr<formats::Reader> reader = formats::formatFor("Text").read(folder, "late#csv");
    QStringList columns;
    for (const formats::Column &c : reader->columns())
        columns << c.name + ':' + QString::number(int(c.type));
    const auto typed = [](const char *name, FieldType type) { return QString(name) + ':' + QString::number(int(type)); };
    EXPECT_EQ(columns, QStringList({typed("zip", FieldType::Text), typed("id", FieldType::Long),
                                    typed("amount", FieldType::Text), typed("a#b", FieldType::Long),
                                    typed("F5", FieldType::Long), typed("Name", FieldType::Long),
                                    typed("name2", FieldType::Long), typed("x_y", FieldType::Long)}));
    // Values keep their text: amount 1.5 in row 1 and 00501 and n/a in row 41 survive because
    // those columns are text.
    EXPECT_EQ(rows(QStringLiteral("SELECT zip, amount FROM %1.[late#csv] WHERE id IN (1, 41) ORDER BY id").arg(text)),
              QList<QStringList>({{"60601", "1.5"}, {"00501", "n/a"}}));
}

namespace {

// Python's csv module reads back exactly the texts written, line breaks and quotes included.
TEST(TextExport, PythonReadsBackEveryText)
{
    TempFolder tmp;
    QDir().mkpath(tmp.path("out"));
    db::Database database = createExportValues(tmp.path("values.mdb"));
    database.execute(QStringLiteral("SELECT [name],[text],[memo] INTO [Text;DATABASE=%1;].[Values.txt] FROM [Values];")
                         .arg(tmp.path("out")));
    const QList<QStringList> rows = csvFileRows(tmp.path("out/Values.txt"));
    // One row more than the cases, for the header line.
    ASSERT_EQ(rows.size(), exportCases().size() + 1);
    EXPECT_EQ(rows[0], QStringList({"name", "text", "memo"}));
    for (qsizetype i = 0; i < exportCases().size(); ++i) {
        const ExportCase &c = exportCases()[i];
        // Each row must equal the case's name, text and memo exactly, so any change to line breaks
        // or quotes on the way out fails here.
        EXPECT_EQ(rows[i + 1], QStringList({QString::fromUtf8(c.name), c.text.toString(), c.memo.toString()}))
            << c.name;
    }
}

} // namespace
