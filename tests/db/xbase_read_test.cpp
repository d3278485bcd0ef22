// dBASE and FoxPro tables read through the engine: the files this program's export writes, files written
// by python3-dbf (under the system's Python), and damaged files, each opened as a folder of tables.
#include "exportvalues.h"
#include "testutil.h"

#include <QDir>
#include <QFile>
#include <QtEndian>

#include <cmath>

using namespace db;

namespace {

const QStringList allTypes = {"dBase III", "dBase IV", "dBase 5.0", "FoxPro 2.0", "FoxPro 2.5", "FoxPro 2.6",
                              "FoxPro 3.0"};

QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// The folder opened as an external database of the type.
Database openFolder(const QString &folder, const QString &type)
{
    return Engine::instance().defaultWorkspace().openDatabase(folder, false, true, type + ";");
}

QStringList userTables(Database &database)
{
    QStringList names;
    for (const TableDef &t : database.tableDefs().items()) {
        if (!(t.attributes() & TableAttr::SystemObject))
            names << t.name();
    }
    return names;
}

QList<QVariantList> rowsOf(Database &database, const QString &sql)
{
    QList<QVariantList> rows;
    Recordset rs = database.openRecordset(sql, RecordsetType::Snapshot);
    for (; !rs.eof(); rs.moveNext()) {
        QVariantList row;
        for (int i = 0; i < rs.fieldCount(); ++i)
            row << rs.value(i);
        rows << row;
    }
    return rows;
}

// A date and time as a clock on the wall shows it, whatever its time zone.
QString clock(const QVariant &when)
{
    return when.toDateTime().toString("yyyy-MM-dd hh:mm:ss");
}

QMap<QString, FieldType> typesOf(Database &database, const QString &table)
{
    QMap<QString, FieldType> types;
    for (const FieldSchema &f : database.tableDefs()[table].schema().fields)
        types.insert(f.name, f.type);
    return types;
}

class XBaseRead : public ::testing::Test
{
protected:
    void SetUp() override { QDir().mkpath(folder); }

    QString path(const QString &name) const { return QDir(folder).filePath(name); }

    TempFolder tmp;
    QString folder = tmp.path("dbf");
};

// Every value the export writes comes back: Null, and the blanks the older versions write for it and for
// empty text, read as Null; dates keep the day, FoxPro 3.0's date and time the second.
TEST_F(XBaseRead, EveryExportedValueOfEveryVersionReadsBack)
{
    Database values = createExportValues(tmp.path("values.mdb"));
    for (const QString &type : allTypes) {
        SCOPED_TRACE(type.toStdString());
        QDir(folder).removeRecursively();
        QDir().mkpath(folder);
        values.execute(QStringLiteral("SELECT * INTO [%1;DATABASE=%2;].[Values.dbf] FROM [Values] "
                                      "WHERE [name] <> 'length255';")
                           .arg(type, folder));
        const bool visual = type == "FoxPro 3.0";
        Database source = openFolder(folder, type);
        EXPECT_EQ(userTables(source), QStringList({"Values"}));
        const FieldType whole = visual ? FieldType::Long : FieldType::Double; // N(11) may pass a Long's range
        const QMap<QString, FieldType> types = {
            {"row", whole},
            {"name", FieldType::Text},
            {"text", FieldType::Text},
            {"memo", FieldType::Memo},
            {"number", FieldType::Double},
            {"whole", whole},
            {"money", visual ? FieldType::Currency : FieldType::Double},
            {"flag", FieldType::Boolean},
            {"when", FieldType::Date},
        };
        EXPECT_EQ(typesOf(source, "Values"), types);
        const QList<QVariantList> rows = rowsOf(source, "SELECT * FROM [Values] ORDER BY [row]");
        ASSERT_EQ(rows.size(), exportCases().size() - 1);
        int line = 0;
        for (const ExportCase &c : exportCases()) {
            if (QByteArray(c.name) == "length255")
                continue;
            const QVariantList &got = rows[line++];
            auto blankIsNull = [](const QVariant &v) { return v.toString().isEmpty() ? QVariant() : v; };
            const QVariant when = c.when.isNull() || visual ? c.when : QVariant(QDateTime(c.when.toDateTime().date(), QTime(0, 0)));
            const QVariantList texts = {QString::fromUtf8(c.name), blankIsNull(c.text), blankIsNull(c.memo)};
            EXPECT_EQ(got.mid(1, 3), texts) << c.name;
            const QVariant numbers[] = {c.number, c.whole, c.money};
            for (int i = 0; i < 3; ++i) {
                EXPECT_EQ(got[4 + i].isNull(), numbers[i].isNull()) << c.name << " column " << 4 + i;
                EXPECT_EQ(got[4 + i].toDouble(), numbers[i].toDouble()) << c.name << " column " << 4 + i;
            }
            EXPECT_EQ(got[7], c.flag) << c.name;
            EXPECT_EQ(clock(got[8]), clock(when)) << c.name;
            EXPECT_EQ(got[8].isNull(), when.isNull()) << c.name;
        }
    }
}

// Files of another program: dBASE III, FoxPro 2 and FoxPro 3.0 with memos, each in its own code page,
// a deleted record left out, FoxPro 3.0's Null flags and binary memo.
const char *dbfScript = R"(
import dbf, datetime, os, sys
out = sys.argv[1]
def make(name, spec, kind, cp, rows, deleted=()):
    t = dbf.Table(os.path.join(out, name), spec, dbf_type=kind, codepage=cp)
    t.open(dbf.READ_WRITE)
    for r in rows:
        t.append(r)
    for i in deleted:
        dbf.delete(t[i])
    t.close()
make('dbase3', 'name C(20); qty N(5,0); price N(10,2); born D; ok L; note M', 'db3', 'cp437',
     [('M\u00fcller \u00bd', 12, 3.25, datetime.date(1970, 1, 2), True, 'a memo\r\nof two lines'),
      ('deleted', 1, 1.0, None, False, ''),
      ('plain', None, None, None, None, 'x' * 1500)], deleted=(1,))
make('foxpro', 'name C(20); qty N(5,0); price F(12,3); born D; ok L; note M', 'fp', 'cp850',
     [('\u00c6r\u00f8 \u00a4', -7, -1.5, datetime.date(2000, 2, 29), False, '\u00e6' * 700)])
make('visual', 'name C(20) null; qty I; money Y; at T null; ratio B; note M null; pic M binary', 'vfp', 'cp1252',
     [('\u20ac \u00e9', 5, 12.25, datetime.datetime(2020, 1, 2, 10, 11, 12), 0.1, 'memo text', b'\x00\x01\xff'),
      (None, -3, -0.01, None, -2.5, None, b'')])
)";

