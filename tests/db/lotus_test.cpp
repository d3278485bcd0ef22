#include "exportvalues.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>

#include <cmath>

namespace {

// The worksheet readers: gnumeric's ssconvert (WK1 and WK4; it refuses the WK3 version mark) and
// libwps's wks2csv (all three). wks2csv prints numbers with six digits, drops tab, CR and LF from
// labels and shows dates through its own rules, so its checks are looser.
enum class Reader { Ssconvert, Wks2csv };


// The sheet's rows as the reader sees them, the row of names first.
QList<QStringList> readSheet(Reader reader, const QString &sheet)
{
    const QString csv = sheet + (reader == Reader::Ssconvert ? ".ss.csv" : ".wps.csv");
    if (reader == Reader::Ssconvert) {
        readBack("ssconvert", {"-T", "Gnumeric_stf:stf_csv", sheet, csv});
        return csvFileRows(csv);
    }
    readBack("wks2csv", {"-e", "CP850", "-D", "%Y-%m-%d", "-o", csv, sheet});
    QList<QStringList> rows = csvFileRows(csv);
    if (!rows.isEmpty())
        rows.removeFirst(); // wks2csv's own "Col1,Col2,..." line
    if (!rows.isEmpty() && rows.last().isEmpty())
        rows.removeLast(); // and the blank line it ends with
    return rows;
}

QString withoutControls(QString text)
{
    text.remove('\t').remove('\r').remove('\n');
    return text;
}

void expectNumber(const QString &cell, const QVariant &expected, Reader reader, const char *what)
{
    if (expected.isNull()) {
        EXPECT_EQ(cell, "") << what;
        return;
    }
    bool ok = false;
    const double read = cell.toDouble(&ok);
    ASSERT_TRUE(ok) << what << ": " << cell.toStdString();
    const double want = expected.toDouble();
    if (reader == Reader::Ssconvert)
        EXPECT_EQ(read, want) << what << ": " << cell.toStdString();
    else
        EXPECT_NEAR(read, want, std::fabs(want) * 1e-5) << what << ": " << cell.toStdString();
}

struct SheetCase {
    const char *type;
    const char *suffix;
    Reader reader;
    QStringList skipped; // cases whose texts are longer than a label of the generation holds
};

void PrintTo(const SheetCase &sc, std::ostream *os)
{
    *os << sc.type << (sc.reader == Reader::Ssconvert ? " by ssconvert" : " by wks2csv");
}

class LotusExport : public ::testing::TestWithParam<SheetCase> {};

TEST_P(LotusExport, ReaderSeesEveryValue)
{
    const SheetCase &sc = GetParam();
    TempFolder tmp;
    db::Database database = createExportValues(tmp.path("values.mdb"));
    const QString sheet = tmp.path(QStringLiteral("list") + sc.suffix);
    database.execute(QStringLiteral("SELECT [name],[text],[memo],[number],[whole],[money],[flag],[when] INTO "
                                    "[%1;DATABASE=%2;].[Values] FROM [Values] WHERE [name] NOT IN ('%3');")
                         .arg(sc.type, sheet, sc.skipped.join("','")));
    const QList<QStringList> rows = readSheet(sc.reader, sheet);

    QList<ExportCase> cases;
    for (const ExportCase &c : exportCases()) {
        if (!sc.skipped.contains(c.name))
            cases << c;
    }
    ASSERT_EQ(rows.size(), cases.size() + 1);
    EXPECT_EQ(rows[0], QStringList({"name", "text", "memo", "number", "whole", "money", "flag", "when"}));
    for (qsizetype i = 0; i < cases.size(); ++i) {
        const ExportCase &c = cases[i];
        const QStringList &cells = rows[i + 1];
        ASSERT_EQ(cells.size(), 8) << c.name;
        EXPECT_EQ(cells[0], c.name);
        for (int t : {1, 2}) {
            const QString want = (t == 1 ? c.text : c.memo).toString();
            EXPECT_EQ(cells[t], sc.reader == Reader::Wks2csv ? withoutControls(want) : want) << c.name;
        }
        expectNumber(cells[3], c.number, sc.reader, c.name);
        expectNumber(cells[4], c.whole, sc.reader, c.name);
        expectNumber(cells[5], c.money, sc.reader, c.name);
        expectNumber(cells[6], c.flag.isNull() ? QVariant() : QVariant(c.flag.toBool() ? 1.0 : 0.0), sc.reader, c.name);

        // Dates are serials shown through a date format; before 1900 they are ISO text.
        const QDateTime at = c.when.toDateTime();
        if (c.when.isNull() || at.date().year() < 1900) {
            EXPECT_EQ(cells[7], c.when.isNull() ? "" : at.toString("yyyy-MM-dd")) << c.name;
        } else if (sc.reader == Reader::Ssconvert) {
            EXPECT_EQ(cells[7], at.toString(at.time() == QTime(0, 0) ? "yyyy/MM/dd" : "yyyy/MM/dd HH:mm:ss")) << c.name;
        } else if (at.time() == QTime(0, 0) && at.date() >= QDate(1900, 3, 1)) {
            // wks2csv rounds a time to the day and counts serials before March 1900 a day off.
            EXPECT_EQ(cells[7], at.toString("yyyy-MM-dd")) << c.name;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Readers, LotusExport,
    ::testing::Values(SheetCase{"Lotus WK1", ".wk1", Reader::Ssconvert, {"length254", "length255", "memo10k"}},
                      SheetCase{"Lotus WK4", ".wk4", Reader::Ssconvert, {"memo10k"}},
                      SheetCase{"Lotus WK1", ".wk1", Reader::Wks2csv, {"length254", "length255", "memo10k"}},
                      SheetCase{"Lotus WK3", ".wk3", Reader::Wks2csv, {"memo10k"}},
                      SheetCase{"Lotus WK4", ".wk4", Reader::Wks2csv, {"memo10k"}}));

// A master file holding the table [Lines] ([note] MEMO) with the given rows.
db::Database linesTable(const QString &path, const QStringList &notes)
{
    db::Database database = db::Engine::instance().defaultWorkspace().createDatabase(path);
    database.execute("CREATE TABLE [Lines] ([n] LONG, [note] MEMO)");
    db::Engine::instance().defaultWorkspace().beginTrans();
    db::Recordset rows = database.openRecordset("Lines", db::RecordsetType::Dynaset);
    int n = 0;
    for (const QString &note : notes) {
        rows.addNew();
        rows.setValue("n", ++n);
        rows.setValue("note", note);
        rows.update();
    }
    db::Engine::instance().defaultWorkspace().commitTrans();
    return database;
}

QString exportLines(const char *type, const QString &file, const QString &where = QString())
{
    return QStringLiteral("SELECT [n],[note] INTO [%1;DATABASE=%2;].[Lines] FROM [Lines] %3;").arg(type, file, where);
}

// The files of the folder other than the master file and its journal.
QStringList filesBesideMaster(const TempFolder &tmp)
{
    QStringList files = QDir(tmp.path(".")).entryList(QDir::Files);
    files.removeIf([](const QString &name) { return name.startsWith("lines.mdb"); });
    return files;
}

// No sheet, no temporary file.
void expectNothingLeft(const TempFolder &tmp)
{
    EXPECT_EQ(filesBesideMaster(tmp), QStringList());
}

struct LimitCase {
    const char *type;
    const char *suffix;
    int longestLabel;
};

void PrintTo(const LimitCase &lc, std::ostream *os)
{
    *os << lc.type;
}

class LotusLimits : public ::testing::TestWithParam<LimitCase> {};

TEST_P(LotusLimits, LabelHoldsItsLengthAndRefusesOneMore)
{
    const LimitCase &lc = GetParam();
    TempFolder tmp;
    const QString longest(lc.longestLabel, 'x');
    {
        db::Database database = linesTable(tmp.path("lines.mdb"), {longest});
        database.execute(exportLines(lc.type, tmp.path(QStringLiteral("fits") + lc.suffix)));
    }
    const QList<QStringList> rows = readSheet(Reader::Wks2csv, tmp.path(QStringLiteral("fits") + lc.suffix));
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[1].value(1), longest);

    TempFolder over;
    db::Database database = linesTable(over.path("lines.mdb"), {"short", longest + 'y'});
    try {
        database.execute(exportLines(lc.type, over.path(QStringLiteral("over") + lc.suffix)));
        ADD_FAILURE() << "a label one character too long was written";
    } catch (const db::EngineError &e) {
        EXPECT_EQ(e.number(), db::Err::FieldTooSmall);
        EXPECT_TRUE(e.description().contains("Field 'note', row 2")) << e.description().toStdString();
    }
    expectNothingLeft(over);
}

TEST_P(LotusLimits, SheetHolds8192RowsCountingTheNames)
{
    const LimitCase &lc = GetParam();
    TempFolder tmp;
    QStringList notes;
    for (int i = 1; i <= 8192; ++i)
        notes << QStringLiteral("row %1").arg(i);
    db::Database database = linesTable(tmp.path("lines.mdb"), notes);

    const QString full = tmp.path(QStringLiteral("full") + lc.suffix);
    database.execute(exportLines(lc.type, full, "WHERE [n] <= 8191"));
    const QList<QStringList> rows = readSheet(Reader::Wks2csv, full);
    ASSERT_EQ(rows.size(), 8192);
    EXPECT_EQ(rows.last(), QStringList({"8191", "row 8191"}));
    QFile::remove(full);
    QFile::remove(full + ".wps.csv");

    EXPECT_EQ(errorNumber([&] { database.execute(exportLines(lc.type, tmp.path(QStringLiteral("over") + lc.suffix))); }),
              db::Err::ResourceExceeded);
    expectNothingLeft(tmp);
}

INSTANTIATE_TEST_SUITE_P(Generations, LotusLimits,
                         ::testing::Values(LimitCase{"Lotus WK1", ".wk1", 240}, LimitCase{"Lotus WK3", ".wk3", 512},
                                           LimitCase{"Lotus WK4", ".wk4", 512}));

TEST(LotusExport, ColumnsUpTo256)
{
    TempFolder tmp;
    db::Database database = linesTable(tmp.path("lines.mdb"), {"one"});
    for (int columns : {256, 257}) {
        QStringList fields;
        for (int c = 1; c <= columns; ++c)
            fields << QStringLiteral("[n] AS [c%1]").arg(c);
        const QString file = tmp.path(QStringLiteral("wide%1.wk4").arg(columns));
        const int error = errorNumber([&] {
            database.execute(QStringLiteral("SELECT %1 INTO [Lotus WK4;DATABASE=%2;].[Lines] FROM [Lines];")
                                 .arg(fields.join(','), file));
        });
        if (columns == 256) {
            EXPECT_EQ(error, 0);
            const QList<QStringList> rows = readSheet(Reader::Ssconvert, file);
            ASSERT_EQ(rows.size(), 2);
            EXPECT_EQ(rows[0].size(), 256);
            EXPECT_EQ(rows[0].last(), "c256");
            EXPECT_EQ(rows[1].last(), "1");
        } else {
            EXPECT_EQ(error, db::Err::TooManyFields);
            EXPECT_FALSE(QFile::exists(file));
        }
    }
}

// Labels are LMBCS with group 1 (code page 850) as the default: other control characters travel behind
// the control group byte; a character code page 850 lacks stops the export naming field and row.
TEST(LotusExport, LabelsInLmbcsGroupOne)
{
    TempFolder tmp;
    const QString text = QString::fromUtf8("Çà ½ \x01\x1f ÿ\x7f");
    db::Database database = linesTable(tmp.path("lines.mdb"), {text});
    for (const char *type : {"Lotus WK1", "Lotus WK4"}) {
        const QString file = tmp.path(QStringLiteral("lmbcs.") + QString(type).right(3));
        database.execute(exportLines(type, file));
        EXPECT_EQ(readSheet(Reader::Ssconvert, file).value(1).value(1), text) << type;
    }

    TempFolder euro;
    db::Database other = linesTable(euro.path("lines.mdb"), {"plain", QString::fromUtf8("5 €")});
    try {
        other.execute(exportLines("Lotus WK3", euro.path("euro.wk3")));
        ADD_FAILURE() << "a character without a place in code page 850 was written";
    } catch (const db::EngineError &e) {
        EXPECT_EQ(e.number(), db::Err::ConversionError);
        EXPECT_TRUE(e.description().contains("Field 'note', row 2")) << e.description().toStdString();
    }
    expectNothingLeft(euro);
}

// The names a sheet shows: libwps's raw dump and gnumeric's own file.
QStringList sheetNames(Reader reader, const QString &sheet)
{
    QStringList names;
    if (reader == Reader::Wks2csv) {
        static const QRegularExpression named("sheet-name: ([^)]*)\\)");
        const QString dump = QString::fromUtf8(readBack("wks2raw", {sheet}));
        for (const QRegularExpressionMatch &m : named.globalMatch(dump))
            names << m.captured(1);
        return names;
    }
    readBack("ssconvert", {sheet, sheet + ".gnumeric"});
    const QByteArray xml = readBack("/usr/bin/python3", {"-c", "import gzip, sys\nsys.stdout.buffer.write(gzip.open(sys.argv[1]).read())",
                                                        sheet + ".gnumeric"});
    static const QRegularExpression named("<gnm:Name>([^<]*)</gnm:Name>");
    for (const QRegularExpressionMatch &m : named.globalMatch(QString::fromUtf8(xml)))
        names << m.captured(1);
    return names;
}

// From WK3 on the sheet takes the table's name, made a legal sheet name in plain ASCII.
TEST(LotusExport, SheetNamedAfterTable)
{
    TempFolder tmp;
    db::Database database = linesTable(tmp.path("lines.mdb"), {"one"});
    const struct {
        const char *type;
        const char *file;
        QString table;
        Reader reader;
        QString name;
    } cases[] = {
        {"Lotus WK3", "plain.wk3", "phonebook", Reader::Wks2csv, "phonebook"},
        {"Lotus WK4", "plain.wk4", "phonebook", Reader::Wks2csv, "phonebook"},
        {"Lotus WK4", "odd.wk4", "a:b*c?", Reader::Ssconvert, "a_b_c_"},
        {"Lotus WK4", "euro.wk4", QString::fromUtf8("Ærø€"), Reader::Ssconvert, "_r__"},
    };
    for (const auto &c : cases) {
        database.execute(QStringLiteral("SELECT [note] INTO [%1;DATABASE=%2;].[%3] FROM [Lines];").arg(c.type, tmp.path(c.file), c.table));
        EXPECT_EQ(sheetNames(c.reader, tmp.path(c.file)), QStringList({c.name})) << c.file;
    }
}

// DATABASE= names the worksheet file: an existing one is never touched, a path without a folder is refused.
TEST(LotusExport, TargetFileRules)
{
    TempFolder tmp;
    db::Database database = linesTable(tmp.path("lines.mdb"), {"one"});
    QFile existing(tmp.path("taken.wk1"));
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.write("another program's sheet");
    existing.close();
    QDir().mkpath(tmp.path("folder.wk1"));

    const struct {
        QString file;
        int error;
    } cases[] = {
        {tmp.path("taken.wk1"), db::Err::TableExists},
        {tmp.path("folder.wk1"), db::Err::TableExists},
        {"", db::Err::InvalidPath},
        {"relative.wk1", db::Err::InvalidPath},
        {tmp.path("missing/list.wk1"), db::Err::InvalidPath},
    };
    for (const auto &c : cases)
        EXPECT_EQ(errorNumber([&] { database.execute(exportLines("Lotus WK1", c.file)); }), c.error)
            << c.file.toStdString();
    try {
        database.execute(exportLines("Lotus WK1", tmp.path("taken.wk1")));
    } catch (const db::EngineError &e) {
        EXPECT_EQ(e.description(), "Table 'taken.wk1' already exists.");
    }
    ASSERT_TRUE(existing.open(QIODevice::ReadOnly));
    EXPECT_EQ(existing.readAll(), "another program's sheet");
    EXPECT_FALSE(QFile::exists("relative.wk1"));
    EXPECT_EQ(filesBesideMaster(tmp), QStringList({"taken.wk1"}));
}

} // namespace
