/*
 * Exports tables to Paradox files through the engine's SELECT ... INTO and checks the results with
 * outside readers: pxlib, through a helper that dumps a table as JSON, and gnumeric's ssconvert,
 * through a CSV export. versionCases holds, for each version, the file version, header code page,
 * exported columns and the field type codes pxlib must report. pxlibExpected and gnumericExpected
 * turn each ExportCase value into what that reader shows. Further tests push format limits, failed
 * exports, name rewriting, binary and GUID fields and an empty source, checking error numbers and
 * that no files are left behind.
 */
#include "exportvalues.h"
#include "testutil.h"

#include "formats/format.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <cmath>

namespace {

// The table as pxlib reads it (with its memo file when there is one).
QJsonObject pxdump(const QString &table)
{
    // The memo path replaces the last two characters of the table path with "mb", so the table
    // path must end in a two-letter suffix such as .db. The memo file is passed only when it
    // exists.
    QStringList args{table};
    const QString memo = table.left(table.size() - 2) + "mb";
    if (QFileInfo::exists(memo))
        args << memo;
    // Output that is not a JSON object fails the check, but the call still returns, with an empty
    // object.
    const QJsonDocument json = QJsonDocument::fromJson(readBack(PROSPECTRA_PXDUMP, args));
    EXPECT_TRUE(json.isObject()) << table.toStdString();
    return json.object();
}

// The rows of the table as gnumeric's ssconvert reads it, each cell as the text of its CSV export (the
// bytes it makes of a memo field need not be UTF-8). Its Paradox importer fails now and then on the
// very same file ("Could not read header"), so a failed run is tried again.
QList<QStringList> ssconvertRows(const QString &table)
{
    const QString csv = table + ".csv";
    QProcess ssconvert;
    // Retries while no CSV exists, for at most 30 runs of up to 60 seconds each, reusing one
    // QProcess.
    for (int attempt = 0; attempt < 30 && !QFileInfo::exists(csv); ++attempt) {
        ssconvert.start("ssconvert", {"--import-type=Gnumeric_paradox:paradox",
                                      "--export-type=Gnumeric_stf:stf_csv", table, csv});
        ssconvert.waitForFinished(60000);
    }
    // After the last failed run, the error output of that run is reported and no rows are
    // returned, so callers' size checks fail as well.
    if (!QFileInfo::exists(csv)) {
        ADD_FAILURE() << "ssconvert cannot read " << table.toStdString() << ": "
                      << ssconvert.readAllStandardError().toStdString();
        return {};
    }
    // The first row holds the field names, so a table of n records gives n + 1 rows.
    const QList<QStringList> result = csvFileRows(csv);
    // The CSV is removed because a leftover one would make the next call on the same table skip
    // running ssconvert.
    QFile::remove(csv);
    return result;
}

QStringList folderEntries(const QString &folder)
{
    // Lists file names only, hidden ones included, so a leftover temporary file shows up in the
    // emptiness checks.
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
}

// Makes no folder itself. Callers create it, and the failed-export cases depend on the engine
// meeting a missing folder.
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
    int fileVersion; // as pxlib reports it
    int codePage;    // 3.x headers have no place for one
    // The columns exported for this version, in field order.
    QStringList columns;
    // Field type codes as pxlib reports them, one per column and in the same order.
    QList<int> fieldTypes;
};

// Built once on first use and shared by the tests. The 5.x case drops 'whole', and 3.x drops
// 'memo'.
const QList<VersionCase> &versionCases()
{
    // 3.x holds no memos; 5.x's Long cannot take the Values table's smallest whole number (a limit case).
    static const QList<VersionCase> cases = {
        {"Paradox 3.x",
         30,
         0,
         {"name", "text", "number", "whole", "money", "flag", "when"},
         {1, 1, 6, 6, 5, 3, 2}},
        {"Paradox 4.x",
         40,
         1252,
         {"name", "text", "memo", "number", "whole", "money", "flag", "when"},
         {1, 1, 12, 6, 6, 5, 3, 2}},
        {"Paradox 5.x",
         50,
         1252,
         {"name", "text", "memo", "number", "money", "flag", "when"},
         {1, 1, 12, 6, 5, 9, 21}},
    };
    return cases;
}

