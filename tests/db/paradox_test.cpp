#include "exportvalues.h"
#include "testutil.h"

#include "formats/format.h"

#include <QDir>
#include <QProcess>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>

namespace {

// The table as pxlib reads it (with its memo file when there is one).
QJsonObject pxdump(const QString &table)
{
    QStringList args{table};
    const QString memo = table.left(table.size() - 2) + "mb";
    if (QFileInfo::exists(memo))
        args << memo;
    const QJsonDocument json = QJsonDocument::fromJson(readBack(PROSPECTRA_PXDUMP, args));
    EXPECT_TRUE(json.isObject()) << table.toStdString();
    return json.object();
}

// The rows of the table as gnumeric's ssconvert reads it, each cell as the text of its CSV export (the
// bytes it makes of a memo's leader need not be UTF-8). Its Paradox importer fails now and then on the
// very same file ("Could not read header"), so a failed run is tried again.
QList<QStringList> ssconvertRows(const QString &table)
{
    const QString csv = table + ".csv";
    QProcess ssconvert;
    for (int attempt = 0; attempt < 30 && !QFileInfo::exists(csv); ++attempt) {
        ssconvert.start("ssconvert", {"--import-type=Gnumeric_paradox:paradox", "--export-type=Gnumeric_stf:stf_csv",
                                      table, csv});
        ssconvert.waitForFinished(60000);
    }
    if (!QFileInfo::exists(csv)) {
        ADD_FAILURE() << "ssconvert cannot read " << table.toStdString() << ": "
                      << ssconvert.readAllStandardError().toStdString();
        return {};
    }
    const QJsonArray rows = QJsonDocument::fromJson(
                                readBack("/usr/bin/python3", {"-c", "import csv, json, sys\n"
                                                                    "print(json.dumps(list(csv.reader(open(sys.argv[1], "
                                                                    "newline='', encoding='utf-8', errors='replace')))))",
                                                              csv}))
                                .array();
    QFile::remove(csv);
    QList<QStringList> result;
    for (const QJsonValue &row : rows) {
        QStringList cells;
        for (const QJsonValue &cell : row.toArray())
            cells << cell.toString();
        result << cells;
    }
    return result;
}

QStringList folderEntries(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
}

void exportTable(db::Database &database, const QString &type, const QString &folder, const QString &fields,
                 const QString &table = "Values", const QString &target = "Values.db")
{
    database.execute(QStringLiteral("SELECT %1 INTO [%2;DATABASE=%3;].[%4] FROM [%5];")
                         .arg(fields, type, folder, target, table));
}

} // namespace