TEST_F(XBaseRead, FilesWrittenByAnotherProgramRead)
{
    readBack("/usr/bin/python3", {"-c", dbfScript, folder});
    struct Case {
        const char *table;
        QMap<QString, FieldType> types;
        QList<QVariantList> rows;
    };
    const QDateTime born(QDate(1970, 1, 2), QTime(0, 0));
    const QList<Case> cases = {
        {"dbase3",
         {{"NAME", FieldType::Text}, {"QTY", FieldType::Long}, {"PRICE", FieldType::Double},
          {"BORN", FieldType::Date}, {"OK", FieldType::Boolean}, {"NOTE", FieldType::Memo}},
         {{QString::fromUtf8("Müller ½"), 12, 3.25, born, true, QString("a memo\r\nof two lines")},
          {"plain", QVariant(), QVariant(), QVariant(), QVariant(), QString(1500, 'x')}}},
        {"foxpro",
         {{"NAME", FieldType::Text}, {"QTY", FieldType::Long}, {"PRICE", FieldType::Double},
          {"BORN", FieldType::Date}, {"OK", FieldType::Boolean}, {"NOTE", FieldType::Memo}},
         {{QString::fromUtf8("Ærø ¤"), -7, -1.5, QDateTime(QDate(2000, 2, 29), QTime(0, 0)), false,
           QString(700, QChar(0xE6))}}},
        {"visual",
         {{"NAME", FieldType::Text}, {"QTY", FieldType::Long}, {"MONEY", FieldType::Currency},
          {"AT", FieldType::Date}, {"RATIO", FieldType::Double}, {"NOTE", FieldType::Memo},
          {"PIC", FieldType::LongBinary}},
         {{QString::fromUtf8("€ é"), 5, 12.25, QDateTime(QDate(2020, 1, 2), QTime(10, 11, 12)), 0.1,
           QString("memo text"), QByteArray("\x00\x01\xff", 3)},
          {QVariant(), -3, -0.01, QVariant(), -2.5, QVariant(), QVariant()}}},
    };
    Database source = openFolder(folder, "FoxPro 3.0");
    EXPECT_EQ(userTables(source), QStringList({"dbase3", "foxpro", "visual"}));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.table);
        EXPECT_EQ(typesOf(source, c.table), c.types);
        const QList<QVariantList> rows = rowsOf(source, QStringLiteral("SELECT * FROM [%1]").arg(c.table));
        ASSERT_EQ(rows.size(), c.rows.size());
        for (qsizetype r = 0; r < rows.size(); ++r) {
            for (qsizetype i = 0; i < c.rows[r].size(); ++i) {
                const QVariant &want = c.rows[r][i];
                const QVariant &got = rows[r][i];
                EXPECT_EQ(got.isNull(), want.isNull()) << "row " << r << " field " << i;
                if (want.typeId() == QMetaType::Double) {
                    EXPECT_DOUBLE_EQ(got.toDouble(), want.toDouble()) << "row " << r << " field " << i;
                } else if (want.typeId() == QMetaType::QDateTime) {
                    EXPECT_EQ(clock(got), clock(want)) << "row " << r << " field " << i;
                } else if (want.typeId() == QMetaType::QByteArray) {
                    EXPECT_EQ(got.toByteArray(), want.toByteArray()) << "row " << r << " field " << i;
                } else if (!want.isNull()) {
                    EXPECT_EQ(got.toString(), want.toString()) << "row " << r << " field " << i;
                }
            }
        }
    }
}