// Looks up the case's value for a column. An unknown column gives an invalid QVariant.
QVariant caseValue(const ExportCase &c, const QString &column)
{
    const QHash<QString, QVariant> values = {{"name", QString::fromUtf8(c.name)},
                                             {"text", c.text},
                                             {"memo", c.memo},
                                             {"number", c.number},
                                             {"whole", c.whole},
                                             {"money", c.money},
                                             {"flag", c.flag},
                                             {"when", c.when}};
    return values.value(column);
}

// The columns whose values are compared as doubles, and for which pxlib shows a blank as 0.
bool isNumberColumn(const QString &column)
{
    return column == "number" || column == "whole" || column == "money";
}

bool fiveOrLater(const VersionCase &v)
{
    // Version 50 and up, which among the cases means 5.x only.
    return v.fileVersion >= 50;
}

// The value pxlib gives for a case. It tells no blank number from 0 and shows a blank date as day 0.
QJsonValue pxlibExpected(const VersionCase &v, const QString &column, const QVariant &value)
{
    // pxlib shows a blank number as 0, so Null is expected as 0.0.
    if (isNumberColumn(column))
        return value.isNull() ? 0.0 : value.toDouble();
    if (column == "when") {
        // 5.x dates carry a time, and a blank shows as the fixed text "-001-12-31 00:00:00".
        // Earlier versions show only the date, and a blank as "0000-00-00".
        if (fiveOrLater(v))
            return value.isNull() ? "-001-12-31 00:00:00"
                                  : value.toDateTime().toString("yyyy-MM-dd hh:mm:ss");
        return value.isNull() ? "0000-00-00" : value.toDateTime().toString("yyyy-MM-dd");
    }
    if (value.isNull() || (value.typeId() == QMetaType::QString && value.toString().isEmpty()))
        return QJsonValue(); // an empty text is a blank one in Paradox
    // The flag is a bool in 5.x and a Short of -1 or 0 before it.
    if (column == "flag")
        return fiveOrLater(v) ? QJsonValue(value.toBool()) : QJsonValue(value.toBool() ? -1 : 0);
    return value.toString();
}

// The cell gnumeric shows for a case; nothing where it cannot tell (its serial days shift dates before
// March 1900 and take a blank Date as day 0; a 3.x header names no code page, so it cannot know how to
// read letters beyond ASCII).
std::optional<QString> gnumericExpected(const VersionCase &v, const QString &column, const QVariant &value)
{
    const QString text = value.toString();
    // A 3.x header has no code page (codePage 0), so any character beyond ASCII makes the cell
    // unknown, and it is skipped.
    if (v.codePage == 0 &&
        std::any_of(text.begin(), text.end(), [](QChar ch) { return ch.unicode() > 0x7F; }))
        return std::nullopt;
    // A blank shows as an empty cell, except a pre-5.x date, which gnumeric shows as day 0 and so
    // is skipped.
    if (value.isNull())
        return column == "when" && !fiveOrLater(v) ? std::nullopt : std::optional<QString>(QString());
    if (column == "when") {
        const QDateTime when = value.toDateTime();
        // 5.x dates before 1900-03-01 are skipped because gnumeric's serial days shift them.
        if (fiveOrLater(v) && when.date() < QDate(1900, 3, 1))
            return std::nullopt;
        // The time is shown only for 5.x and only when it is not midnight. For example, 2020-01-02
        // 00:00 shows as "2020/01/02".
        return when.toString(fiveOrLater(v) && when.time() != QTime(0, 0) ? "yyyy/MM/dd hh:mm:ss"
                                                                          : "yyyy/MM/dd");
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
        // Exports just this version's columns, bracketed and comma-joined, into the version's own
        // folder.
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
                // Double expectations are compared with a tolerance, and everything else (text,
                // bools, Nulls) exactly.
                if (expected.isDouble())
                    EXPECT_DOUBLE_EQ(got.toDouble(), expected.toDouble())
                        << c.name << " " << v.columns[i].toStdString();
                else
                    EXPECT_EQ(got, expected) << c.name << " " << v.columns[i].toStdString();
            }
        }

        // gnumeric reads a memo field's leader and pointer as text of uncertain bytes: it gets the table
        // without them.
        QStringList columns = v.columns;
        // gnumeric gets a second export without the memo column, written to a sibling folder
        // ending in _plain.
        columns.removeAll("memo");
        const QString plain = folder + "_plain";
        QDir().mkpath(plain);
        exportTable(database, v.type, plain, "[" + columns.join("],[") + "]");
        const QList<QStringList> cells = ssconvertRows(plain + "/Values.db");
        // One header row of names, plus one row per case.
        ASSERT_EQ(cells.size(), exportCases().size() + 1);
        for (qsizetype r = 0; r < exportCases().size(); ++r) {
            const ExportCase &c = exportCases()[r];
            ASSERT_EQ(cells[r + 1].size(), columns.size()) << c.name;
            for (qsizetype i = 0; i < columns.size(); ++i) {
                const std::optional<QString> expected =
                    gnumericExpected(v, columns[i], caseValue(c, columns[i]));
                // Cells gnumeric cannot show faithfully are left unchecked.
                if (!expected)
                    continue;
                const QString got = cells[r + 1][i];
                // An empty expected number means a blank and is compared as text, because a blank
                // would otherwise read as 0.
                if (isNumberColumn(columns[i]) && !expected->isEmpty())
                    EXPECT_DOUBLE_EQ(got.toDouble(), expected->toDouble())
                        << c.name << " " << columns[i].toStdString();
                else
                    EXPECT_EQ(got, *expected) << c.name << " " << columns[i].toStdString();
            }
        }
    }
}

