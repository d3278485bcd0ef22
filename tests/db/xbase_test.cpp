// dBASE and FoxPro tables written by SELECT ... INTO, read back by gnumeric's ssconvert and by dbfread.
#include "exportvalues.h"
#include "testutil.h"

#include "formats/xbaselayout.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>

using namespace db;
using db::formats::XField;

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
    return self._read(length - 8)
dbfread.memo.DB4MemoFile.__getitem__ = db4memo

def plain(value):
    if isinstance(value, (datetime.date, datetime.datetime)):
        return value.isoformat()
    if isinstance(value, decimal.Decimal):
        return float(value)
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

    void TearDown() override { if (qEnvironmentVariableIsSet("XBASE_KEEP")) QDir().rename(out, "/tmp/x/kept"); }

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
        int row = 0;
        for (const ExportCase &c : exportCases()) {
            ++row;
            if (QByteArray(c.name) == "length255")
                continue;
            ASSERT_LT(row - 1 - (row > 10), rows.size());
            const QJsonObject got = rows[row - 1 - (row > 10)].toObject();
            const QJsonObject want = expectedRow(row, c, type);
            for (const QString &key : want.keys())
                EXPECT_EQ(got[key], want[key]) << c.name << " " << key.toStdString() << ": "
                                               << QJsonDocument(QJsonObject{{"got", got[key]}}).toJson().toStdString();
        }
        EXPECT_EQ(rows.size(), exportCases().size() - 1);
    }
}

} // namespace