// A table is named by its file's base name; the name with its suffix, or with "#" for the dot, and in
// another case, finds it too, through SQL as through an opened folder.
TEST_F(XBaseRead, TablesGoByTheirBaseNames)
{
    Database values = createExportValues(tmp.path("values.mdb"));
    values.execute(QStringLiteral("SELECT [name] INTO [dBase IV;DATABASE=%1;].[People] FROM [Values];").arg(folder));
    ASSERT_TRUE(QFile::rename(path("People.dbf"), path("PEOPLE.DBF")));
    for (const QString &table : QStringList{"People", "people.dbf", "PEOPLE#dbf"}) {
        SCOPED_TRACE(table.toStdString());
        const QList<QVariantList> rows =
            rowsOf(values, QStringLiteral("SELECT Count(*) FROM [dBase IV;DATABASE=%1].[%2]").arg(folder, table));
        ASSERT_EQ(rows.size(), 1);
        EXPECT_EQ(rows[0][0].toInt(), exportCases().size());
    }
    Database source = openFolder(folder, "dBase IV");
    EXPECT_EQ(userTables(source), QStringList({"PEOPLE"}));
    EXPECT_EQ(errorNumber([&] { rowsOf(values, QStringLiteral("SELECT * FROM [dBase IV;DATABASE=%1].[Nobody]").arg(folder)); }),
              Err::ObjectNotFound);
}

// Text is decoded by the code page the header's language mark names; an unknown mark or none reads as
// Windows-1252. Byte 0x9B differs in each of the three.
TEST_F(XBaseRead, TheLanguageMarkChoosesTheCodePage)
{
    readBack("/usr/bin/python3", {"-c", dbfScript, tmp.path("")});
    QByteArray table = fileBytes(tmp.path("dbase3.dbf"));
    const int name = qFromLittleEndian<quint16>(table.constData() + 8) + 1; // the first record's first field
    table[name] = char(0x9B);
    const struct {
        quint8 mark;
        QString text;
    } cases[] = {
        {0x01, QString::fromUtf8("¢")}, {0x1B, QString::fromUtf8("¢")}, {0x02, QString::fromUtf8("ø")},
        {0x10, QString::fromUtf8("ø")}, {0x03, QString::fromUtf8("›")}, {0x57, QString::fromUtf8("›")},
        {0x00, QString::fromUtf8("›")}, {0x26, QString::fromUtf8("›")},
    };
    Database values = createExportValues(tmp.path("values.mdb"));
    QFile::copy(tmp.path("dbase3.dbt"), path("marked.dbt"));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.mark);
        table[29] = char(c.mark);
        QFile::remove(path("marked.dbf"));
        writeBytes(path("marked.dbf"), table);
        const QList<QVariantList> rows =
            rowsOf(values, QStringLiteral("SELECT [NAME] FROM [dBase III;DATABASE=%1].[marked]").arg(folder));
        ASSERT_EQ(rows.size(), 2);
        EXPECT_EQ(rows[0][0].toString().left(1), c.text);
    }
}