// A memo for row n: leader-only, shared-block and own-block lengths in turn, each text its own.
QString memoFor(int n)
{
    // Rows 1 to 200 get 11 to 15 characters. Later rows get (n × 37) mod 2600, from 0 to 2599
    // characters: n = 300 gives 11100 mod 2600 = 700, and n = 2600 gives 0.
    const int length =
        n <= 200 ? 11 + n % 5 : (n * 37) % 2600; // a run of one-chunk memos fills a block's entries
    // Starts with the row number and a colon so each memo differs. Letters cycle a–z by position,
    // with é at each position divisible by 97. The final cut also trims the prefix when the length
    // is shorter than it, down to an empty memo.
    QString memo = QStringLiteral("%1:").arg(n);
    while (memo.size() < length)
        memo += memo.size() % 97 == 0 ? QChar(0xE9) : QChar(char16_t('a' + memo.size() % 26));
    return memo.left(length);
}

TEST(ParadoxExport, ThousandsOfRowsAndMemosSpanBlocks)
{
    TempFolder tmp;
    db::Database database = db::Engine::instance().defaultWorkspace().createDatabase(tmp.path("big.mdb"));
    database.execute("CREATE TABLE [Big] ([n] LONG, [memo] MEMO)");
    // Lets row 2600's zero-length memo be stored as an empty string instead of being refused.
    database.tableDefs().item("Big").fields().item("memo").setAllowZeroLength(true);
    const int count = 3000;
    db::Recordset rows = database.openRecordset("Big", db::RecordsetType::Dynaset);
    for (int n = 1; n <= count; ++n) {
        rows.addNew();
        rows.setValue("n", n);
        rows.setValue("memo", memoFor(n));
        rows.update();
    }
    QDir().mkpath(tmp.path("out"));
    exportTable(database, "Paradox 4.x", tmp.path("out"), "[n],[memo]", "Big", "Big.db");

    const QJsonObject table = pxdump(tmp.path("out/Big.db"));
    const QJsonArray read = table["rows"].toArray();
    ASSERT_EQ(read.size(), count);
    for (int n = 1; n <= count; ++n) {
        const QString memo = memoFor(n);
        ASSERT_EQ(read[n - 1].toArray()[0].toDouble(), n);
        // pxlib shows an empty memo as Null.
        ASSERT_EQ(read[n - 1].toArray()[1], memo.isEmpty() ? QJsonValue() : QJsonValue(memo)) << "row " << n;
    }
    const QList<QStringList> cells = ssconvertRows(tmp.path("out/Big.db"));
    ASSERT_EQ(cells.size(), count + 1);
    for (int n = 1; n <= count; ++n)
        ASSERT_EQ(cells[n].value(0), QString::number(n));
}

// A limit of the format at its edge and one past it: a one-row table exported in one version.
struct LimitCase {
    const char *what;
    const char *type;
    QString columns;  // the table's columns; the row's value goes in the first
    QString value;    // SQL literal
    QString select;   // the exported fields
    int error;        // 0: the export succeeds
    QString mentions; // what the error's text names
};

