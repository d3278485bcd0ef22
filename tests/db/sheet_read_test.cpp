// Workbooks and Lotus worksheets read as tables through the engine: files the export writes, files
// gnumeric writes, and damaged files.
#include "exportvalues.h"
#include "formats/format.h"
#include "testutil.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <functional>
#include <tuple>

using namespace db;

void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace {

struct SheetTable {
    QStringList tables;
    QStringList names;
    QList<FieldType> types;
    QList<QList<QVariant>> rows;
};

// The source opened as the import wizard opens it, one table read to its end.
SheetTable readSheet(const QString &connect, const QString &file, const QString &table)
{
    SheetTable sheet;
    Database source = Engine::instance().defaultWorkspace().openDatabase(file, false, true, connect);
    for (const TableDef &t : source.tableDefs().items()) {
        if (!(t.attributes() & TableAttr::SystemObject))
            sheet.tables << t.name();
    }
    for (const FieldSchema &f : source.tableDefs()[table].schema().fields) {
        sheet.names << f.name;
        sheet.types << f.type;
    }
    Recordset rs = source.openRecordset(QStringLiteral("SELECT * FROM [%1]").arg(table), RecordsetType::Snapshot);
    for (; !rs.eof(); rs.moveNext()) {
        QList<QVariant> row;
        for (int i = 0; i < rs.fieldCount(); ++i)
            row << rs.value(i);
        sheet.rows << row;
    }
    return sheet;
}

struct Generation {
    const char *type;
    const char *suffix;
    const char *table;         // as listed: the sheet's name, or the file's base name for one-sheet files
    QStringList skipped;       // cases whose texts outgrow the generation's cells
    bool memo;                 // the memo column is written
    bool lotus;                // read through libwps, which drops control characters and gives days only
};

void PrintTo(const Generation &g, std::ostream *os)
{
    *os << g.type;
}

const Generation Generations[] = {
    {"Excel 3.0", ".xls", "list", {}, false, false},
    {"Excel 4.0", ".xls", "list", {}, false, false},
    {"Excel 5.0", ".xls", "Values", {}, false, false},
    {"Excel 8.0", ".xls", "Values", {}, true, false},
    {"Lotus WK1", ".wk1", "list", {"length254", "length255", "memo10k"}, false, true},
    {"Lotus WK3", ".wk3", "Values", {"memo10k"}, true, true},
    {"Lotus WK4", ".wk4", "Values", {"memo10k"}, true, true},
};

class SheetExportReadBack : public ::testing::TestWithParam<Generation> {};

QString withoutControls(QString text)
{
    return text.remove(QRegularExpression("[\\x00-\\x1f]"));
}

// Every value comes back in a column of the type its cells show: workbooks keep Yes/No cells, Lotus
// sheets hold flags as the numbers 1 and 0. A date column holding dates before 1900 (written as text) becomes text; a memo
// column is Memo once a text is longer than 255 characters.
TEST_P(SheetExportReadBack, EveryValueComesBack)
{
    const Generation &g = GetParam();
    TempFolder tmp;
    Database database = createExportValues(tmp.path("values.mdb"));
    const QString file = tmp.path(QStringLiteral("list") + g.suffix);
    const QString memo = g.memo ? "[memo]," : "";
    database.execute(QStringLiteral("SELECT [name],[text],%1[number],[whole],[money],[flag],[when] INTO "
                                    "[%2;DATABASE=%3;].[Values] FROM [Values] WHERE [name] NOT IN ('%4') ORDER BY [row];")
                         .arg(memo, g.type, file, g.skipped.join("','")));

    const SheetTable sheet = readSheet(QString::fromLatin1(g.type) + ";", file, g.table);
    EXPECT_EQ(sheet.tables, QStringList(g.table));
    QStringList names = {"name", "text", "memo", "number", "whole", "money", "flag", "when"};
    QList<FieldType> types = {FieldType::Text, FieldType::Text, FieldType::Memo, FieldType::Double,
                              FieldType::Long, FieldType::Double, FieldType::Long, FieldType::Text};
    if (g.skipped.contains("memo10k"))
        types[2] = FieldType::Text;
    if (!g.lotus)
        types[6] = FieldType::Boolean;
    if (!g.memo) {
        names.removeAt(2);
        types.removeAt(2);
    }
    EXPECT_EQ(sheet.names, names);
    EXPECT_EQ(sheet.types, types);

    QList<ExportCase> cases;
    for (const ExportCase &c : exportCases()) {
        if (!g.skipped.contains(c.name))
            cases << c;
    }
    ASSERT_EQ(sheet.rows.size(), cases.size());
    const auto at = [&](const QList<QVariant> &row, const char *name) { return row.value(names.indexOf(name)); };
    for (qsizetype i = 0; i < cases.size(); ++i) {
        const ExportCase &c = cases[i];
        const QList<QVariant> &row = sheet.rows[i];
        SCOPED_TRACE(c.name);
        EXPECT_EQ(at(row, "name"), QString::fromUtf8(c.name));
        // An empty text leaves the cell empty or holds an empty label; either reads as nothing there.
        const auto text = [&](const QVariant &v) { return g.lotus ? withoutControls(v.toString()) : v.toString(); };
        EXPECT_EQ(at(row, "text").toString(), text(c.text));
        if (g.memo) {
            EXPECT_EQ(at(row, "memo").toString(), text(c.memo));
        }
        for (const char *n : {"number", "whole", "money"}) {
            const QVariant want = n == QByteArray("number") ? c.number : n == QByteArray("whole") ? c.whole : c.money;
            EXPECT_EQ(at(row, n).isNull(), want.isNull()) << n;
            EXPECT_EQ(at(row, n).toDouble(), want.toDouble()) << n;
        }
        EXPECT_EQ(at(row, "flag"), c.flag.isNull() ? QVariant() : g.lotus ? QVariant(c.flag.toBool() ? 1 : 0) : c.flag);
        QDateTime when = c.when.toDateTime();
        if (g.lotus && when.date().year() >= 1900) // to the nearest day
            when = QDateTime(when.addSecs(12 * 3600).date(), QTime(0, 0));
        EXPECT_EQ(at(row, "when").toString(), c.when.isNull() ? QString()
                                              : when.toString(when.time() == QTime(0, 0) ? "yyyy-MM-dd" : "yyyy-MM-dd hh:mm:ss"));
    }
}

INSTANTIATE_TEST_SUITE_P(Generations, SheetExportReadBack, ::testing::ValuesIn(Generations),
                         [](const ::testing::TestParamInfo<Generation> &info) {
                             return QString::fromLatin1(info.param.type).remove(' ').remove('.').toStdString();
                         });

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Workbooks of two sheets gnumeric makes from two CSV files, in both compound-file generations: sheets
// listed by name, an empty row left out, each column typed by all its cells (a column of numbers and
// words is text), an error cell Null.
TEST(SheetReadGnumeric, WorkbooksOfTwoSheets)
{
    TempFolder tmp;
    writeFile(tmp.path("People"), "Name,Amount,Joined,Mixed\nAnn,1.5,2020-01-02,1\nBob,2,1999-12-31,x\n,,,\nCy,-3,2001-02-03,2\n");
    writeFile(tmp.path("Orders"), "Item,Qty,Paid,Score\nPen,3,TRUE,1\nInk,4,FALSE,#N/A\n");
    const auto day = [](int y, int m, int d) { return QVariant(QDateTime(QDate(y, m, d), QTime(0, 0))); };
    for (const auto &[type, exporter] : {std::pair{"Excel 5.0;", "excel_biff7"}, std::pair{"Excel 8.0;", "excel_biff8"}}) {
        SCOPED_TRACE(type);
        const QString book = tmp.path(QStringLiteral("%1.xls").arg(exporter));
        readBack("ssconvert", {"-I", "Gnumeric_stf:stf_csvtab", "-T", QStringLiteral("Gnumeric_Excel:%1").arg(exporter),
                               QStringLiteral("--merge-to=%1").arg(book), tmp.path("People"), tmp.path("Orders")});
        const SheetTable people = readSheet(type, book, "People");
        EXPECT_EQ(people.tables, QStringList({"Orders", "People"}));
        EXPECT_EQ(people.names, QStringList({"Name", "Amount", "Joined", "Mixed"}));
        EXPECT_EQ(people.types, QList<FieldType>({FieldType::Text, FieldType::Double, FieldType::Date, FieldType::Text}));
        EXPECT_EQ(people.rows, QList<QList<QVariant>>({{"Ann", 1.5, day(2020, 1, 2), "1"},
                                                       {"Bob", 2.0, day(1999, 12, 31), "x"},
                                                       {"Cy", -3.0, day(2001, 2, 3), "2"}}));
        const SheetTable orders = readSheet(type, book, "orders"); // a sheet's name in any case
        EXPECT_EQ(orders.types, QList<FieldType>({FieldType::Text, FieldType::Long, FieldType::Boolean, FieldType::Long}));
        EXPECT_EQ(orders.rows, QList<QList<QVariant>>({{"Pen", 3, true, 1}, {"Ink", 4, false, QVariant()}}));
    }
}

// A first row with gaps, repeated and unusable names: every column still gets a legal, unique name, and
// a sheet name the engine cannot take as a table's is made legal the same way.
TEST(SheetReadGnumeric, NamesAreMadeLegal)
{
    TempFolder tmp;
    writeFile(tmp.path("odd.list"), "a.b,,Name,name,[x]\n1,2,3,4,5\n");
    const QString book = tmp.path("odd.xls");
    readBack("ssconvert", {"-I", "Gnumeric_stf:stf_csvtab", "-T", "Gnumeric_Excel:excel_biff8", tmp.path("odd.list"), book});
    const SheetTable odd = readSheet("Excel 8.0;", book, "odd#list");
    EXPECT_EQ(odd.tables, QStringList({"odd#list"}));
    EXPECT_EQ(odd.names, QStringList({"a#b", "F2", "Name", "name2", "_x_"}));
    EXPECT_EQ(odd.rows, QList<QList<QVariant>>({{1, 2, 3, 4, 5}}));

    writeFile(tmp.path("Empty"), "");
    readBack("ssconvert", {"-I", "Gnumeric_stf:stf_csvtab", "-T", "Gnumeric_Excel:excel_biff8", tmp.path("Empty"), tmp.path("empty.xls")});
    const SheetTable empty = readSheet("Excel 8.0;", tmp.path("empty.xls"), "Empty");
    EXPECT_EQ(empty.names, QStringList({"F1"}));
    EXPECT_EQ(empty.rows, QList<QList<QVariant>>());
}

// A blank text among numbers leaves the column a number column, the blank Null there.
TEST(SheetReadValues, BlankTextAmongNumbersIsNull)
{
    TempFolder tmp;
    Database database = createExportValues(tmp.path("values.mdb"));
    database.execute(QStringLiteral("SELECT [row], IIf([row] = 2, ' ', [whole]) AS [mix] INTO [Excel 8.0;DATABASE=%1;].[Mix] "
                                    "FROM [Values] WHERE [row] IN (2, 3, 4) ORDER BY [row];")
                         .arg(tmp.path("mix.xls")));
    const SheetTable mix = readSheet("Excel 8.0;", tmp.path("mix.xls"), "Mix");
    EXPECT_EQ(mix.types, QList<FieldType>({FieldType::Long, FieldType::Long}));
    EXPECT_EQ(mix.rows, QList<QList<QVariant>>({{2, QVariant()}, {3, -7}, {4, 2147483647}}));
}

struct Damage {
    const char *what;
    std::function<QByteArray(const QByteArray &)> change; // of a good file
};

// Damaged files fail with a message naming the file and leave the engine working.
TEST(SheetReadDamaged, EveryDamageIsAClearError)
{
    TempFolder tmp;
    Database database = createExportValues(tmp.path("values.mdb"));
    const Damage damages[] = {
        {"empty", [](const QByteArray &) { return QByteArray(); }},
        {"random bytes", [](const QByteArray &good) {
             QByteArray noise(good.size(), '\0');
             QRandomGenerator generator(17);
             for (char &c : noise)
                 c = char(generator.bounded(256));
             return noise;
         }},
        {"wrong magic", [](const QByteArray &good) { return QByteArray("PK\3\4") + good.mid(4); }},
        {"first 300 bytes", [](const QByteArray &good) { return good.left(300); }},
        {"half", [](const QByteArray &good) { return good.left(good.size() / 2); }},
    };
    const struct {
        const char *type;
        const char *suffix;
        const char *table; // the one-sheet files name their sheet after the file
    } sources[] = {{"Excel 3.0", ".xls", "bad"},     {"Excel 5.0", ".xls", "Values"}, {"Excel 8.0", ".xls", "Values"},
                   {"Lotus WK1", ".wk1", "bad"}, {"Lotus WK4", ".wk4", "Values"}};
    for (const auto &[type, suffix, table] : sources) {
        const QString good = tmp.path(QStringLiteral("good%1%2").arg(QString::fromLatin1(type).remove(' ').remove('.'), suffix));
        database.execute(QStringLiteral("SELECT [name],[text],[number] INTO [%1;DATABASE=%2;].[Values] FROM [Values] "
                                        "WHERE [name] NOT LIKE 'length*';")
                             .arg(type, good));
        for (const Damage &d : damages) {
            SCOPED_TRACE(std::string(type) + ": " + d.what);
            const QString bad = tmp.path(QStringLiteral("bad") + suffix);
            writeFile(bad, d.change(fileBytes(good)));
            try {
                const SheetTable sheet = readSheet(QString::fromLatin1(type) + ";", bad, table);
                ADD_FAILURE() << "read " << sheet.rows.size() << " rows";
            } catch (const EngineError &e) {
                EXPECT_EQ(e.number(), Err::ExternalFormat);
                EXPECT_TRUE(e.description().contains(bad)) << e.description().toStdString();
            }
        }
    }
    // A label whose length runs past its record, or which lies past a sheet's last column, in a bare
    // sheet and in a compound file.
    for (const auto &[type, table, streamAt] : {std::tuple{"Excel 3.0", "bad", 0}, std::tuple{"Excel 5.0", "Values", 512}}) {
        const QByteArray good = fileBytes(tmp.path(QStringLiteral("good%1.xls").arg(QString::fromLatin1(type).remove(' ').remove('.'))));
        qsizetype at = streamAt;
        while (at + 4 <= good.size() && !(good[at] == '\x04' && good[at + 1] == '\x02'))
            at += 4 + (uchar(good[at + 2]) | uchar(good[at + 3]) << 8);
        ASSERT_LT(at + 12, good.size()) << type << ": no label";
        for (const int field : {10, 6}) { // the text's length, the cell's column
            QByteArray bytes = good;
            bytes[at + field] = bytes[at + field + 1] = '\xFF';
            writeFile(tmp.path("bad.xls"), bytes);
            EXPECT_EQ(errorNumber([&] { readSheet(QString::fromLatin1(type) + ";", tmp.path("bad.xls"), table); }), Err::ExternalFormat)
                << type << " " << field;
        }
    }
    for (const char *type : {"Excel 8.0", "Lotus WK4"}) {
        const formats::Format &format = formats::formatFor(QString::fromLatin1(type));
        EXPECT_EQ(errorNumber([&] { format.tables(tmp.path("missing.xls")); }), Err::FileNotFound) << type;
        EXPECT_EQ(errorNumber([&] { format.read(tmp.path("missing.xls"), "Values"); }), Err::FileNotFound) << type;
    }
    EXPECT_EQ(errorNumber([&] { formats::formatFor("Excel 8.0").read(tmp.path("goodExcel80.xls"), "Nope"); }), Err::ObjectNotFound);
    EXPECT_EQ(errorNumber([&] { formats::formatFor("Lotus WK4").read(tmp.path("goodLotusWK4.wk4"), "Nope"); }), Err::ObjectNotFound);
}

} // namespace
