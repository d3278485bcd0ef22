// dBASE and FoxPro tables written by SELECT ... INTO, read back by gnumeric's ssconvert and by dbfread
// (python3-dbfread, under the system's Python).
#include "exportvalues.h"
#include "testutil.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>
#include <csignal>

#include <sys/resource.h>

using namespace db;

namespace {

const QStringList dBaseTypes = {"dBase III", "dBase IV", "dBase 5.0"};
const QStringList foxTypes = {"FoxPro 2.0", "FoxPro 2.5", "FoxPro 2.6", "FoxPro 3.0"};

QStringList allTypes()
{
    return dBaseTypes + foxTypes;
}

bool isVisual(const QString &type)
{
    return type == "FoxPro 3.0";
}

QString memoSuffix(const QString &type)
{
    return type.startsWith("FoxPro") ? ".fpt" : ".dbt";
}

QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Every record as JSON: dates in ISO form, currency as a number. dbfread leaves FoxPro's null flags to
// the caller: a set bit makes its field Null. dbfread 2.0.7 counts a dBASE IV memo's 8-byte lead twice
// (the length it stores includes the lead), so its memo reader is given the stored length less 8.
const char *dbfreadScript = R"(
import datetime, decimal, json, struct, sys
import dbfread, dbfread.memo

def db4memo(self, index):
    if index <= 0:
        return None
    self._seek(index * 512)
    lead, length = struct.unpack('<LL', self._read(8))
    if lead != 0x0008FFFF:
        raise ValueError('block %d has no memo lead' % index)
    return self._read(length - 8)
dbfread.memo.DB4MemoFile.__getitem__ = db4memo

def plain(value):
    if isinstance(value, (datetime.date, datetime.datetime)):
        return value.isoformat()
    if isinstance(value, decimal.Decimal):
        return float(value)
    if isinstance(value, bytes):
        return value.hex()
    return value

table = dbfread.DBF(sys.argv[1], char_decode_errors='strict')
names = [f.name for f in table.fields if f.name != '_NullFlags']
rows = []
for record in table:
    flags = record.get('_NullFlags', b'')
    row = {}
    for i, name in enumerate(names):
        null = i // 8 < len(flags) and flags[i // 8] >> (i % 8) & 1
        row[name] = None if null else plain(record[name])
    rows.append(row)
print(json.dumps({'version': table.header.dbversion, 'codepage': table.header.language_driver,
                  'fields': [[f.name, f.type, f.length, f.decimal_count] for f in table.fields], 'rows': rows}))
)";

QJsonObject dbfread(const QString &path)
{
    return QJsonDocument::fromJson(readBack("/usr/bin/python3", {"-c", dbfreadScript, path})).object();
}

// ssconvert's text of every cell, a row a list.
QJsonArray ssconvertRows(const QString &path, const QString &scratch)
{
    const QString csv = QDir(scratch).filePath("sheet.csv");
    QFile::remove(csv);
    readBack("ssconvert", {"--export-type=Gnumeric_stf:stf_csv", path, csv});
    return QJsonDocument::fromJson(readBack("/usr/bin/python3", {"-c",
                                                                 "import csv, json, sys\n"
                                                                 "print(json.dumps(list(csv.reader(open(sys.argv[1], newline='', encoding='utf-8')))))",
                                                                 csv}))
        .array();
}

class XBaseExport : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QDir().mkpath(out);
        database = createExportValues(tmp.path("values.mdb"));
    }

    void exportAs(const QString &type, const QString &fields, const QString &table = "Values.dbf",
                  const QString &where = " WHERE [name] <> 'length255'")
    {
        database.execute(QStringLiteral("SELECT %1 INTO [%2;DATABASE=%3;].[%4] FROM [Values]%5;")
                             .arg(fields, type, out, table, where));
    }

    // Every file of the target folder, temporary ones included.
    QStringList filesInOut() const { return QDir(out).entryList(QDir::Files | QDir::Hidden, QDir::Name); }

    TempFolder tmp;
    QString out = tmp.path("out");
    Database database;
};