// Exports column a count times under the names f1 to f<count>, to reach a given number of fields.
QString manyFields(int count)
{
    QStringList fields;
    for (int i = 1; i <= count; ++i)
        fields << QStringLiteral("[a] AS [f%1]").arg(i);
    return fields.join(',');
}

// Sixteen TEXT(255) columns plus d of lastSize characters, so the record is 16 × 255 + lastSize
// bytes: 4090 for 10, and 4091 for 11.
QString wideRecord(int lastSize)
{
    QStringList columns;
    for (int i = 1; i <= 16; ++i)
        columns << QStringLiteral("[c%1] TEXT(255)").arg(i);
    return columns.join(", ") + QStringLiteral(", [d] TEXT(%1)").arg(lastSize);
}

QString wideFields()
{
    QStringList fields;
    for (int i = 1; i <= 16; ++i)
        fields << QStringLiteral("[c%1]").arg(i);
    return fields.join(',') + ",[d]";
}

TEST(ParadoxExport, LimitsAtTheEdgeAndOnePast)
{
    // Each limit appears once at its edge, where the export must succeed and read back, and once
    // just past it, with the error number and the text the error must mention.
    const QList<LimitCase> cases = {
        {"3.x memo of 255 characters", "Paradox 3.x", "[m] MEMO", "'" + QString(255, 'x') + "'", "[m]", 0,
         ""},
        {"3.x memo of 256 characters", "Paradox 3.x", "[m] MEMO", "'" + QString(256, 'x') + "'", "[m]", 3163,
         "Field 'm', row 1: 256 characters"},
        {"smallest Short", "Paradox 4.x", "[i] SHORT", "-32767", "[i]", 0, ""},
        {"Short's blank", "Paradox 4.x", "[i] SHORT", "-32768", "[i]", 3421, "Field 'i', row 1"},
        {"largest Long", "Paradox 5.x", "[l] LONG", "2147483647", "[l]", 0, ""},
        {"smallest Long", "Paradox 5.x", "[l] LONG", "-2147483647", "[l]", 0, ""},
        {"Long's blank", "Paradox 5.x", "[l] LONG", "-2147483648", "[l]", 3421, "Field 'l', row 1"},
        {"a letter Windows-1252 lacks", "Paradox 4.x", "[t] TEXT(20)", QString::fromUtf8("'Ω'"), "[t]", 3421,
         "Field 't', row 1"},
        {"255 fields", "Paradox 4.x", "[a] LONG", "1", manyFields(255), 0, ""},
        {"256 fields", "Paradox 4.x", "[a] LONG", "1", manyFields(256), 3190, ""},
        {"record of 4,090 bytes", "Paradox 4.x", wideRecord(10), "'x'", wideFields(), 0, ""},
        {"record of 4,091 bytes", "Paradox 4.x", wideRecord(11), "'x'", wideFields(), 3047, "4091"},
    };
    for (const LimitCase &c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder tmp;
        db::Database database =
            db::Engine::instance().defaultWorkspace().createDatabase(tmp.path("limit.mdb"));
        database.execute("CREATE TABLE [T] (" + c.columns + ")");
        // The first column name is the text up to the first ']' with the bracket put back, so "[m]
        // MEMO" gives "[m]" and the wide record gives "[c1]".
        const QString first = c.columns.section(']', 0, 0) + "]";
        database.execute("INSERT INTO [T] (" + first + ") VALUES (" + c.value + ")");
        QDir().mkpath(tmp.path("out"));
        try {
            exportTable(database, c.type, tmp.path("out"), c.select, "T", "T.db");
            EXPECT_EQ(c.error, 0);
            const QJsonObject table = pxdump(tmp.path("out/T.db"));
            EXPECT_EQ(table["records"].toInt(), 1);
            const QJsonValue value = table["rows"].toArray()[0].toArray()[0];
            // A quoted SQL literal is compared as the text between its quotes, and anything else
            // as a number.
            if (c.value.startsWith('\''))
                EXPECT_EQ(value.toString(), c.value.mid(1, c.value.size() - 2));
            else
                EXPECT_EQ(value.toDouble(), c.value.toDouble());
        } catch (const db::EngineError &e) {
            EXPECT_EQ(e.number(), c.error) << e.what();
            EXPECT_TRUE(e.description().contains(c.mentions)) << e.what();
            // A refused export leaves the output folder empty.
            EXPECT_EQ(folderEntries(tmp.path("out")), QStringList());
        }
    }
}