// Damaged files: each gives its error, naming the file, without a crash or an allocation the file does
// not justify. The good table is FoxPro 2.6 with a memo: fields name C(20), memo M(10).
TEST_F(XBaseRead, DamagedFilesAreRefusedWithTheirReason)
{
    Database values = createExportValues(tmp.path("values.mdb"));
    values.execute(QStringLiteral("SELECT [name],[memo] INTO [FoxPro 2.6;DATABASE=%1;].[Good.dbf] FROM [Values] "
                                  "ORDER BY [row];")
                       .arg(tmp.path(""))); // beside the folder: each case copies it in
    const QByteArray good = fileBytes(tmp.path("Good.dbf"));
    const QByteArray memo = fileBytes(tmp.path("Good.fpt"));
    const int headerLength = qFromLittleEndian<quint16>(good.constData() + 8);
    const int recordLength = qFromLittleEndian<quint16>(good.constData() + 10);
    auto with = [](QByteArray bytes, int at, const QByteArray &put) { return bytes.replace(at, put.size(), put); };
    auto le32 = [](quint32 v) {
        QByteArray b(4, '\0');
        qToLittleEndian(v, b.data());
        return b;
    };
    auto le16 = [](quint16 v) {
        QByteArray b(2, '\0');
        qToLittleEndian(v, b.data());
        return b;
    };
    QByteArray noise(4096, '\0');
    for (int i = 0; i < noise.size(); ++i)
        noise[i] = char((i * 2654435761u) >> 13);
    const int memoRecord = 11; // memo10k: its memo pointer is the last field
    const int memoField = headerLength + (memoRecord - 1) * recordLength + 21;
    const int memoLead = memo.size() - (10240 + 8 + 63) / 64 * 64; // its memo is the file's last
    struct Case {
        const char *what;
        QByteArray dbf;
        QByteArray fpt;
        int error;
        QString mentioned;
        bool hasMemoFile = true;
    };
    const QList<Case> cases = {
        {"an empty file", QByteArray(), memo, Err::ExternalFormat, "shorter than an xBase header"},
        {"random bytes", noise, memo, Err::ExternalFormat, "Good.dbf"},
        {"a wrong version byte", with(good, 0, "\x01"), memo, Err::ExternalFormat, "0x01"},
        {"a billion records in a small file", with(good, 4, le32(1000000000)), memo, Err::ExternalFormat,
         "counts 1000000000 records"},
        {"one record more than the file holds", with(good, 4, le32(exportCases().size() + 1)), memo,
         Err::ExternalFormat, "more than the file"},
        {"a header past the end", with(good, 8, le16(60000)), memo, Err::ExternalFormat, "header length"},
        {"records of no length", with(good, 10, le16(0)), memo, Err::ExternalFormat, "records are 0 bytes"},
        {"records shorter than their fields", with(good, 10, le16(10)), memo, Err::ExternalFormat, "fields take"},
        {"an unknown field type", with(good, 32 + 11, "Z"), memo, Err::ExternalFormat, "unknown type 'Z'"},
        {"a date field of the wrong width", with(good, 32 + 11, "D"), memo, Err::ExternalFormat, "20 bytes wide"},
        {"a truncated file", good.left(headerLength + 3 * recordLength + 5), memo, Err::ExternalFormat, "Good.dbf"},
        {"a memo pointer past the end", with(good, memoField, "    999999"), memo, Err::ExternalFormat, "Good.fpt"},
        {"a memo pointer into the memo header", with(good, memoField, "         1"), memo, Err::ExternalFormat,
         "outside the file"},
        {"a memo length past the end", good, with(memo, memoLead + 4, QByteArray("\x7f\xff\xff\xff", 4)),
         Err::ExternalFormat, "Good.fpt"},
        {"a truncated memo file", good, memo.left(memo.size() - 100), Err::ExternalFormat, "Good.fpt"},
        {"an empty memo file", good, QByteArray(), Err::ExternalFormat, "Good.fpt"},
        {"no memo file", good, QByteArray(), Err::FileNotFound, "Good.dbt", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QDir(folder).removeRecursively();
        QDir().mkpath(folder);
        writeBytes(path("Good.dbf"), c.dbf);
        if (c.hasMemoFile)
            writeBytes(path("Good.fpt"), c.fpt);
        QString message;
        const int error = errorNumber([&] {
            try {
                rowsOf(values, QStringLiteral("SELECT * FROM [FoxPro 2.6;DATABASE=%1].[Good]").arg(folder));
            } catch (const EngineError &e) {
                message = e.description();
                throw;
            }
        });
        EXPECT_EQ(error, c.error) << message.toStdString();
        EXPECT_TRUE(message.contains(c.mentioned)) << message.toStdString();
    }
}

} // namespace