// What a case reads back as: the older versions have no Null but blanks (empty text, no number), an
// empty memo takes no block, D fields keep the day, FoxPro 3.0's DateTime the time too.
QJsonObject expectedRow(int row, const ExportCase &c, const QString &type)
{
    const bool visual = isVisual(type);
    auto orNull = [](const QVariant &v, const QJsonValue &value) { return v.isNull() ? QJsonValue() : value; };
    QJsonObject o;
    o["row"] = row;
    o["name"] = QString::fromUtf8(c.name);
    o["text"] = c.text.isNull() && !visual ? QJsonValue("") : orNull(c.text, c.text.toString());
    o["memo"] = c.memo.toString().isEmpty() ? QJsonValue() : QJsonValue(c.memo.toString());
    o["number"] = orNull(c.number, c.number.toDouble());
    o["whole"] = orNull(c.whole, c.whole.toInt());
    o["money"] = orNull(c.money, c.money.toDouble());
    o["flag"] = orNull(c.flag, c.flag.toBool());
    const QDateTime when = c.when.toDateTime();
    o["when"] = orNull(c.when, visual ? when.toString("yyyy-MM-ddTHH:mm:ss") : when.toString("yyyy-MM-dd"));
    return o;
}

TEST_F(XBaseExport, DbfreadReadsBackEveryValueOfEveryVersion)
{
    for (const QString &type : allTypes()) {
        SCOPED_TRACE(type.toStdString());
        QDir(out).removeRecursively();
        QDir().mkpath(out);
        exportAs(type, "[row],[name],[text],[memo],[number],[whole],[money],[flag],[when]");
        EXPECT_EQ(filesInOut().join(" "), "Values.dbf Values" + memoSuffix(type));
        const QJsonObject table = dbfread(QDir(out).filePath("Values.dbf"));
        const int version = type == "FoxPro 3.0" ? 0x30 : type.startsWith("FoxPro") ? 0xF5 : type == "dBase III" ? 0x83 : 0x8B;
        EXPECT_EQ(table["version"].toInt(), version);
        EXPECT_EQ(table["codepage"].toInt(), 0x03); // Windows-1252
        const QJsonArray rows = table["rows"].toArray();
        ASSERT_EQ(rows.size(), exportCases().size() - 1); // less the 255-character case
        int row = 0;
        int line = 0;
        for (const ExportCase &c : exportCases()) {
            ++row;
            if (QByteArray(c.name) == "length255")
                continue;
            const QJsonObject got = rows[line++].toObject();
            const QJsonObject want = expectedRow(row, c, type);
            for (const QString &key : want.keys())
                EXPECT_EQ(got[key], want[key]) << c.name << " " << key.toStdString() << ": "
                                               << QJsonDocument(QJsonObject{{"got", got[key]}}).toJson().toStdString();
        }
    }
}

// ssconvert reads no memos and no FoxPro 3.0 fields; it shows a blank number as 0 and a blank date as
// its blanks, so Null is left to the dbfread test.
TEST_F(XBaseExport, SsconvertReadsBackTheFieldsOfTheOlderVersions)
{
    for (const QString &type : dBaseTypes + foxTypes.mid(0, 3)) {
        SCOPED_TRACE(type.toStdString());
        QDir(out).removeRecursively();
        QDir().mkpath(out);
        exportAs(type, "[row],[name],[text],[number],[whole],[money],[flag],[when]");
        const QJsonArray rows = ssconvertRows(QDir(out).filePath("Values.dbf"), tmp.path(""));
        ASSERT_EQ(rows.size(), exportCases().size()); // the name row, less the 255-character case
        EXPECT_EQ(rows[0].toArray().toVariantList(),
                  QVariantList({"row", "name", "text", "number", "whole", "money", "flag", "when"}));
        int line = 0;
        for (const ExportCase &c : exportCases()) {
            if (QByteArray(c.name) == "length255")
                continue;
            const QJsonArray got = rows[++line].toArray();
            EXPECT_EQ(got[1].toString(), QString::fromUtf8(c.name));
            EXPECT_EQ(got[2].toString(), c.text.toString()) << c.name;
            const QVariant numbers[] = {c.number, c.whole, c.money};
            for (int i = 0; i < 3; ++i) {
                if (!numbers[i].isNull()) {
                    EXPECT_NEAR(got[3 + i].toString().toDouble(), numbers[i].toDouble(),
                                std::abs(numbers[i].toDouble()) * 1e-15)
                        << c.name << " " << got[3 + i].toString().toStdString();
                }
            }
            EXPECT_EQ(got[6].toString(), c.flag.isNull() ? "" : c.flag.toBool() ? "TRUE" : "FALSE") << c.name;
            EXPECT_EQ(got[7].toString().trimmed(), c.when.toDateTime().toString("yyyy/MM/dd")) << c.name;
        }
    }
}