TEST(ParadoxExport, AFailedExportLeavesNothingBehind)
{
    TempFolder tmp;
    db::Database database = createExportValues(tmp.path("values.mdb"));
    const QString out = tmp.path("out");
    QDir().mkpath(out);
    const QString select = "SELECT [name],[memo] INTO [Paradox 4.x;DATABASE=%1;].[%2] FROM [Values];";
    struct Case {
        const char *what;
        QString folder;
        QString table;
        const char *existing; // a file already in the folder, which must stay as it was
        int error;
    };
    // Each case gives the error number the export must fail with. The first two put a file in the
    // way, and the rest name a bad folder or file name.
    const QList<Case> cases = {
        {"the table's file exists", out, "Values.db", "Values.db", 3010},
        {"its memo file exists", out, "Values.db", "Values.mb", 3010},
        {"no folder named", "", "Values.db", nullptr, 3044},
        {"a relative folder", "out", "Values.db", nullptr, 3044},
        {"a missing folder", tmp.path("missing"), "Values.db", nullptr, 3044},
        {"a name reaching outside the folder", out, "../Values.db", nullptr, 3125},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        if (c.existing) {
            QFile file(QDir(out).filePath(c.existing));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("another program's data");
        }
        EXPECT_EQ(errorNumber([&] { database.execute(QString(select).arg(c.folder, c.table)); }), c.error);
        // The folder holds only the file placed there beforehand, or nothing at all.
        EXPECT_EQ(folderEntries(out), c.existing ? QStringList{c.existing} : QStringList());
        // Lists the temporary folder itself, so nothing may be written beside out either.
        QStringList beside = folderEntries(tmp.path(""));
        beside.removeIf(
            [](const QString &name) { return name.startsWith("values.mdb"); }); // with its journal
        EXPECT_EQ(beside, QStringList());
        if (c.existing) {
            QFile file(QDir(out).filePath(c.existing));
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            EXPECT_EQ(file.readAll(), "another program's data");
            // Removed so the next case starts from an empty out.
            file.remove();
        }
    }

    // A value failing after thousands of rows, blocks and memos are written.
    database.execute("CREATE TABLE [Late] ([n] LONG, [memo] MEMO)");
    db::Recordset rows = database.openRecordset("Late", db::RecordsetType::Dynaset);
    // 2000 rows with 3000-character memos come before row 2001's Ω, which the limit cases show 4.x
    // text cannot take. The failure therefore comes after much of the table and memo file are
    // written.
    for (int n = 1; n <= 2001; ++n) {
        rows.addNew();
        rows.setValue("n", n);
        rows.setValue("memo", n == 2001 ? QString::fromUtf8("Ω") : QString(3000, 'm'));
        rows.update();
    }
    try {
        database.execute(
            QStringLiteral("SELECT [n],[memo] INTO [Paradox 4.x;DATABASE=%1;].[Late.db] FROM [Late];")
                .arg(out));
        ADD_FAILURE() << "the export succeeded";
    } catch (const db::EngineError &e) {
        EXPECT_EQ(e.number(), 3421);
        EXPECT_TRUE(e.description().contains("Field 'memo', row 2001")) << e.what();
    }
    // Nothing of the partial table or its memo file stays behind.
    EXPECT_EQ(folderEntries(out), QStringList());
}

TEST(ParadoxExport, NamesAreMadeLegal)
{
    TempFolder tmp;
    db::Database database = createExportValues(tmp.path("values.mdb"));
    QDir().mkpath(tmp.path("out"));
    // The wizard names the file ("phone list.db"); a bare table name gets the suffix.
    for (const QString target : {"phone list.db", "phone list"}) {
        SCOPED_TRACE(target.toStdString());
        database.execute(
            QStringLiteral("SELECT [text] AS [first name],[name] AS [a name longer than twenty-five "
                           "characters],[number] AS [first_name] INTO [Paradox 5.x;DATABASE=%1;].[%2] "
                           "FROM [Values];")
                .arg(tmp.path("out"), target));
        // Both targets produce the file "phone list.db". It is removed at the end of each round so
        // the next export does not find it in the way.
        const QJsonObject table = pxdump(tmp.path("out/phone list.db"));
        EXPECT_EQ(table["table"].toString(), "phone list");
        QStringList names;
        for (const QJsonValue &field : table["fields"].toArray())
            names << field["name"].toString();
        // Spaces become underscores and names are cut to 25 characters. A name equal to one
        // already taken gets a 1 appended, so the second first_name becomes first_name1.
        EXPECT_EQ(names, QStringList({"first_name", "a_name_longer_than_twenty", "first_name1"}));
        QFile::remove(tmp.path("out/phone list.db"));
    }
}

