// HTML pages as a source: each <table> of each page of a folder is a table, its first row the names.
#include "exportvalues.h"

#include "formats/htmlreader.h"

#include <QDir>
#include <QFile>
#include <QStringEncoder>

using namespace db;

namespace {

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write(bytes);
}

QString source(const QString &folder)
{
    return QStringLiteral("[HTML Import;DATABASE=%1;]").arg(folder);
}

QString typeName(FieldType type)
{
    switch (type) {
    case FieldType::Long:
        return "Long";
    case FieldType::Double:
        return "Double";
    case FieldType::Date:
        return "Date";
    case FieldType::Text:
        return "Text";
    case FieldType::Memo:
        return "Memo";
    default:
        return QString::number(int(type));
    }
}

// The columns a reader gives, as "name:type".
QStringList columnsOf(const formats::Reader &reader)
{
    QStringList columns;
    for (const formats::Column &c : reader.columns())
        columns << c.name + ':' + typeName(c.type);
    return columns;
}

QStringList columnsOf(const QString &folder, const QString &table)
{
    return columnsOf(*formats::formatFor("HTML Import").read(folder, table));
}

QStringList userTables(Database &database)
{
    QStringList tables;
    for (const TableDef &t : database.tableDefs().items()) {
        if (!(t.attributes() & TableAttr::SystemObject))
            tables << t.name();
    }
    return tables;
}

// Every value of the export's table comes back through the page the export wrote. A page cannot tell
// an empty text from none, nor keep text that is only white space; yes/no values come back as their
// words.
TEST(HtmlImport, ReadsBackEveryExportedValue)
{
    TempFolder tmp;
    QDir().mkpath(tmp.path("out"));
    Database database = createExportValues(tmp.path("values.mdb"));
    database.execute(QStringLiteral("SELECT * INTO [HTML Export;DATABASE=%1;].[Values.htm] FROM [Values] ORDER BY [row]")
                         .arg(tmp.path("out")));
    const QString from = source(tmp.path("out")) + QStringLiteral(".[Values#htm]");
    EXPECT_EQ(columnsOf(tmp.path("out"), "Values#htm"),
              QStringList({"row:Long", "name:Text", "text:Text", "memo:Memo", "number:Double", "whole:Long",
                           "money:Double", "flag:Text", "when:Date"}));

    const auto text = [](const QVariant &v) { return v.toString().trimmed().isEmpty() ? QVariant() : v; };
    Recordset rs = database.openRecordset(QStringLiteral("SELECT * FROM %1 ORDER BY [row]").arg(from), RecordsetType::Snapshot);
    for (const ExportCase &c : exportCases()) {
        SCOPED_TRACE(c.name);
        ASSERT_FALSE(rs.eof());
        EXPECT_EQ(rs.value("name").toString(), QString::fromUtf8(c.name));
        EXPECT_EQ(rs.value("text"), text(c.text));
        EXPECT_EQ(rs.value("memo"), text(c.memo));
        for (const char *number : {"number", "whole", "money"}) {
            const QVariant expected = number == QLatin1String("number") ? c.number
                                      : number == QLatin1String("whole") ? c.whole
                                                                         : c.money;
            EXPECT_EQ(rs.value(number).isNull(), expected.isNull()) << number;
            EXPECT_EQ(rs.value(number).toDouble(), expected.toDouble()) << number;
        }
        EXPECT_EQ(rs.value("flag"), c.flag.isNull() ? QVariant() : QVariant(c.flag.toBool() ? "True" : "False"));
        EXPECT_EQ(rs.value("when").toDateTime(), c.when.toDateTime());
        rs.moveNext();
    }
    EXPECT_TRUE(rs.eof());
}

// Gnumeric writes its sheet as an HTML 4 page with cells in <td> only and styles around them.
TEST(HtmlImport, PageWrittenBySsconvertOpensAsAFolder)
{
    TempFolder tmp;
    QDir().mkpath(tmp.path("pages"));
    writeFile(tmp.path("in.csv"), "zip,name,amount,when\n'00501,\"Smith & Co\",3.5,2020-01-02\n62701,Ann,4,2021-05-06\n");
    readBack("ssconvert", {"-T", "Gnumeric_html:html40", tmp.path("in.csv"), tmp.path("pages/sheet.html")});
    Database pages = Engine::instance().defaultWorkspace().openDatabase(tmp.path("pages"), false, false, "HTML Import;");
    EXPECT_EQ(userTables(pages), QStringList({"sheet#html"}));
    EXPECT_EQ(columnsOf(tmp.path("pages"), "sheet#html"), QStringList({"zip:Text", "name:Text", "amount:Double", "when:Date"}));
    EXPECT_EQ(textRows(pages, "SELECT zip, name, amount, Year([when]) FROM [sheet#html] ORDER BY zip"),
              QList<QStringList>({{"00501", "Smith & Co", "3.5", "2020"}, {"62701", "Ann", "4", "2021"}}));
}

