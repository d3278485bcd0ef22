#include "exportvalues.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// Python's html.parser: the doctype, the declared charset, title, caption and every row's cells.
QJsonObject parsePage(const QString &path)
{
    const QByteArray json = readBack("/usr/bin/python3", {"-c", R"(
import html.parser, json, sys
class Page(html.parser.HTMLParser):
    def __init__(self):
        super().__init__()
        self.found = {'doctype': None, 'charset': None, 'title': None, 'caption': None, 'rows': []}
        self.element = None
        self.text = ''
    def handle_decl(self, decl):
        self.found['doctype'] = decl
    def handle_starttag(self, tag, attrs):
        if tag == 'meta':
            self.found['charset'] = dict(attrs).get('charset')
        elif tag == 'tr':
            self.found['rows'].append([])
        elif tag in ('title', 'caption', 'th', 'td'):
            self.element, self.text = tag, ''
    def handle_endtag(self, tag):
        if tag != self.element:
            return
        if tag in ('th', 'td'):
            self.found['rows'][-1].append([tag, self.text])
        else:
            self.found[tag] = self.text
        self.element = None
    def handle_data(self, data):
        if self.element:
            self.text += data
page = Page()
page.feed(open(sys.argv[1], encoding='utf-8', newline='').read())
page.close()
print(json.dumps(page.found))
)",
                                                     path});
    return QJsonDocument::fromJson(json).object();
}

QString isoText(const QDateTime &when)
{
    return when.toString(when.time() == QTime(0, 0) ? "yyyy-MM-dd" : "yyyy-MM-dd HH:mm:ss");
}

