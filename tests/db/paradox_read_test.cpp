/*
 * Reads Paradox tables back through the db::formats readers and checks their columns, types and
 * values against what the engine exported or another program wrote. Each test builds its source in
 * a temporary folder and exports it with exportTable, a SELECT ... INTO aimed at a Paradox connect
 * string. It then reads the result with readTable, which drains a Reader's next() into a
 * ReadTable. Several tests patch the written bytes with get16, put16 and put32 at header and block
 * offsets before reading, to steer the reader through code pages, block chains, deleted records
 * and damaged files. Expected values come from the same exportCases() list the export used,
 * adjusted for each version by expectedValue.
 */
#include "exportvalues.h"
#include "testutil.h"

#include "formats/format.h"
#include "valuecodec.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QtEndian>

#include <functional>

using db::FieldType;

namespace {

// A whole table held in memory: the reader's column list and every row in read order, each row a
// list of values in column order.
struct ReadTable {
    QList<db::formats::Column> columns;
    QList<QList<QVariant>> rows;
};

// Opens the table through the reader of the named connect type and calls next() until it returns
// false. The same row list is handed to each call, and appending copies it into rows. Any
// EngineError from read() or next() passes straight to the caller, which the damaged-file and
// lookup tests rely on to see the reader's own error.
ReadTable readTable(const QString &folder, const QString &table, const QString &type = "Paradox 5.x")
{
    std::unique_ptr<db::formats::Reader> reader = db::formats::formatFor(type).read(folder, table);
    ReadTable t{reader->columns(), {}};
    QList<QVariant> row;
    while (reader->next(row))
        t.rows << row;
    return t;
}

// Column names in the order the reader reports them, for comparing with the exported column list.
QStringList columnNames(const ReadTable &t)
{
    QStringList names;
    for (const db::formats::Column &c : t.columns)
        names << c.name;
    return names;
}

// Column types in reader order, compared against each version's expected type list.
QList<FieldType> columnTypes(const ReadTable &t)
{
    QList<FieldType> types;
    for (const db::formats::Column &c : t.columns)
        types << c.type;
    return types;
}

// Exports the given fields of a table to a Paradox file through the engine's SQL, with the connect
// type and folder in the bracketed target. fields is pasted into the statement as it stands, so
// callers bracket each name themselves. The folder is made first so that two exports into one
// folder, as in the base-name test, both find it.
void exportTable(db::Database &database, const QString &type, const QString &folder, const QString &fields,
                 const QString &table = "Values", const QString &target = "Values.db")
{
    QDir().mkpath(folder);
    database.execute(QStringLiteral("SELECT %1 INTO [%2;DATABASE=%3;].[%4] FROM [%5];")
                         .arg(fields, type, folder, target, table));
}

// Gives an empty array when the file cannot be opened, so a missing file yields no bytes instead
// of failing here.
QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// ASSERT_TRUE in a void helper returns only from this helper on failure, so the calling test goes
// on and fails later at the read.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Reads a little-endian 16-bit value at a byte offset. Nothing checks the bounds, so callers must
// keep at + 2 within the array.
quint16 get16(const QByteArray &bytes, qsizetype at)
{
    return qFromLittleEndian<quint16>(bytes.constData() + at);
}

void put16(QByteArray &bytes, qsizetype at, quint16 value)
{
    qToLittleEndian<quint16>(value, bytes.data() + at);
}

void put32(QByteArray &bytes, qsizetype at, quint32 value)
{
    qToLittleEndian<quint32>(value, bytes.data() + at);
}

const int BlockSize = 4096; // what the writer uses

// Byte offset of a data block numbered from 1: blocks start right after the header, whose size is
// the 16-bit value at offset 2, and follow each other back to back. With a 2048-byte header, block
// 3 starts at 2048 + 2 × 4096 = 10240.
qsizetype blockAt(const QByteArray &table, int block)
{
    return get16(table, 2) + qsizetype(block - 1) * BlockSize;
}

// What each version keeps of a column of the Values table.
struct VersionCase {
    // The connect type string, which is also used for the folder name and passed to exportTable.
    const char *type;
    // The columns exported for this version, in the order the reader must report them.
    QStringList columns;
    // The types the reader must report for those columns, matched index by index.
    QList<FieldType> types;
};

// Compares the connect string exactly, so only the 5.x case counts as five or later.
bool fiveOrLater(const VersionCase &v)
{
    return QByteArray(v.type) == "Paradox 5.x";
}

// A value read back: Paradox keeps no empty text, whole numbers before 5.x are Numbers, Yes/No a Short
// of -1 or 0 and a date its day.
QVariant expectedValue(const VersionCase &v, const QString &column, const QVariant &value)
{
    // A Null stays Null whatever the column or version.
    if (value.isNull())
        return {};
    // Text, memo and name columns: an empty string comes back as Null and any other text is
    // unchanged.
    if (value.typeId() == QMetaType::QString)
        return value.toString().isEmpty() ? QVariant() : value;
    // Before 5.x the flag is stored as a Short, so true is expected as -1 and false as 0. In 5.x
    // it comes back as a bool.
    if (column == "flag")
        return fiveOrLater(v) ? QVariant(value.toBool()) : QVariant(value.toBool() ? -1 : 0);
    // Only 5.x keeps the time of day. Earlier versions come back as midnight of the same date,
    // built with the same wallClock call the reader's values are compared with.
    if (column == "when") {
        const QDateTime when = value.toDateTime();
        return db::wallClock(when.date(), fiveOrLater(v) ? when.time() : QTime(0, 0));
    }
    // Every remaining column (number, whole, money) is expected as a double, whatever type the
    // case stored it as.
    return value.toDouble();
}

// Looks up the case's value for a column. The hash is rebuilt on every call, and a column not in
// it gives an invalid QVariant.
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

TEST(ParadoxRead, EveryExportReadsBackWithItsValues)
{
    TempFolder tmp;
    db::Database database = createExportValues(tmp.path("values.mdb"));
    const FieldType T = FieldType::Text, M = FieldType::Memo, D = FieldType::Double, C = FieldType::Currency,
                    I = FieldType::Integer, B = FieldType::Boolean, W = FieldType::Date;
    // 3.x holds no memos; 5.x's Long cannot take the table's smallest whole number.
    const QList<VersionCase> cases = {
        {"Paradox 3.x", {"name", "text", "number", "whole", "money", "flag", "when"}, {T, T, D, D, C, I, W}},
        {"Paradox 4.x",
         {"name", "text", "memo", "number", "whole", "money", "flag", "when"},
         {T, T, M, D, D, C, I, W}},
        {"Paradox 5.x", {"name", "text", "memo", "number", "money", "flag", "when"}, {T, T, M, D, C, B, W}},
    };
    // Each version is exported to its own folder named after the connect string with spaces turned
    // into underscores, such as Paradox_4.x, which the SQL read at the end of the test reopens.
    for (const VersionCase &v : cases) {
        SCOPED_TRACE(v.type);
        const QString folder = tmp.path(QString(v.type).replace(' ', '_'));
        // Joins the column list into the bracketed field list "[name],[text],...".
        exportTable(database, v.type, folder, "[" + v.columns.join("],[") + "]");

        // Any Paradox connect type reads every version.
        const ReadTable table = readTable(folder, "Values", "Paradox 3.x");
        EXPECT_EQ(columnNames(table), v.columns);
        EXPECT_EQ(columnTypes(table), v.types);
        EXPECT_EQ(table.columns[0].size, 20);
        // ASSERT so that the row indexing below cannot run past the rows actually read.
        ASSERT_EQ(table.rows.size(), exportCases().size());
        for (qsizetype r = 0; r < table.rows.size(); ++r) {
            const ExportCase &c = exportCases()[r];
            for (qsizetype i = 0; i < v.columns.size(); ++i) {
                const QVariant expected = expectedValue(v, v.columns[i], caseValue(c, v.columns[i]));
                const QVariant got = table.rows[r][i];
                // A tolerance is used only when both sides are doubles. A Null read where a number
                // was expected falls through to EXPECT_EQ and fails there with the case name and
                // column.
                if (expected.typeId() == QMetaType::Double && got.typeId() == QMetaType::Double)
                    EXPECT_DOUBLE_EQ(got.toDouble(), expected.toDouble()) << c.name << " " << v.columns[i].toStdString();
                else
                    EXPECT_EQ(got, expected) << c.name << " " << v.columns[i].toStdString();
            }
        }
    }

    // Binary values, each in the memo file: in a shared block or one of its own.
    database.execute("CREATE TABLE [B] ([b] LONGBINARY)");
    // Three blobs: a null one, three bytes including a zero byte and 0xff, and 3000 bytes. The
    // comment above ties the short one to a shared memo block and the long one to a block of its
    // own.
    const QList<QByteArray> blobs = {QByteArray(), QByteArray("\0\x01\xff", 3), QByteArray(3000, '\x7f')};
    db::Recordset add = database.openRecordset("B", db::RecordsetType::Dynaset);
    for (const QByteArray &blob : blobs) {
        add.addNew();
        // A null QByteArray is stored as Null, so the first row exports as a blank field.
        add.setValue("b", blob.isNull() ? QVariant() : QVariant(blob));
        add.update();
    }
    // 3.x is left out because it holds no memos, and the binary values live in the memo file.
    for (const char *type : {"Paradox 4.x", "Paradox 5.x"}) {
        const QString folder = tmp.path(QStringLiteral("binary %1").arg(type));
        exportTable(database, type, folder, "[b]", "B", "B.db");
        const ReadTable table = readTable(folder, "B");
        EXPECT_EQ(columnTypes(table), QList<FieldType>{FieldType::LongBinary});
        // The Null blob reads back as an invalid QVariant and the others as their exact bytes, in
        // insertion order.
        EXPECT_EQ(table.rows, QList<QList<QVariant>>({{QVariant()}, {blobs[1]}, {blobs[2]}})) << type;
    }

    // Through the engine's SQL, as the import wizard reads a source.
    const QList<QStringList> rows = textRows(
        database, QStringLiteral("SELECT [name], Len([memo]) FROM [Paradox 4.x;DATABASE=%1].[Values#db] WHERE [name] "
                                 "IN ('memo10k', 'null')")
                      .arg(tmp.path("Paradox_4.x")));
    // Rows arrive in table order, so the 'null' case comes before 'memo10k'. Len of the Null memo
    // shows as NULL, and the long memo shows as 10240 characters.
    EXPECT_EQ(rows, QList<QStringList>({{"null", "NULL"}, {"memo10k", "10240"}}));
}

TEST(ParadoxRead, TextIsDecodedByTheHeadersCodePage)
{
    TempFolder tmp;
    db::Database database = createExportValues(tmp.path("values.mdb"));
    exportTable(database, "Paradox 4.x", tmp.path("out"), "[text]");
    const QByteArray written = fileBytes(tmp.path("out/Values.db")); // "é ü ß" in Windows-1252
    const int accents = 7;                                            // the row holding it
    // Each case puts a code page into a copy of the header and expects the same stored bytes to
    // decode as that page does. For 932 the expected text equals the 1252 one, as the case's
    // comment states.
    const QList<std::pair<quint16, QString>> cases = {
        {1252, QString::fromUtf8("é ü ß")},
        {850, QString::fromUtf8("Ú ³ ▀")},
        {437, QString::fromUtf8("Θ ⁿ ▀")},
        {932, QString::fromUtf8("é ü ß")}, // a page it cannot decode: Windows-1252
    };
    for (const auto &[page, expected] : cases) {
        QByteArray table = written;
        // The 16-bit value at 0x6A is the code page that the reader decodes text with.
        put16(table, 0x6A, page);
        // Each round starts again from the untouched written bytes, so the code page is the only
        // thing that differs between cases.
        writeFile(tmp.path("out/Values.db"), table);
        // Row 7 holds the accented text, and column 0 is the only exported column.
        EXPECT_EQ(readTable(tmp.path("out"), "Values").rows[accents][0].toString(), expected) << page;
    }
}

TEST(ParadoxRead, RowsFollowTheBlockChainAndSkipDeletedRecords)
{
    TempFolder tmp;
    db::Database database = db::Engine::instance().defaultWorkspace().createDatabase(tmp.path("n.mdb"));
    database.execute("CREATE TABLE [N] ([n] LONG, [memo] MEMO)");
    db::Recordset add = database.openRecordset("N", db::RecordsetType::Dynaset);
    // 3000 rows. Every 500th memo is 3000 + n characters of 'm', and the others are short numbered
    // texts, so memos both inside and outside shared blocks run through the whole chain.
    for (int n = 1; n <= 3000; ++n) {
        add.addNew();
        add.setValue("n", n);
        add.setValue("memo", n % 500 == 0 ? QString(3000 + n, 'm') : QStringLiteral("memo %1 in the shared blocks").arg(n));
        add.update();
    }
    const QString folder = tmp.path("out");
    exportTable(database, "Paradox 4.x", folder, "[n],[memo]", "N", "N.db");
    QByteArray table = fileBytes(folder + "/N.db");
    const int recordSize = get16(table, 0); // 8 for the number, 20 for the memo
    // Records per block after the 6 bytes at the start of each block. For a 28-byte record, 4090 /
    // 28 rounds down to 146.
    const int perBlock = (BlockSize - 6) / recordSize;
    // The block count at 0x0C must be 3000 divided by perBlock, rounded up. With 146 per block
    // that is (3000 + 145) / 146 = 21.
    ASSERT_EQ(get16(table, 0x0C), (3000 + perBlock - 1) / perBlock);
    // At least six blocks are needed, so the rewired order below names only blocks that exist.
    ASSERT_GE(get16(table, 0x0C), 6);

    // Paradox moves blocks around as rows come and go: 1 -> 3 -> 2 -> 4 -> 5 -> 6 and on, block 2 keeping
    // its first ten records and block 5 none.
    const QList<int> order = {1, 3, 2, 4, 5, 6};
    // Rewrites the first 16-bit word of each block in the order to point at the next one, giving 1
    // → 3 → 2 → 4 → 5 → 6. Block 6 and later keep the links the writer gave them.
    for (qsizetype i = 0; i + 1 < order.size(); ++i)
        put16(table, blockAt(table, order[i]), quint16(order[i + 1]));
    // The word at offset 4 of a block is the offset of its last record from the first one. 9 ×
    // recordSize therefore leaves records 1 to 10 in block 2.
    put16(table, blockAt(table, 2) + 4, quint16(9 * recordSize));
    // -recordSize, stored as 16 bits, places the last record before the first, so block 5 holds no
    // record.
    put16(table, blockAt(table, 5) + 4, quint16(-recordSize));
    writeFile(folder + "/N.db", table);

    QList<int> expected;
    // Appends the row numbers a block holds in written order: the first count of them, stopping at
    // row 3000 in the last, partly filled block. Block 3 with 146 per block gives rows 293 to 438.
    auto blockRows = [&](int block, int count) {
        for (int k = 1; k <= count && (block - 1) * perBlock + k <= 3000; ++k)
            expected << (block - 1) * perBlock + k;
    };
    blockRows(1, perBlock);
    blockRows(3, perBlock);
    blockRows(2, 10);
    blockRows(4, perBlock);
    // Block 5 is skipped because it now holds no record, and the blocks from 6 to the last follow
    // in chain order.
    for (int block = 6; block <= get16(table, 0x0C); ++block)
        blockRows(block, perBlock);
    // The table is named with its .db suffix and read through the 4.x connect type.
    const ReadTable read = readTable(folder, "N.db", "Paradox 4.x");
    ASSERT_EQ(read.rows.size(), expected.size());
    for (qsizetype i = 0; i < expected.size(); ++i) {
        const int n = expected[i];
        // ASSERT stops at the first mismatch, so a misread chain does not produce thousands of
        // failures. The row index is printed.
        ASSERT_EQ(read.rows[i][0].toInt(), n) << i;
        ASSERT_EQ(read.rows[i][1].toString(),
                  n % 500 == 0 ? QString(3000 + n, 'm') : QStringLiteral("memo %1 in the shared blocks").arg(n));
    }
}

// A Paradox 7 table written by gnumeric from a CSV file whose first row declares the fields. Its
// Paradox export fails now and then on the very same input, leaving an empty file: a failed run is
// tried again.
QString ssconvertTable(const QString &folder, const QByteArray &csv)
{
    const QString source = folder + "/source.csv";
    const QString table = folder + "/Made.db";
    writeFile(source, csv);
    QProcess ssconvert;
    // Loops while the table is missing or empty (QFileInfo gives size 0 for a missing file), for
    // at most 30 runs of up to 60 seconds each. Any empty leftover is removed before each run.
    for (int attempt = 0; attempt < 30 && QFileInfo(table).size() == 0; ++attempt) {
        QFile::remove(table);
        ssconvert.start("ssconvert", {"--export-type=Gnumeric_paradox:paradox", source, table});
        ssconvert.waitForFinished(60000);
    }
    QFile::remove(source);
    // Returns an empty path when no run wrote a non-empty file, which the test checks for before
    // going on.
    return QFileInfo(table).size() > 0 ? table : QString();
}

TEST(ParadoxRead, ATableGnumericWrote)
{
    TempFolder tmp;
    const QString folder = tmp.path("made");
    QDir().mkpath(folder);
    const QString table = ssconvertTable(
        folder, QByteArray("\"Last Name,A,20\",\"n,N\",\"born,D\",\"s,S\",\"ok,L\",\"big,I\",\"pay,$\"\n"
                           "\xC3\x89mile,1.5,2020-01-02,12,TRUE,100000,1.25\n"
                           "Bob,,1950-06-15,-4,FALSE,-7,-0.5\n"
                           ",-3,,,,,\n"));
    ASSERT_FALSE(table.isEmpty()) << "ssconvert wrote no table";
    EXPECT_EQ(fileBytes(table).at(0x39), 0x0C); // version 7

    // The folder lists the table by its base name, read through the 5.x type.
    EXPECT_EQ(db::formats::formatFor("Paradox 5.x").tables(folder), QStringList{"Made"});
    const ReadTable read = readTable(folder, "Made");
    EXPECT_EQ(columnNames(read), QStringList({"Last Name", "n", "born", "s", "ok", "big", "pay"}));
    EXPECT_EQ(columnTypes(read), QList<FieldType>({FieldType::Text, FieldType::Double, FieldType::Date,
                                                   FieldType::Integer, FieldType::Boolean, FieldType::Long,
                                                   FieldType::Currency}));
    // A date with no time is expected as wall-clock midnight of that day.
    const auto day = [](int y, int m, int d) { return QVariant(db::wallClock(QDate(y, m, d), QTime(0, 0))); };
    // The last CSV row is blank except for n, so every other field reads as Null, and n = -3 comes
    // back as the double -3.0.
    const QList<QList<QVariant>> expected = {
        {QString::fromUtf8("Émile"), 1.5, day(2020, 1, 2), 12, true, 100000, 1.25},
        {"Bob", QVariant(), day(1950, 6, 15), -4, false, -7, -0.5},
        {QVariant(), -3.0, QVariant(), QVariant(), QVariant(), QVariant(), QVariant()},
    };
    EXPECT_EQ(read.rows, expected);
}

TEST(ParadoxRead, TypesOnlyOtherProgramsWrite)
{
    TempFolder tmp;
    const QString folder = tmp.path("px");
    QDir().mkpath(folder);
    // Runs a helper program that writes Kinds.db with field types the engine's own export does not
    // produce, then reads it with the default 5.x reader.
    readBack(PROSPECTRA_PXMAKE, {folder + "/Kinds.db"});
    const ReadTable read = readTable(folder, "Kinds");
    EXPECT_EQ(columnNames(read), QStringList({"amount", "at", "id", "raw"}));
    EXPECT_EQ(columnTypes(read),
              QList<FieldType>({FieldType::Double, FieldType::Date, FieldType::Long, FieldType::LongBinary}));
    // Row i holds amounts[i], a time of i:00:01.234 on 1899-12-30, id i + 1 and the bytes 01 02
    // 03. The row after them is blank.
    const QList<double> amounts = {123.45, -7.5, 0, 99999999.99, -0.01};
    ASSERT_EQ(read.rows.size(), amounts.size() + 1);
    for (int i = 0; i < amounts.size(); ++i) {
        const QList<QVariant> &row = read.rows[i];
        EXPECT_DOUBLE_EQ(row[0].toDouble(), amounts[i]) << i;
        EXPECT_EQ(row[1], QVariant(db::wallClock(QDate(1899, 12, 30), QTime(i, 0, 1, 234)))) << i;
        EXPECT_EQ(row[2], QVariant(i + 1));
        EXPECT_EQ(row[3], QVariant(QByteArray("\x01\x02\x03")));
    }
    EXPECT_EQ(read.rows.last(), QList<QVariant>(4)); // the blank row: Null in every field
}

TEST(ParadoxRead, TheFolderListsItsParadoxTablesByBaseName)
{
    TempFolder tmp;
    db::Database database = createExportValues(tmp.path("values.mdb"));
    const QString folder = tmp.path("mixed");
    // Two exports into one folder: Values.db with its memo file from 4.x, and UPPER.DB from 3.x.
    exportTable(database, "Paradox 4.x", folder, "[name],[memo]");
    exportTable(database, "Paradox 3.x", folder, "[name]", "Values", "UPPER.DB");
    // Decoys that must not be listed: a .db file that begins like another format, an empty .db and
    // a text file.
    writeFile(folder + "/other.db", QByteArray("SQLite format 3\0", 16) + QByteArray(4080, '\0'));
    writeFile(folder + "/empty.db", QByteArray());
    writeFile(folder + "/notes.txt", "not a table");

    const db::formats::Format &format = db::formats::formatFor("Paradox 4.x");
    // Only the two Paradox tables are listed, by base name without the suffix and in the case of
    // their file names.
    EXPECT_EQ(format.tables(folder), QStringList({"UPPER", "Values"}));
    // A table is found by base name, by file name in another case, with # in place of the dot, and
    // by base name in another case.
    for (const QString name : {"Values", "values.db", "Values#db", "upper"})
        EXPECT_EQ(readTable(folder, name).rows.size(), exportCases().size()) << name.toStdString();
    // Distinct errors: an absent table, a name that reaches outside the folder, and a folder that
    // does not exist.
    EXPECT_EQ(errorNumber([&] { readTable(folder, "missing"); }), db::Err::ObjectNotFound);
    EXPECT_EQ(errorNumber([&] { readTable(folder, "../values"); }), db::Err::InvalidName);
    EXPECT_EQ(errorNumber([&] { format.tables(tmp.path("nowhere")); }), db::Err::InvalidPath);

    // Opening the whole folder as a database under a 5.x connect string still counts the rows of
    // each 4.x and 3.x table.
    db::Database opened = db::Engine::instance().defaultWorkspace().openDatabase(folder, false, true, "Paradox 5.x;");
    EXPECT_EQ(opened.tableDefs()["Values"].recordCount(), exportCases().size());
    EXPECT_EQ(opened.tableDefs()["UPPER"].recordCount(), exportCases().size());
}

// Damage done to a good table (and its memo file) and the error it must raise.
struct BadCase {
    // Names the case in the trace.
    const char *what;
    // Edits the in-memory copies of the good table and memo before they are written.
    std::function<void(QByteArray &table, QByteArray &memo)> damage;
    // The error number the read must raise.
    int error;
    const char *names; // the file the message names
};

// Row 9 of the Values table ("length254") keeps its memo in a shared block of the .mb file.
qsizetype memoPointerOfRow9(const QByteArray &table)
{
    // Offset of row 9's memo pointer: the start of block 1, then the 6 bytes at the start of the
    // block, then eight whole records of size get16(table, 0), then the 20-byte name field, then
    // 10 bytes into the memo field. The cases below write a 32-bit pointer here and the memo's
    // length 4 bytes after it.
    return blockAt(table, 1) + 6 + 8 * get16(table, 0) + 20 + 10;
}

TEST(ParadoxRead, DamagedFilesRaiseAClearError)
{
    TempFolder tmp;
    db::Database database = createExportValues(tmp.path("values.mdb"));
    exportTable(database, "Paradox 4.x", tmp.path("good"), "[name],[memo],[number]");
    const QByteArray goodTable = fileBytes(tmp.path("good/Values.db"));
    const QByteArray goodMemo = fileBytes(tmp.path("good/Values.mb"));
    // Checks that the undamaged copy reads in full, so each failure below comes only from its
    // damage.
    ASSERT_EQ(readTable(tmp.path("good"), "Values").rows.size(), exportCases().size());

    const int ExternalFormat = db::Err::ExternalFormat;
    const QList<BadCase> cases = {
        {"an empty file", [](QByteArray &t, QByteArray &) { t.clear(); }, ExternalFormat, "Values.db"},
        {"random bytes",
         [](QByteArray &t, QByteArray &) {
             // A fixed seed gives the same random bytes on every run.
             QRandomGenerator random(17);
             for (char &c : t)
                 c = char(random.generate());
         },
         ExternalFormat, "Values.db"},
        {"an index file's type", [](QByteArray &t, QByteArray &) { t[4] = 1; }, ExternalFormat, "Values.db"},
        {"an unknown version", [](QByteArray &t, QByteArray &) { t[0x39] = 0x20; }, ExternalFormat, "Values.db"},
        {"a billion records in a few KB", [](QByteArray &t, QByteArray &) { put32(t, 6, 1000000000); },
         ExternalFormat, "Values.db"},
        {"a header longer than the file", [](QByteArray &t, QByteArray &) { put16(t, 2, 0xF800); }, ExternalFormat,
         "Values.db"},
        {"a record size the fields do not add up to",
         [](QByteArray &t, QByteArray &) { put16(t, 0, get16(t, 0) + 1); }, ExternalFormat, "Values.db"},
        {"an unknown field type", [](QByteArray &t, QByteArray &) { t[0x78 + 2] = 0x42; }, ExternalFormat,
         "Values.db"},
        {"a number field of the wrong size", [](QByteArray &t, QByteArray &) { t[0x78 + 5] = 4; }, ExternalFormat,
         "Values.db"},
        {"field names running past the header",
         [](QByteArray &t, QByteArray &) {
             // Start of the field names in this three-field header: 0x78 + 3 × 2 + 4 + 3 × 4 =
             // 142. Everything from there to the header's end is filled with 'x', so no name ends
             // before the header does.
             const qsizetype names = 0x78 + 3 * 2 + 4 + 3 * 4;
             t.replace(names, get16(t, 2) - names, QByteArray(get16(t, 2) - names, 'x'));
         },
         ExternalFormat, "Values.db"},
        {"a first block past the end", [](QByteArray &t, QByteArray &) { put16(t, 0x0E, 40); }, ExternalFormat,
         "Values.db"},
        {"a file cut inside its data block", [](QByteArray &t, QByteArray &) { t.truncate(get16(t, 2) + 100); },
         ExternalFormat, "Values.db"},
        {"a block chained to itself", [](QByteArray &t, QByteArray &) { put16(t, blockAt(t, 1), 1); }, ExternalFormat,
         "Values.db"},
        {"a last record past the block", [](QByteArray &t, QByteArray &) { put16(t, blockAt(t, 1) + 4, 100 * get16(t, 0)); },
         ExternalFormat, "Values.db"},
        {"a memo pointer past the memo file",
         [](QByteArray &t, QByteArray &) { put32(t, memoPointerOfRow9(t), 0x7FFFFF00u | 0x3F); }, ExternalFormat,
         "Values.mb"},
        {"a memo longer than its entry", [](QByteArray &t, QByteArray &) { put32(t, memoPointerOfRow9(t) + 4, 4000); },
         ExternalFormat, "Values.mb"},
        {"a memo pointer into the memo file's header",
         [](QByteArray &t, QByteArray &) { put32(t, memoPointerOfRow9(t), 0xFF); }, ExternalFormat, "Values.mb"},
        {"a long memo with no pointer", [](QByteArray &t, QByteArray &) { put32(t, memoPointerOfRow9(t), 0); },
         ExternalFormat, "Values.db"},
        {"a truncated memo file", [](QByteArray &, QByteArray &m) { m.truncate(m.size() - 5000); }, ExternalFormat,
         "Values.mb"},
        {"no memo file", [](QByteArray &, QByteArray &m) { m.clear(); }, db::Err::FileNotFound, "Values.mb"},
        {"an encrypted table", [](QByteArray &t, QByteArray &) { put32(t, 0x5C, 0x12345678); }, db::Err::BadPassword,
         "Values.db"},
    };
    int n = 0;
    for (const BadCase &c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets its own folder bad1, bad2 and so on. bad1 holds the emptied table that
        // the final SQL check reads.
        const QString folder = tmp.path(QStringLiteral("bad%1").arg(++n));
        QDir().mkpath(folder);
        QByteArray table = goodTable, memo = goodMemo;
        c.damage(table, memo);
        writeFile(folder + "/Values.db", table);
        // An emptied memo is not written at all, so the no-memo-file case finds no .mb. Every
        // other case writes both files.
        if (!memo.isEmpty())
            writeFile(folder + "/Values.mb", memo);
        // A read that succeeds fails the case. An EngineError must carry the listed number and
        // name the listed file in its description.
        try {
            readTable(folder, "Values");
            ADD_FAILURE() << "read without an error";
        } catch (const db::EngineError &e) {
            EXPECT_EQ(e.number(), c.error) << e.what();
            EXPECT_TRUE(e.description().contains(c.names)) << e.what();
        }
    }

    // The engine hands the reader's error on to a statement reading the table.
    try {
        // bad1 is the 'an empty file' case, read here through the engine's SQL instead of the
        // reader directly.
        textRows(database, QStringLiteral("SELECT * FROM [Paradox 4.x;DATABASE=%1].[Values]").arg(tmp.path("bad1")));
        ADD_FAILURE() << "an empty file read as a table";
    } catch (const db::EngineError &e) {
        EXPECT_EQ(e.number(), ExternalFormat);
        EXPECT_TRUE(e.description().contains("Values.db")) << e.what();
    }
}

} // namespace