// Pages as people and other programs write them.
TEST(HtmlImport, TablesOfHandWrittenPages)
{
    const struct {
        const char *what;
        QByteArray page;
        QList<QStringList> tables; // per table: its columns, then each row's cells joined by "|"
    } cases[] = {
        {"two tables, the second nested in a cell of the first",
         "<table><tr><th>a</th><th>b</th></tr><tr><td>1</td><td>x<table><tr><td>in</td></tr><tr><td>2</td></tr>"
         "</table>y</td></tr></table>",
         {{"a:Long,b:Text", "1|xy"}, {"in:Long", "2"}}},
        {"no table at all", "<p>nothing here</p>", {}},
        {"a table of no rows is none", "<table></table><table><tr><td>n</td></tr></table>", {{"n:Text"}}},
        {"leading zeros stay text, mixed columns are text, empty cells say nothing",
         "<table><tr><td>zip<td>n<td>mixed<td>d"
         "<tr><td>00501<td>1<td>3<td>1/2/2020"
         "<tr><td>62701<td><td>x<td>"
         "<tr><td>-0012<td>3000000000<td>4.5<td>2021-05-06</table>",
         {{"zip:Text,n:Double,mixed:Text,d:Date", "00501|1|3|2020-01-02 00:00:00",
           "62701|NULL|x|NULL", "-0012|3000000000|4.5|2021-05-06 00:00:00"}}},
        {"names made legal and unique; a missing name is its position",
         "<table><tr><td>a.b<td>x!y<td>Name<td>name<td><td>[q]</tr><tr><td>1<td>2<td>3<td>4<td>5<td>6<td>7</table>",
         {{"a#b:Long,x_y:Long,Name:Long,name2:Long,F5:Long,_q_:Long,F7:Long", "1|2|3|4|5|6|7"}}},
        {"references decoded, <br> a line break, indenting dropped, a lone blank kept",
         "<table><tr><td>t</td></tr><tr><td>\n   R&amp;D&nbsp;&lt;1&gt; &#x263A;<br>next\n  </td></tr>"
         "<tr><td><b>bold</b> &amp; <!-- note -->plain<script>x=1</script></td></tr><tr><td> a\tb </td></tr></table>",
         {{"t:Text", QString::fromUtf8("R&D\u00a0<1> \u263a\nnext"), "bold & plain", " a\tb "}}},
        {"spans leave the places they cover empty",
         "<table><tr><td colspan=2>ab<td>c<tr><td rowspan=2>1<td>2<td>3<tr><td>4<td>5</table>",
         {{"ab:Long,F2:Long,c:Long", "1|2|3", "NULL|4|5"}}},
        {"absurd spans are clamped",
         "<table><tr><td>a<td>b<tr><td colspan=-3 rowspan=x>1<td colspan=1>2</table>", {{"a:Long,b:Long", "1|2"}}},
        {"text in Windows-1252 when it is no UTF-8",
         "<table><tr><td>name</td></tr><tr><td>Caf\xe9 \x80</td></tr></table>", {{"name:Text", QString::fromUtf8("Café €")}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder tmp;
        QDir().mkpath(tmp.path("p"));
        writeFile(tmp.path("p/page.htm"), c.page);
        const QStringList names = formats::formatFor("HTML Import").tables(tmp.path("p"));
        ASSERT_EQ(names.size(), c.tables.size());
        for (qsizetype t = 0; t < names.size(); ++t) {
            EXPECT_EQ(names[t], t == 0 ? QString("page#htm") : QStringLiteral("page#htm#%1").arg(t + 1));
            std::unique_ptr<formats::Reader> reader = formats::formatFor("HTML Import").read(tmp.path("p"), names[t]);
            QStringList seen{columnsOf(*reader).join(',')};
            QList<QVariant> row;
            while (reader->next(row)) {
                QStringList cells;
                for (const QVariant &v : row)
                    cells << (v.isNull()                             ? QStringLiteral("NULL")
                              : v.typeId() == QMetaType::QDateTime ? v.toDateTime().toString("yyyy-MM-dd HH:mm:ss")
                              : v.typeId() == QMetaType::Double    ? QString::number(v.toDouble(), 'g', 15)
                                                                   : v.toString());
                seen << cells.join('|');
            }
            EXPECT_EQ(seen.join('\n').toStdString(), c.tables[t].join('\n').toStdString()) << names[t].toStdString();
        }
    }
}

TEST(HtmlImport, PageEncodedInUtf16WithItsMark)
{
    TempFolder tmp;
    QDir().mkpath(tmp.path("p"));
    QStringEncoder utf16(QStringEncoder::Utf16LE, QStringEncoder::Flag::WriteBom);
    writeFile(tmp.path("p/wide.html"), utf16.encode(QString::fromUtf8("<table><tr><td>städt<tr><td>Köln</table>")));
    Database database = Engine::instance().defaultWorkspace().createDatabase(tmp.path("m.mdb"));
    EXPECT_EQ(textRows(database, "SELECT * FROM " + source(tmp.path("p")) + ".[wide#html]").value(0).value(0), QString::fromUtf8("Köln"));
}

// Bad pages and bad names: a clear error or no table, never a crash or a page's worth of memory per cell.
TEST(HtmlImport, BadPagesAndNames)
{
    TempFolder tmp;
    const QString folder = tmp.path("p");
    QDir().mkpath(folder);
    writeFile(folder + "/empty.htm", "");
    QByteArray noise(4096, '\0');
    for (qsizetype i = 0; i < noise.size(); ++i)
        noise[i] = char((i * 7919 + 13) % 251);
    writeFile(folder + "/noise.htm", noise);
    writeFile(folder + "/deep.htm", "<table><tr><td>x<tr><td>" + QByteArray("<div>").repeated(200000) + "y");
    writeFile(folder + "/nested.htm", "<table><tr><td>x<tr><td>" + QByteArray("<div><span>").repeated(200) + "y");
    // Elements HTML lets a page leave open are closed by what follows, so they nest no deeper.
    writeFile(folder + "/unclosed.htm", "<p>list<table><tr><td>a<td>b" + QByteArray("<tr><td><p>1<td><ul><li>x<li>y</ul>").repeated(5000));
    writeFile(folder + "/wide.htm", "<table><tr><td colspan=1000>a</td></tr>" + QByteArray("<tr><td colspan=1000>b</td></tr>").repeated(20000) + "</table>");
    writeFile(folder + "/narrow.htm", "<table><tr><td>a<tr><td>1</table>");
    {
        QFile big(folder + "/big.htm"); // sparse: no room on disk is taken
        ASSERT_TRUE(big.open(QIODevice::WriteOnly));
        ASSERT_TRUE(big.resize(formats::MaxHtmlPageBytes + 1));
    }
    const formats::Format &html = formats::formatFor("html import");
    EXPECT_EQ(html.tables(folder), QStringList({"big#htm", "deep#htm", "narrow#htm", "nested#htm", "unclosed#htm", "wide#htm"}));

    const struct {
        QString folder;
        QString table;
        int error;
    } cases[] = {
        {folder, "big#htm", Err::ExternalFormat},
        {folder, "deep#htm", Err::ExternalFormat},
        {folder, "wide#htm", Err::TooManyFields},
        {folder, "empty#htm", Err::ObjectNotFound},
        {folder, "noise.htm", Err::ObjectNotFound},
        {folder, "narrow#htm#2", Err::ObjectNotFound},
        {folder, "narrow#htm#0", Err::ObjectNotFound},
        {folder, "absent#htm", Err::ObjectNotFound},
        {folder, "../p/narrow.htm", Err::InvalidName},
        {folder + "/missing", "narrow#htm", Err::InvalidPath},
        {"", "narrow#htm", Err::InvalidPath},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.table.toStdString());
        EXPECT_EQ(errorNumber([&] { html.read(c.folder, c.table); }), c.error);
    }
    const struct {
        const char *table;
        qint64 rows;
        QList<QVariant> last;
    } readable[] = {
        {"nested#htm", 1, {"y"}},
        {"unclosed#htm", 5000, {1, "xy"}},
    };
    for (const auto &r : readable) {
        SCOPED_TRACE(r.table);
        std::unique_ptr<formats::Reader> reader = html.read(folder, r.table);
        QList<QVariant> row, last;
        qint64 rows = 0;
        for (; reader->next(row); ++rows)
            last = row;
        EXPECT_EQ(rows, r.rows);
        EXPECT_EQ(last, r.last);
    }
    // Every name form reaches the same table.
    for (const char *name : {"narrow#htm", "narrow.htm"})
        EXPECT_EQ(html.read(folder, name)->columns().first().name, "a") << name;
}

} // namespace