TEST(ParadoxExport, BinaryAndGuidFields)
{
    TempFolder tmp;
    db::Database database = db::Engine::instance().defaultWorkspace().createDatabase(tmp.path("bin.mdb"));
    database.execute("CREATE TABLE [B] ([n] LONG, [b] LONGBINARY, [g] GUID)");
    const QList<QByteArray> blobs = {QByteArray(), QByteArray("\0\x01\xff", 3), QByteArray(3000, '\x7f')};
    const QString guid = "{6F9619FF-8B86-D011-B42D-00C04FC964FF}";
    db::Recordset rows = database.openRecordset("B", db::RecordsetType::Dynaset);
    for (int n = 0; n < blobs.size(); ++n) {
        rows.addNew();
        rows.setValue("n", n);
        rows.setValue("b", blobs[n].isNull() ? QVariant() : QVariant(blobs[n]));
        rows.setValue("g", guid);
        rows.update();
    }
    QDir().mkpath(tmp.path("out"));
    exportTable(database, "Paradox 4.x", tmp.path("out"), "[n],[b],[g]", "B", "B.db");
    const QJsonObject table = pxdump(tmp.path("out/B.db"));
    const QJsonArray fields = table["fields"].toArray();
    EXPECT_EQ(fields[1]["type"].toInt(), 13); // binary blob, all of it in the .mb file
    EXPECT_EQ(fields[2]["type"].toInt(), 1);
    // The GUID is stored with the same type code as the text columns, 38 characters wide, which is
    // the length of its braced text form.
    EXPECT_EQ(fields[2]["size"].toInt(), 38);
    const QJsonArray read = table["rows"].toArray();
    ASSERT_EQ(read.size(), blobs.size());
    for (int n = 0; n < blobs.size(); ++n) {
        // pxlib shows a blob as hex text. The null blob, which is empty, shows as Null.
        const QJsonValue expected = blobs[n].isEmpty() ? QJsonValue() : QJsonValue(QString(blobs[n].toHex()));
        EXPECT_EQ(read[n].toArray()[1], expected) << n;
        EXPECT_EQ(read[n].toArray()[2].toString(), guid);
    }

    // 3.x knows no blobs.
    EXPECT_EQ(errorNumber([&] { exportTable(database, "Paradox 3.x", tmp.path("out"), "[n],[b]", "B", "B3.db"); }),
              3259);
    // The refused 3.x export leaves no B3.db behind.
    EXPECT_FALSE(QFileInfo::exists(tmp.path("out/B3.db")));
}

TEST(ParadoxExport, ASourceWithoutRowsMakesAnEmptyTable)
{
    TempFolder tmp;
    db::Database database = createExportValues(tmp.path("values.mdb"));
    QDir().mkpath(tmp.path("out"));
    // WHERE [row] < 0 selects no row, so only the field definitions are written.
    database.execute(QStringLiteral("SELECT [name],[memo] INTO [Paradox 4.x;DATABASE=%1;].[None.db] FROM [Values] "
                                    "WHERE [row] < 0;")
                         .arg(tmp.path("out")));
    const QJsonObject table = pxdump(tmp.path("out/None.db"));
    EXPECT_EQ(table["records"].toInt(), 0);
    EXPECT_EQ(table["fields"].toArray().size(), 2);
    EXPECT_EQ(QFileInfo(tmp.path("out/None.db")).size(), table["headersize"].toInt()); // no data block
    EXPECT_EQ(ssconvertRows(tmp.path("out/None.db")).size(), 1);                       // the names only

    // The folder lists the table for the engine, which reads it without a row.
    const db::formats::Format &format = db::formats::formatFor("paradox 4.x");
    EXPECT_EQ(format.tables(tmp.path("out")), QStringList{"None"});
    QList<QVariant> row;
    // next() returns false on its first call, because the table has no rows.
    EXPECT_FALSE(format.read(tmp.path("out"), "None.db")->next(row));
}

} // namespace
