// Excel sheets of four generations written by SELECT ... INTO and read back by gnumeric's ssconvert.
#include "exportvalues.h"
#include "rawsqlite.h"
#include "testutil.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>

#include <csignal>
#include <sys/resource.h>

using namespace db;

namespace {

struct Generation {
    const char *type;     // the connect text's type
    bool unicode;         // holds any character and long texts (the shared strings of BIFF8)
    qint64 rows;          // sheet rows, the name row counted
};

void PrintTo(const Generation &generation, std::ostream *os)
{
    *os << generation.type;
}

const Generation Generations[] = {
    {"Excel 3.0", false, 16384},
    {"Excel 4.0", false, 16384},
    {"Excel 5.0", false, 16384},
    {"Excel 8.0", true, 65536},
};

// The sheet's cells as ssconvert shows them in CSV, parsed by Python's csv reader. With formats kept,
// numbers and dates are shown through their cell format; otherwise numbers in full and dates in
// gnumeric's own form, which tells date cells from text.
QList<QStringList> sheetRows(const QString &workbook, bool keepFormats = false)
{
    QTemporaryDir scratch;
    const QString csv = scratch.filePath("sheet.csv");
    QStringList convert = {workbook, csv};
    if (keepFormats)
        convert = QStringList{"--export-type=Gnumeric_stf:stf_assistant", "-O", "format=preserve separator=, eol=unix"} + convert;
    readBack("ssconvert", convert);
    return csvFileRows(csv);
}

QString shownDate(const QVariant &when, bool gnumericForm)
{
    if (when.isNull())
        return QString();
    const QDateTime at = when.toDateTime();
    const bool timeOfDay = at.time().msecsSinceStartOfDay() != 0;
    const bool serial = at.date() >= QDate(1900, 1, 1);
    const QString day = gnumericForm && serial ? "yyyy/MM/dd" : "yyyy-MM-dd";
    return at.toString(timeOfDay ? day + " hh:mm:ss" : day);
}

QStringList filesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

class BiffExport : public ::testing::TestWithParam<Generation>
{
protected:
    QString out() const { return tmp.path("out"); }
    QString book() const { return tmp.path("out/list.xls"); }

    void exportSql(const QString &fields, const QString &source, const QString &where = QString())
    {
        database.execute(QStringLiteral("SELECT %1 INTO [%2;DATABASE=%3;].[%4] FROM [%4]%5;")
                             .arg(fields, QString::fromLatin1(GetParam().type), book(), source, where));
    }

    int exportError(const QString &fields, const QString &source, const QString &where = QString())
    {
        return errorNumber([&] { exportSql(fields, source, where); });
    }

    void SetUp() override
    {
        QDir().mkpath(out());
        database = createExportValues(tmp.path("values.mdb"));
    }