// A list of n fields, each the row number under its own name.
QString manyFields(int n)
{
    QStringList fields;
    for (int i = 1; i <= n; ++i)
        fields << QStringLiteral("[row] AS [f%1]").arg(i);
    return fields.join(',');
}

// The failures a new table can meet: each gives its error, naming the field and row where it has
// them, and leaves no file behind, temporary or not; the same table one step inside the limit is written.
TEST_F(XBaseExport, LimitsFailCleanlyAndTheirEdgesAreWritten)
{
    struct Case {
        const char *what;
        QStringList types;
        QString fields;
        QString where;
        int error;         // 0: written
        QString mentioned; // in the error's text
    };
    const QList<Case> cases = {
        {"254 characters fit", allTypes(), "[text]", " WHERE [name] = 'length254'", 0, ""},
        {"255 characters do not", allTypes(), "[text]", " WHERE [name] = 'length255'", 3163, "Field 'text', row 1"},
        {"a character without a place in 1252", allTypes(), "[name],[text],[memo]",
         " WHERE [row] >= 3 AND [row] <> 10 ORDER BY [row]", 3421, "Field 'memo', row 9"},
        {"11 digits in N(11)", allTypes().mid(0, 6), "[whole]", " WHERE [row] = 13", 0, ""},
        {"12 characters do not fit", allTypes().mid(0, 6), "[whole]", " WHERE [row] = 14", 3163, "Field 'whole', row 1"},
        {"an Integer takes 32 bits", {"FoxPro 3.0"}, "[whole]", " WHERE [row] IN (4, 5)", 0, ""},
        {"and no more", {"FoxPro 3.0"}, "[whole]", " WHERE [row] = 13", 3163, "Field 'whole', row 1"},
        {"128 fields in dBASE III", {"dBase III"}, manyFields(128), "", 0, ""},
        {"129 fields in dBASE III", {"dBase III"}, manyFields(129), "", 3190, ""},
        {"255 fields elsewhere", QStringList(allTypes()).mid(1), manyFields(255), "", 0, ""},
        {"256 fields elsewhere", QStringList(allTypes()).mid(1), manyFields(256), "", 3190, ""},
    };
    database.execute(QString::fromUtf8("INSERT INTO [Values] ([row],[name],[text],[memo]) VALUES (12, 'greek', 'plain', 'Ω')"));
    database.execute("INSERT INTO [Values] ([row],[name],[whole]) VALUES (13, 'wide', 99999999999)");
    database.execute("INSERT INTO [Values] ([row],[name],[whole]) VALUES (14, 'wider', -10000000000)");
    for (const Case &c : cases) {
        for (const QString &type : c.types) {
            SCOPED_TRACE(std::string(c.what) + " " + type.toStdString());
            QDir(out).removeRecursively();
            QDir().mkpath(out);
            QString message;
            const int error = errorNumber([&] {
                try {
                    exportAs(type, c.fields, "Values.dbf", c.where);
                } catch (const EngineError &e) {
                    message = e.description();
                    throw;
                }
            });
            EXPECT_EQ(error, c.error) << message.toStdString();
            EXPECT_TRUE(message.contains(c.mentioned)) << message.toStdString();
            if (c.error)
                EXPECT_EQ(filesInOut(), QStringList());
            else
                EXPECT_EQ(dbfread(QDir(out).filePath("Values.dbf"))["fields"].toArray().size(),
                          c.fields.count(" AS ") + !c.fields.contains(" AS ") + isVisual(type)); // + null flags
        }
    }
}

TEST_F(XBaseExport, TargetsThatCannotBeWrittenAreRefused)
{
    struct Case {
        const char *what;
        QString database;
        QString table;
        QStringList existing; // files in the folder beforehand
        int error;
    };
    const QList<Case> cases = {
        {"the table exists", out, "Values.dbf", {"Values.dbf"}, 3010},
        {"its memo file exists", out, "Values.dbf", {"Values.fpt"}, 3010},
        {"no folder named", "", "Values.dbf", {}, 3044},
        {"a relative folder", "out", "Values.dbf", {}, 3044},
        {"a missing folder", tmp.path("missing"), "Values.dbf", {}, 3044},
        {"a path for a table name", out, "../Values.dbf", {}, 3125},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QDir(out).removeRecursively();
        QDir().mkpath(out);
        for (const QString &name : c.existing) {
            QFile f(QDir(out).filePath(name));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("another program's");
        }
        const int error = errorNumber([&] {
            database.execute(QStringLiteral("SELECT [name],[memo] INTO [FoxPro 2.6;DATABASE=%1;].[%2] FROM [Values];")
                                 .arg(c.database, c.table));
        });
        EXPECT_EQ(error, c.error);
        EXPECT_EQ(filesInOut(), c.existing);
        for (const QString &name : c.existing)
            EXPECT_EQ(fileBytes(QDir(out).filePath(name)), "another program's");
        EXPECT_FALSE(QFileInfo::exists(tmp.path("Values.dbf")));
    }
}