TEST(HtmlExport, ParserReadsBackEveryValue)
{
    TempFolder tmp;
    QDir().mkpath(tmp.path("out"));
    db::Database database = createExportValues(tmp.path("values.mdb"));
    database.execute(QStringLiteral("SELECT [name],[text],[memo],[number],[whole],[money],[flag],[when] INTO "
                                    "[HTML Export;DATABASE=%1;].[Values.htm] FROM [Values];")
                         .arg(tmp.path("out")));
    const QJsonObject page = parsePage(tmp.path("out/Values.htm"));
    QFile file(tmp.path("out/Values.htm"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_FALSE(file.readAll().contains('\r')) << "an HTML parser reads a raw CR LF as LF";
    EXPECT_EQ(page["doctype"].toString(), "DOCTYPE html");
    EXPECT_EQ(page["charset"].toString(), "utf-8");
    EXPECT_EQ(page["title"].toString(), "Values");
    EXPECT_EQ(page["caption"].toString(), "Values");

    const QJsonArray rows = page["rows"].toArray();
    ASSERT_EQ(rows.size(), exportCases().size() + 1);
    QStringList names;
    for (const QJsonValue &cell : rows[0].toArray()) {
        EXPECT_EQ(cell.toArray()[0].toString(), "th");
        names << cell.toArray()[1].toString();
    }
    EXPECT_EQ(names, QStringList({"name", "text", "memo", "number", "whole", "money", "flag", "when"}));

    for (qsizetype i = 0; i < exportCases().size(); ++i) {
        const ExportCase &c = exportCases()[i];
        QStringList cells;
        for (const QJsonValue &cell : rows[i + 1].toArray()) {
            EXPECT_EQ(cell.toArray()[0].toString(), "td") << c.name;
            cells << cell.toArray()[1].toString();
        }
        ASSERT_EQ(cells.size(), 8) << c.name;
        EXPECT_EQ(cells[0], c.name);
        EXPECT_EQ(cells[1], c.text.toString()) << c.name;
        EXPECT_EQ(cells[2], c.memo.toString()) << c.name;
        const QVariant numbers[] = {c.number, c.whole, c.money};
        for (int n = 0; n < 3; ++n) {
            if (numbers[n].isNull())
                EXPECT_EQ(cells[3 + n], "") << c.name;
            else
                EXPECT_EQ(cells[3 + n].toDouble(), numbers[n].toDouble()) << c.name << ": " << cells[3 + n].toStdString();
        }
        EXPECT_EQ(cells[6], c.flag.isNull() ? "" : c.flag.toBool() ? "True" : "False") << c.name;
        EXPECT_EQ(cells[7], c.when.isNull() ? "" : isoText(c.when.toDateTime())) << c.name;
    }
}

// Gnumeric's HTML importer folds white space as a browser does (and its CSV then splits a kept CR), so the
// rows holding line breaks or a lone tab are left to the parser above.
TEST(HtmlExport, SsconvertReadsTheTable)
{
    TempFolder tmp;
    db::Database database = createExportValues(tmp.path("values.mdb"));
    database.execute(QStringLiteral("SELECT [name],[text],[memo],[number],[whole] INTO "
                                    "[HTML Export;DATABASE=%1;].[Values.htm] FROM [Values] WHERE [name] NOT IN ('crlf','tab');")
                         .arg(tmp.path(".")));
    readBack("ssconvert", {"-T", "Gnumeric_stf:stf_csv", tmp.path("Values.htm"), tmp.path("values.csv")});
    const QList<QStringList> rows = csvFileRows(tmp.path("values.csv"));
    QList<ExportCase> cases = exportCases();
    cases.removeIf([](const ExportCase &c) { return QString(c.name) == "crlf" || QString(c.name) == "tab"; });
    ASSERT_EQ(rows.size(), cases.size() + 1);
    EXPECT_EQ(rows[0], QStringList({"name", "text", "memo", "number", "whole"}));
    for (qsizetype i = 0; i < cases.size(); ++i) {
        const ExportCase &c = cases[i];
        const QStringList &cells = rows[i + 1];
        ASSERT_EQ(cells.size(), 5) << c.name;
        EXPECT_EQ(cells[0], c.name);
        EXPECT_EQ(cells[1], c.text.toString()) << c.name;
        EXPECT_EQ(cells[2], c.memo.toString()) << c.name;
        EXPECT_EQ(cells[3].toDouble(), c.number.toDouble()) << c.name;
        EXPECT_EQ(cells[4].toDouble(), c.whole.toDouble()) << c.name;
    }
}

// The wizard passes the source's name with ".htm"; the page is titled without it. Names holding markup
// show as written.
TEST(HtmlExport, FileTitleAndNames)
{
    TempFolder tmp;
    db::Database database = createExportValues(tmp.path("values.mdb"));
    const struct {
        QString table;
        QString file;
        QString title;
    } cases[] = {
        {"phonebook.htm", "phonebook.htm", "phonebook"},
        {"phonebook.HTML", "phonebook.HTML", "phonebook"},
        {"list#htm", "list.htm", "list"},
        {"plain", "plain.htm", "plain"},
        {"R&D <2>.htm", "R&D <2>.htm", "R&D <2>"},
    };
    for (const auto &c : cases) {
        database.execute(QStringLiteral("SELECT [name] AS [a<b>&\"c\"] INTO [HTML Export;DATABASE=%1;].[%2] "
                                        "FROM [Values] WHERE [name] = 'markup';")
                             .arg(tmp.path("."), c.table));
        ASSERT_TRUE(QFile::exists(tmp.path(c.file))) << c.file.toStdString();
        const QJsonObject page = parsePage(tmp.path(c.file));
        EXPECT_EQ(page["title"].toString(), c.title);
        EXPECT_EQ(page["caption"].toString(), c.title);
        const QJsonArray rows = page["rows"].toArray();
        ASSERT_EQ(rows.size(), 2);
        EXPECT_EQ(rows[0].toArray()[0].toArray()[1].toString(), "a<b>&\"c\"");
        EXPECT_EQ(rows[1].toArray()[0].toArray()[1].toString(), "markup");
    }
}

// DATABASE= names the folder: it must be given, absolute and present; an existing page is never touched.
TEST(HtmlExport, TargetFolderRules)
{
    TempFolder tmp;
    db::Database database = createExportValues(tmp.path("values.mdb"));
    QFile existing(tmp.path("taken.htm"));
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.write("someone's page");
    existing.close();

    const struct {
        QString folder;
        QString table;
        int error;
    } cases[] = {
        {tmp.path("."), "taken.htm", db::Err::TableExists},
        {"", "list.htm", db::Err::InvalidPath},
        {"relative", "list.htm", db::Err::InvalidPath},
        {tmp.path("missing"), "list.htm", db::Err::InvalidPath},
        {tmp.path("values.mdb"), "list.htm", db::Err::InvalidPath},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(errorNumber([&] {
                      database.execute(QStringLiteral("SELECT [name] INTO [HTML Export;DATABASE=%1;].[%2] FROM [Values];")
                                           .arg(c.folder, c.table));
                  }),
                  c.error)
            << c.folder.toStdString();
    }
    ASSERT_TRUE(existing.open(QIODevice::ReadOnly));
    EXPECT_EQ(existing.readAll(), "someone's page");
    QStringList files = QDir(tmp.path(".")).entryList(QDir::Files);
    files.removeIf([](const QString &name) { return name.startsWith("values.mdb"); });
    EXPECT_EQ(files, QStringList({"taken.htm"}));
    EXPECT_FALSE(QFile::exists("list.htm"));
}

} // namespace