    TempFolder tmp;
    Database database;
};

TEST_P(BiffExport, EveryValueReadsBackInItsCell)
{
    const bool unicode = GetParam().unicode;
    // A memo of 10 KB outgrows an older sheet's cell: it goes only into the Excel 97 sheet.
    exportSql(unicode ? "[name],[text],[memo],[number],[whole],[money],[flag],[when]"
                      : "[name],[text],[number],[whole],[money],[flag],[when]",
              "Values");
    const QList<QStringList> rows = sheetRows(book());
    const QList<QStringList> formatted = sheetRows(book(), true);
    ASSERT_EQ(rows.size(), exportCases().size() + 1);
    ASSERT_EQ(formatted.size(), rows.size());
    QStringList names = {"name", "text", "memo", "number", "whole", "money", "flag", "when"};
    if (!unicode)
        names.removeAll("memo");
    EXPECT_EQ(rows[0], names);
    const auto column = [&](const QStringList &row, const char *name) { return row.value(names.indexOf(name)); };
    for (qsizetype i = 0; i < exportCases().size(); ++i) {
        const ExportCase &c = exportCases()[i];
        const QStringList &row = rows[i + 1];
        SCOPED_TRACE(c.name);
        ASSERT_EQ(row.size(), names.size());
        EXPECT_EQ(column(row, "name"), QString::fromUtf8(c.name));
        EXPECT_EQ(column(row, "text"), c.text.toString());
        if (unicode) {
            EXPECT_EQ(column(row, "memo"), c.memo.toString());
        }
        const std::pair<const char *, QVariant> numbers[] = {{"number", c.number}, {"whole", c.whole}, {"money", c.money}};
        for (const auto &[name, value] : numbers) {
            if (value.isNull())
                EXPECT_EQ(column(row, name), QString()) << name;
            else
                EXPECT_EQ(column(row, name).toDouble(), value.toDouble()) << name << " " << column(row, name).toStdString();
        }
        EXPECT_EQ(column(row, "flag"), c.flag.isNull() ? QString() : c.flag.toBool() ? "TRUE" : "FALSE");
        EXPECT_EQ(column(row, "when"), shownDate(c.when, true));
        EXPECT_EQ(column(formatted[i + 1], "when"), shownDate(c.when, false));
    }
}

TEST_P(BiffExport, SheetHoldsItsRowLimitCountingTheNameRowAndRefusesOneMore)
{
    database.execute("CREATE TABLE Big ([n] LONG, [t] TEXT(20))");
    {
        RawSqlite raw(tmp.path("values.mdb"));
        ASSERT_EQ(raw.exec(QStringLiteral("WITH RECURSIVE c(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM c WHERE n < %1) "
                                          "INSERT INTO Big SELECT n, 'row ' || n FROM c")
                               .arg(GetParam().rows)),
                  SQLITE_OK)
            << raw.message().toStdString();
    }
    EXPECT_EQ(exportError("[n],[t]", "Big"), Err::ResourceExceeded);
    EXPECT_EQ(filesIn(out()), QStringList());

    exportSql("[n],[t]", "Big", QStringLiteral(" WHERE [n] < %1").arg(GetParam().rows));
    const QList<QStringList> rows = sheetRows(book());
    ASSERT_EQ(rows.size(), GetParam().rows);
    EXPECT_EQ(rows.last(), QStringList({QString::number(GetParam().rows - 1), QStringLiteral("row %1").arg(GetParam().rows - 1)}));
}

TEST_P(BiffExport, SheetTakes256FieldsAndRefusesMore)
{
    QStringList fields;
    for (int i = 1; i <= 257; ++i)
        fields << QStringLiteral("[whole] AS f%1").arg(i);
    EXPECT_EQ(exportError(fields.join(','), "Values"), Err::TooManyFields);
    EXPECT_EQ(filesIn(out()), QStringList());

    fields.removeLast();
    exportSql(fields.join(','), "Values");
    const QList<QStringList> rows = sheetRows(book());
    ASSERT_EQ(rows.size(), exportCases().size() + 1);
    EXPECT_EQ(rows[0].size(), 256);
    EXPECT_EQ(rows[0].last(), "f256");
    EXPECT_EQ(rows[4].last(), "2147483647");
}

// Text at a cell's length limit goes in; one character more fails naming the field, leaving no file.
TEST_P(BiffExport, TextLongerThanACellTakesFailsNamingTheField)
{
    const qsizetype limit = GetParam().unicode ? 32767 : 255;
    database.execute("CREATE TABLE Notes ([note] MEMO)");
    database.execute(QStringLiteral("INSERT INTO Notes VALUES ('%1')").arg(QString(limit, 'x')));
    exportSql("[note]", "Notes");
    EXPECT_EQ(sheetRows(book()).value(1), QStringList(QString(limit, 'x')));
    QFile::remove(book());

    database.execute(QStringLiteral("INSERT INTO Notes VALUES ('%1')").arg(QString(limit + 1, 'y')));
    try {
        exportSql("[note]", "Notes");
        ADD_FAILURE() << "a text of " << limit + 1 << " characters was written";
    } catch (const EngineError &e) {
        EXPECT_EQ(e.number(), Err::FieldTooSmall);
        EXPECT_TRUE(e.description().contains("'note'")) << e.description().toStdString();
    }
    EXPECT_EQ(filesIn(out()), QStringList());
}

// Older sheets keep Windows-1252; a character outside it fails naming field and row. Excel 97 keeps it.
TEST_P(BiffExport, CharacterOutsideTheCodePage)
{
    database.execute("CREATE TABLE Greek ([word] TEXT(20))");
    database.execute(QString::fromUtf8("INSERT INTO Greek VALUES ('Ωmega €5')"));
    if (GetParam().unicode) {
        exportSql("[word]", "Greek");
        EXPECT_EQ(sheetRows(book()).value(1), QStringList(QString::fromUtf8("Ωmega €5")));
        return;
    }
    try {
        exportSql("[word]", "Greek");
        ADD_FAILURE() << "a character outside Windows-1252 was written";
    } catch (const EngineError &e) {
        EXPECT_EQ(e.number(), Err::ConversionError);
        EXPECT_TRUE(e.description().contains("'word', row 1")) << e.description().toStdString();
    }
    EXPECT_EQ(filesIn(out()), QStringList());
}

// The chosen file is the target: its folder must exist, and an existing workbook is left as it was.
TEST_P(BiffExport, TargetFileMustBeNewInAnExistingFolder)
{
    QFile existing(book());
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.write("another program's workbook");
    existing.close();
    EXPECT_EQ(exportError("[name]", "Values"), Err::TableExists);
    ASSERT_TRUE(existing.open(QIODevice::ReadOnly));
    EXPECT_EQ(existing.readAll(), QByteArray("another program's workbook"));
    EXPECT_EQ(filesIn(out()), QStringList({"list.xls"}));

    QDir().mkpath(tmp.path("out/folder.xls"));
    const struct {
        const char *what;
        QString database;
    } invalid[] = {
        {"empty", ""},
        {"relative", "list.xls"},
        {"missing folder", tmp.path("nowhere/list.xls")},
        {"a folder", tmp.path("out/folder.xls")},
    };
    for (const auto &c : invalid) {
        EXPECT_EQ(errorNumber([&] {
                      database.execute(QStringLiteral("SELECT [name] INTO [%1;DATABASE=%2;].[Values] FROM [Values];")
                                           .arg(QString::fromLatin1(GetParam().type), c.database));
                  }),
                  Err::InvalidPath)
            << c.what;
    }
    EXPECT_EQ(filesIn(out()), QStringList({"list.xls"}));
    EXPECT_FALSE(QFileInfo::exists(QDir::current().filePath("list.xls")));
}

INSTANTIATE_TEST_SUITE_P(Generations, BiffExport, ::testing::ValuesIn(Generations),
                         [](const ::testing::TestParamInfo<Generation> &info) {
                             return QString::fromLatin1(info.param.type).remove(' ').remove('.').toStdString();
                         });

// Workbooks name their one sheet after the table, made legal for a sheet.
TEST(BiffWorkbook, SheetIsNamedAfterTheTable)
{
    TempFolder tmp;
    Database database = createExportValues(tmp.path("values.mdb"));
    database.execute("SELECT [name] INTO [Phone: list/2020*] FROM [Values]");
    for (const char *type : {"Excel 5.0", "Excel 8.0"}) {
        const QString book = tmp.path(QStringLiteral("%1.xls").arg(QString::fromLatin1(type).remove(' ')));
        database.execute(QStringLiteral("SELECT [name] INTO [%1;DATABASE=%2;].[Phone: list/2020*] FROM [Phone: list/2020*];")
                             .arg(QString::fromLatin1(type), book));
        EXPECT_EQ(sheetNames(book), QStringList({"Phone_ list_2020_"})) << type;
    }
}

// Excel 97 keeps its texts once each in a table that runs on over many records; strings crossing from
// one record into the next, wide or narrow, come back whole.
TEST(BiffWorkbook, SharedStringsRunOnAcrossRecords)
{
    TempFolder tmp;
    Database database = Engine::instance().defaultWorkspace().createDatabase(tmp.path("strings.mdb"));
    database.execute("CREATE TABLE Words ([n] LONG, [word] MEMO)");
    QStringList words;
    for (int i = 0; i < 3000; ++i) {
        // Lengths vary so that record ends fall at every point of a string; every seventh is wide.
        QString word = QStringLiteral("w%1-").arg(i) + QString(i % 97, QChar(i % 7 == 0 ? 0x3A9 : 'a' + i % 26));
        if (i % 500 == 0)
            word += QString(9000, QChar(i % 1000 == 0 ? 0x3A9 : 'q'));
        words << word;
    }
    db::Recordset rows = database.openRecordset("Words", db::RecordsetType::Dynaset);
    for (int i = 0; i < words.size() * 2; ++i) { // each word twice: once in the table, twice used
        rows.addNew();
        rows.setValue("n", i);
        rows.setValue("word", words[i % words.size()]);
        rows.update();
    }
    const QString book = tmp.path("words.xls");
    database.execute(QStringLiteral("SELECT [word] INTO [Excel 8.0;DATABASE=%1;].[Words] FROM [Words] ORDER BY [n];").arg(book));
    const QList<QStringList> sheet = sheetRows(book);
    ASSERT_EQ(sheet.size(), words.size() * 2 + 1);
    for (qsizetype i = 0; i < words.size() * 2; ++i)
        ASSERT_EQ(sheet[i + 1], QStringList(words[i % words.size()])) << "row " << i + 1;
    // A second, stricter reader with its own compound file code finds the same texts.
    const QByteArray json = readBack("/usr/bin/python3", {"-c", "import json, sys, xlrd\n"
                                                                "sheet = xlrd.open_workbook(sys.argv[1]).sheet_by_index(0)\n"
                                                                "print(json.dumps(sheet.col_values(0)))",
                                                          book});
    const QJsonArray column = QJsonDocument::fromJson(json).array();
    ASSERT_EQ(column.size(), words.size() * 2 + 1);
    for (qsizetype i = 0; i < words.size() * 2; ++i)
        ASSERT_EQ(column[i + 1].toString(), words[i % words.size()]) << "row " << i + 1;
}

// Files may grow only so far while it lives: a write past that fails as on a full disk.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_saved);
        m_handler = std::signal(SIGXFSZ, SIG_IGN); // the write fails instead of ending the process
        rlimit limit = m_saved;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_saved);
        std::signal(SIGXFSZ, m_handler);
    }

