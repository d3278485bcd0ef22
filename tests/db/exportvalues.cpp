#include "exportvalues.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QTemporaryDir>

namespace {

QVariant null()
{
    return QVariant();
}

QDateTime at(int y, int m, int d, int h = 0, int min = 0, int s = 0)
{
    return QDateTime(QDate(y, m, d), QTime(h, min, s));
}

} // namespace

const QList<ExportCase> &exportCases()
{
    static const QList<ExportCase> cases = {
        {"null", null(), null(), null(), null(), null(), null(), null()},
        {"empty", QString(""), QString(""), 0.0, 0, 0.0, false, at(2020, 1, 2)},
        {"quote", QString("O'Hara \"Jr\""), QString("said \"hi\""), -1.5, -7, -12.34, true, at(1899, 12, 30)},
        {"comma", QString("Smith, John"), QString("a,b,c"), 1e15, 2147483647, 922337203685477.5807, false,
         at(1900, 2, 28)},
        {"crlf", QString("line one\r\nline two"), QString("x\r\ny"), 0.1, -2147483647 - 1, 0.0001, true,
         at(2020, 1, 2, 10, 11, 12)},
        {"tab", QString("a\tb"), QString("\t"), 123456789.125, 1, 1.5, false, at(9999, 12, 31)},
        {"markup", QString("<&>"), QString("<b>&amp;</b>"), 3.25, 2, 2.5, true, at(1999, 12, 31, 23, 59, 59)},
        {"accents", QString::fromUtf8("é ü ß"), QString::fromUtf8("Ærø"), -0.5, 3, -0.01, false, at(1970, 1, 1)},
        {"length254", QString(254, 'a'), QString(254, 'm'), 254.0, 254, 254.0, true, null()},
        {"length255", QString(255, 'b'), QString(255, 'n'), 255.0, 255, 255.0, false, null()},
        {"memo10k", QString("short"), QString(10240, 'z'), 1e-7, 4, 1000000.0, true, at(2000, 2, 29)},
    };
    return cases;
}

QStringList exportColumns()
{
    return {"row", "name", "text", "memo", "number", "whole", "money", "flag", "when"};
}

db::Database createExportValues(const QString &path)
{
    db::Database database = db::Engine::instance().defaultWorkspace().createDatabase(path);
    database.execute("CREATE TABLE [Values] ([row] LONG, [name] TEXT(20), [text] TEXT(255), [memo] MEMO, "
                     "[number] DOUBLE, [whole] LONG, [money] CURRENCY, [flag] YESNO, [when] DATETIME)");
    for (const char *name : {"text", "memo"})
        database.tableDefs().item("Values").fields().item(name).setAllowZeroLength(true);
    db::Recordset rows = database.openRecordset("Values", db::RecordsetType::Dynaset);
    int row = 1;
    for (const ExportCase &c : exportCases()) {
        rows.addNew();
        rows.setValue("row", row++);
        rows.setValue("name", QString::fromUtf8(c.name));
        rows.setValue("text", c.text);
        rows.setValue("memo", c.memo);
        rows.setValue("number", c.number);
        rows.setValue("whole", c.whole);
        rows.setValue("money", c.money);
        rows.setValue("flag", c.flag);
        rows.setValue("when", c.when);
        rows.update();
    }
    return database;
}

QByteArray readBack(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    const bool finished = process.waitForFinished(60000);
    EXPECT_TRUE(finished && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0)
        << program.toStdString() << " " << arguments.join(' ').toStdString() << ": "
        << process.readAllStandardError().toStdString();
    return process.readAllStandardOutput();
}

QList<QStringList> csvFileRows(const QString &path)
{
    const QByteArray json = readBack("/usr/bin/python3", {"-c",
                                                          "import csv, json, sys\n"
                                                          "print(json.dumps(list(csv.reader(open(sys.argv[1], "
                                                          "newline='', encoding='utf-8', errors='replace')))))",
                                                          path});
    QList<QStringList> rows;
    for (const QJsonValue &row : QJsonDocument::fromJson(json).array()) {
        QStringList cells;
        for (const QJsonValue &cell : row.toArray())
            cells << cell.toString();
        rows << cells;
    }
    return rows;
}

QStringList sheetNames(const QString &workbook)
{
    QTemporaryDir scratch;
    const QString converted = scratch.filePath("book.gnumeric");
    readBack("ssconvert", {workbook, converted});
    const QByteArray json = readBack("/usr/bin/python3", {"-c", "import gzip, json, sys, xml.etree.ElementTree as ET\n"
                                                                "root = ET.parse(gzip.open(sys.argv[1]))\n"
                                                                "ns = {'gnm': 'http://www.gnumeric.org/v10.dtd'}\n"
                                                                "print(json.dumps([s.text for s in root.findall('.//gnm:SheetName', ns)]))",
                                                          converted});
    QStringList names;
    for (const QJsonValue &name : QJsonDocument::fromJson(json).array())
        names << name.toString();
    return names;
}