namespace {

// What a version stores the Values table's columns as, and what its readers can take.
struct VersionCase {
    const char *type;
    int fileVersion;   // as pxlib reports it
    int codePage;      // 3.x headers have no place for one
    QStringList columns;
    QList<int> fieldTypes;
};

const QList<VersionCase> &versionCases()
{
    // 3.x holds no memos; 5.x's Long cannot take the Values table's smallest whole number (a limit case).
    static const QList<VersionCase> cases = {
        {"Paradox 3.x", 30, 0, {"name", "text", "number", "whole", "money", "flag", "when"}, {1, 1, 6, 6, 5, 3, 2}},
        {"Paradox 4.x", 40, 1252, {"name", "text", "memo", "number", "whole", "money", "flag", "when"},
         {1, 1, 12, 6, 6, 5, 3, 2}},
        {"Paradox 5.x", 50, 1252, {"name", "text", "memo", "number", "money", "flag", "when"}, {1, 1, 12, 6, 5, 9, 21}},
    };
    return cases;
}

QVariant caseValue(const ExportCase &c, const QString &column)
{
    const QHash<QString, QVariant> values = {{"name", QString::fromUtf8(c.name)}, {"text", c.text}, {"memo", c.memo},
                                             {"number", c.number}, {"whole", c.whole}, {"money", c.money},
                                             {"flag", c.flag}, {"when", c.when}};
    return values.value(column);
}

bool isNumberColumn(const QString &column)
{
    return column == "number" || column == "whole" || column == "money";
}

bool fiveOrLater(const VersionCase &v)
{
    return v.fileVersion >= 50;
}

// The value pxlib gives for a case. It tells no blank number from 0 and shows a blank date as day 0.
QJsonValue pxlibExpected(const VersionCase &v, const QString &column, const QVariant &value)
{
    if (isNumberColumn(column))
        return value.isNull() ? 0.0 : value.toDouble();
    if (column == "when") {
        if (fiveOrLater(v))
            return value.isNull() ? "-001-12-31 00:00:00" : value.toDateTime().toString("yyyy-MM-dd hh:mm:ss");
        return value.isNull() ? "0000-00-00" : value.toDateTime().toString("yyyy-MM-dd");
    }
    if (value.isNull() || (value.typeId() == QMetaType::QString && value.toString().isEmpty()))
        return QJsonValue(); // an empty text is a blank one in Paradox
    if (column == "flag")
        return fiveOrLater(v) ? QJsonValue(value.toBool()) : QJsonValue(value.toBool() ? -1 : 0);
    return value.toString();
}

// The cell gnumeric shows for a case; nothing where it cannot tell (memos live in the .mb file, which
// it does not read; its serial days shift dates before March 1900 and take a blank Date as day 0; a 3.x
// header names no code page, so it cannot know how to read letters beyond ASCII).
std::optional<QString> gnumericExpected(const VersionCase &v, const QString &column, const QVariant &value)
{
    if (column == "memo")
        return std::nullopt;
    const QString text = value.toString();
    if (v.codePage == 0 && std::any_of(text.begin(), text.end(), [](QChar ch) { return ch.unicode() > 0x7F; }))
        return std::nullopt;
    if (value.isNull())
        return column == "when" && !fiveOrLater(v) ? std::nullopt : std::optional<QString>(QString());
    if (column == "when") {
        const QDateTime when = value.toDateTime();
        if (fiveOrLater(v) && when.date() < QDate(1900, 3, 1))
            return std::nullopt;
        return when.toString(fiveOrLater(v) && when.time() != QTime(0, 0) ? "yyyy/MM/dd hh:mm:ss" : "yyyy/MM/dd");
    }
    if (column == "flag")
        return fiveOrLater(v) ? (value.toBool() ? "TRUE" : "FALSE") : (value.toBool() ? "-1" : "0");
    return value.toString();
}

TEST(ParadoxExport, EveryValueReadsBackInEachVersion)
{
    TempFolder tmp;
    db::Database database = createExportValues(tmp.path("values.mdb"));
    for (const VersionCase &v : versionCases()) {
        SCOPED_TRACE(v.type);
        const QString folder = tmp.path(QString(v.type).replace(' ', '_'));
        QDir().mkpath(folder);
        exportTable(database, v.type, folder, "[" + v.columns.join("],[") + "]");

        const QJsonObject table = pxdump(folder + "/Values.db");
        EXPECT_EQ(table["version"].toInt(), v.fileVersion);
        EXPECT_EQ(table["filetype"].toInt(), 2); // unkeyed
        EXPECT_EQ(table["codepage"].toInt(), v.codePage);
        EXPECT_EQ(table["records"].toInt(), exportCases().size());
        const QJsonArray fields = table["fields"].toArray();
        ASSERT_EQ(fields.size(), v.columns.size());
        for (qsizetype i = 0; i < fields.size(); ++i) {
            EXPECT_EQ(fields[i]["name"].toString(), v.columns[i]);
            EXPECT_EQ(fields[i]["type"].toInt(), v.fieldTypes[i]) << v.columns[i].toStdString();
        }
        const QJsonArray rows = table["rows"].toArray();
        ASSERT_EQ(rows.size(), exportCases().size());
        for (qsizetype r = 0; r < rows.size(); ++r) {
            const ExportCase &c = exportCases()[r];
            for (qsizetype i = 0; i < v.columns.size(); ++i) {
                const QJsonValue expected = pxlibExpected(v, v.columns[i], caseValue(c, v.columns[i]));
                const QJsonValue got = rows[r].toArray()[i];
                if (expected.isDouble())
                    EXPECT_DOUBLE_EQ(got.toDouble(), expected.toDouble()) << c.name << " " << v.columns[i].toStdString();
                else
                    EXPECT_EQ(got, expected) << c.name << " " << v.columns[i].toStdString();
            }
        }

        const QList<QStringList> cells = ssconvertRows(folder + "/Values.db");
        ASSERT_EQ(cells.size(), exportCases().size() + 1);
        for (qsizetype r = 0; r < exportCases().size(); ++r) {
            const ExportCase &c = exportCases()[r];
            for (qsizetype i = 0; i < v.columns.size(); ++i) {
                const std::optional<QString> expected = gnumericExpected(v, v.columns[i], caseValue(c, v.columns[i]));
                if (!expected)
                    continue;
                const QString got = cells[r + 1].value(i);
                if (isNumberColumn(v.columns[i]) && !expected->isEmpty())
                    EXPECT_DOUBLE_EQ(got.toDouble(), expected->toDouble()) << c.name << " " << v.columns[i].toStdString();
                else
                    EXPECT_EQ(got, *expected) << c.name << " " << v.columns[i].toStdString();
            }
        }
    }
}

} // namespace