private:
    rlimit m_saved{};
    void (*m_handler)(int);
};

// A disk filling up while the sheet is written, in the cells waiting beside it (the older sheets keep
// their texts there) or in the workbook itself (Excel 97 keeps them in its string table), fails the
// export with 3051 and leaves nothing in the folder.
TEST(BiffWorkbook, WriteFailingMidwayLeavesNothing)
{
    TempFolder tmp;
    Database database = Engine::instance().defaultWorkspace().createDatabase(tmp.path("many.mdb"));
    database.execute("CREATE TABLE Many ([n] LONG, [t] TEXT(60))");
    {
        RawSqlite raw(tmp.path("many.mdb"));
        ASSERT_EQ(raw.exec("WITH RECURSIVE c(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM c WHERE n < 15000) "
                           "INSERT INTO Many SELECT n, printf('%050d', n) FROM c"),
                  SQLITE_OK);
    }
    QDir().mkpath(tmp.path("out"));
    const struct {
        const char *type;
        bool inCells; // fails while the cells wait, not while the workbook is written
    } cases[] = {{"Excel 3.0", true}, {"Excel 8.0", false}};
    for (const auto &[type, inCells] : cases) {
        const QString sql = QStringLiteral("SELECT [n],[t] INTO [%1;DATABASE=%2;].[Many] FROM [Many];")
                                .arg(QString::fromLatin1(type), tmp.path("out/many.xls"));
        try {
            FileSizeLimit limit(512 * 1024);
            database.execute(sql);
            ADD_FAILURE() << type << " was written past the room there was";
        } catch (const EngineError &e) {
            EXPECT_EQ(e.number(), Err::DiskIO) << type;
            EXPECT_EQ(e.description().contains("many.xls.cells-"), inCells) << e.description().toStdString();
        }
        EXPECT_EQ(filesIn(tmp.path("out")), QStringList()) << type;
        database.execute(sql); // with room, the same export goes through
        EXPECT_GT(QFileInfo(tmp.path("out/many.xls")).size(), 512 * 1024) << type;
        QFile::remove(tmp.path("out/many.xls"));
    }
}

} // namespace