// Names become at most ten letters, digits and "_", starting with a letter, unique; the file is named
// by the table, with or without its suffix.
TEST_F(XBaseExport, NamesAreMadeLegal)
{
    exportAs("dBase IV",
             "[row] AS [customer number],[name] AS [customer name],[memo] AS [e-mail],[flag] AS [ok?],"
             "[number] AS [2nd],[whole] AS [_id],[money] AS [état]",
             "People", "");
    const QJsonArray fields = dbfread(QDir(out).filePath("People.dbf"))["fields"].toArray();
    QStringList names;
    for (const QJsonValue &f : fields)
        names << f.toArray()[0].toString();
    EXPECT_EQ(names, QStringList({"customer_n", "customer_1", "e_mail", "ok_", "F2nd", "F_id", "F_tat"}));
    EXPECT_EQ(filesInOut(), QStringList({"People.dbf", "People.dbt"}));
}

// FoxPro 3.0 marks a memo of bytes as such, so a reader hands the bytes back undecoded.
TEST_F(XBaseExport, FoxPro3KeepsBinaryMemos)
{
    database.execute("CREATE TABLE Blobs ([id] LONG, [data] LONGBINARY)");
    QByteArray all;
    for (int i = 0; i < 256; ++i)
        all += char(i);
    const QByteArray values[] = {all, QByteArray(1000, '\x1a'), QByteArray()};
    Recordset rows = database.openRecordset("Blobs", RecordsetType::Dynaset);
    for (int i = 0; i < 3; ++i) {
        rows.addNew();
        rows.setValue("id", i);
        rows.setValue("data", i < 2 ? QVariant(values[i]) : QVariant());
        rows.update();
    }
    database.execute(QStringLiteral("SELECT [id],[data] INTO [FoxPro 3.0;DATABASE=%1;].[Blobs.dbf] FROM [Blobs];").arg(out));
    const QJsonArray got = dbfread(QDir(out).filePath("Blobs.dbf"))["rows"].toArray();
    ASSERT_EQ(got.size(), 3);
    EXPECT_EQ(got[0].toObject()["data"].toString(), QString::fromLatin1(all.toHex()));
    EXPECT_EQ(got[1].toObject()["data"].toString(), QString::fromLatin1(values[1].toHex()));
    EXPECT_TRUE(got[2].toObject()["data"].isNull());
}

TEST_F(XBaseExport, AnEmptySourceGivesATableWithoutRecords)
{
    for (const QString &type : allTypes()) {
        SCOPED_TRACE(type.toStdString());
        QDir(out).removeRecursively();
        QDir().mkpath(out);
        exportAs(type, "[name],[memo]", "Values.dbf", " WHERE [row] < 0");
        const QJsonObject table = dbfread(QDir(out).filePath("Values.dbf"));
        EXPECT_EQ(table["rows"].toArray().size(), 0);
        EXPECT_EQ(table["fields"].toArray().size(), 2 + isVisual(type));
        EXPECT_EQ(fileBytes(QDir(out).filePath("Values.dbf")).back(), '\x1a');
        EXPECT_EQ(fileBytes(QDir(out).filePath("Values" + memoSuffix(type))).size(), 512);
    }
}

// A disk that fills while the memo file is written: 3051, and neither file is left, finished or not.
TEST_F(XBaseExport, AWriteFailingMidwayLeavesNothing)
{
    struct rlimit before;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
    const auto oldHandler = signal(SIGXFSZ, SIG_IGN); // a write past the limit fails instead of ending us
    struct rlimit small = before;
    small.rlim_cur = 8192; // the 10 KB memo cannot be written
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const int error = errorNumber([&] { exportAs("dBase IV", "[name],[memo]"); });
    setrlimit(RLIMIT_FSIZE, &before);
    signal(SIGXFSZ, oldHandler);
    EXPECT_EQ(error, Err::DiskIO);
    EXPECT_EQ(filesInOut(), QStringList());
}

} // namespace
