// The text import's parts without a window: the splitter, the line and record readers over real files,
// the name check and the progress text.
#include <textimportlines.h>
#include <textimportnames.h>
#include <textimportprogress.h>
#include <textimportrecords.h>
#include <textimportsplit.h>

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using transfer::TextFileError;
using transfer::TextLineReader;

// Turns a field list into "[a|b]" and an unclosed record (nullopt) into "<open>", so a gtest
// failure shows both sides as readable text.
std::string show(const std::optional<QStringList> &fields)
{
    return fields ? ("[" + fields->join(QStringLiteral("|")) + "]").toStdString() : std::string("<open>");
}

TEST(TextSplitterTest, CutsRecordsByDelimiterAndQualifier)
{
    // A qualifier of "{none}" means no qualifier; a nullopt field list means the record ends while
    // a qualified field is still open.
    struct Case {
        const char *record;
        const char *delimiter;
        const char *qualifier;
        std::optional<QStringList> fields;
    };
    const Case cases[] = {
        {"1,2", ",", "{none}", QStringList{"1", "2"}},
        {" a , b\t,c ", ",", "{none}", QStringList{"a", "b", "c"}},
        {"a,", ",", "{none}", QStringList{"a", ""}},
        {"", ",", "{none}", QStringList{""}},
        // The qualifier protects the delimiter; without one the quotes are text.
        {"\"Smith, John\",NJ", ",", "\"", QStringList{"Smith, John", "NJ"}},
        {"\"Smith, John\",NJ", ",", "{none}", QStringList{"\"Smith", "John\"", "NJ"}},
        {"'Smith, John',NJ", ",", "'", QStringList{"Smith, John", "NJ"}},
        {"\"say \"\"hi\"\"\",x", ",", "\"", QStringList{"say \"hi\"", "x"}},
        {"\"  kept  \" , y", ",", "\"", QStringList{"  kept  ", "y"}},
        {"ab\"c,d", ",", "\"", QStringList{"ab\"c", "d"}},
        {"\"\",x", ",", "\"", QStringList{"", "x"}},
        {"\"a\r\nb\",c", ",", "\"", QStringList{"a\r\nb", "c"}},
        {"\"open,x", ",", "\"", std::nullopt},
        {"\"open\"\"", ",", "\"", std::nullopt},
        // A blank delimiter: each blank separates, so two make an empty field.
        {"a  b", " ", "{none}", QStringList{"a", "", "b"}},
        {"a \t b", "\t", "{none}", QStringList{"a", "b"}},
        {"a||b || c", "||", "{none}", QStringList{"a", "b", "c"}},
        // An empty delimiter (Other left empty): the line is one field.
        {"a,b;c", "", "{none}", QStringList{"a,b;c"}},
    };
    for (const Case &c : cases) {
        const transfer::TextSplitter splitter(QString::fromUtf8(c.delimiter), QString::fromUtf8(c.qualifier));
        EXPECT_EQ(show(splitter.split(QString::fromUtf8(c.record))), show(c.fields))
            << c.record << " / " << c.delimiter << " / " << c.qualifier;
    }
}

class TextFileTest : public ::testing::Test
{
protected:
    // Creates or overwrites the named file in the temporary folder, so repeated calls with the
    // default name reuse "list.txt".
    QString write(const QByteArray &bytes, const char *name = "list.txt")
    {
        const QString path = folder.filePath(QLatin1String(name));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    // Reads until nextLine returns an empty optional; any TextFileError thrown on the way reaches
    // the caller.
    static QStringList allLines(TextLineReader &reader)
    {
        QStringList lines;
        while (std::optional<QString> line = reader.nextLine())
            lines << *line;
        return lines;
    }

    QTemporaryDir folder;
};

TEST_F(TextFileTest, LinesEndAtCrLfCrOrLfAndDecodeByTheFilesEncoding)
{
    // One byte short of the line limit, so the line itself is allowed. Its CR then sits at offset
    // MaxLineBytes − 1 and its LF at MaxLineBytes, straddling that offset.
    const QByteArray longLine(TextLineReader::MaxLineBytes - 1, 'x');
    struct Case {
        QByteArray bytes;
        QStringList lines;
        transfer::TextEncoding encoding;
    };
    // The expected encoding is Utf8 for valid UTF-8, with or without a BOM, and for an empty file;
    // any invalid sequence makes the reader decode the whole file as Windows-1252.
    const Case cases[] = {
        {"a\r\nb\rc\nd", {"a", "b", "c", "d"}, transfer::TextEncoding::Utf8},
        {"a\n\n\nb\n", {"a", "", "", "b"}, transfer::TextEncoding::Utf8},
        {"\r\n", {""}, transfer::TextEncoding::Utf8},
        {"", {}, transfer::TextEncoding::Utf8},
        {"\xEF\xBB\xBFn\xC3\xA9\r\n", {QString::fromUtf8("né")}, transfer::TextEncoding::Utf8},
        {"caf\xE9\r\n\x80", {QString::fromUtf8("café"), QString::fromUtf8("€")}, transfer::TextEncoding::Windows1252},
        // Overlong and surrogate forms are not UTF-8.
        {"\xC0\xAF", {QString::fromUtf8("À¯")}, transfer::TextEncoding::Windows1252},
        {"\xED\xA0\x80", {QString::fromUtf8("í\u00A0€")}, transfer::TextEncoding::Windows1252},
        {"\xC3", {QString::fromUtf8("Ã")}, transfer::TextEncoding::Windows1252},
        // A CR LF and a UTF-8 sequence split across the reader's buffers.
        {longLine + "\r\nz", {QString::fromLatin1(longLine), "z"}, transfer::TextEncoding::Utf8},
        {"ab\n" + longLine.left(longLine.size() - 3) + "\xC3\xA9",
         {"ab", QString::fromLatin1(longLine.left(longLine.size() - 3)) + QString::fromUtf8("é")},
         transfer::TextEncoding::Utf8},
    };
    for (const Case &c : cases) {
        const QString path = write(c.bytes);
        TextLineReader reader(path);
        EXPECT_EQ(reader.encoding(), c.encoding) << c.bytes.left(40).toStdString();
        EXPECT_EQ(allLines(reader), c.lines) << c.bytes.left(40).toStdString();
        // bytesRead counts raw bytes, including the BOM and the line ends, so it reaches the file
        // size exactly.
        EXPECT_EQ(reader.bytesRead(), c.bytes.size()) << "every byte counts towards the progress";
        EXPECT_EQ(transfer::percentComplete(reader.bytesRead(), reader.size()), QStringLiteral("100% Complete"));
    }
}

TEST_F(TextFileTest, FilesThatAreNotTextOrTooLongALineFailWithAMessageNamingTheFile)
{
    struct Case {
        const char *why;
        // make creates the file when the case runs, just before its reader opens it, and returns
        // its path; the missing case creates nothing.
        std::function<QString()> make;
        const char *message;
    };
    const Case cases[] = {
        {"missing", [&] { return folder.filePath("gone.txt"); }, "Cannot open 'gone.txt'"},
        {"NUL bytes", [&] { return write(QByteArray("a,b\n1,\0,3\n", 10), "nul.txt"); },
         "'nul.txt' is not a text file: it holds NUL bytes."},
        {"line over the limit", [&] { return write(QByteArray(TextLineReader::MaxLineBytes + 1, 'a'), "long.txt"); },
         "Line 1 of 'long.txt' is longer than 1048576 bytes."},
        {"sparse 2 GB",
         [&] {
             const QString path = write("", "sparse.txt");
             QFile file(path);
             // 2 << 30 is 2,147,483,648 bytes, all zero, and the expected message is the NUL one,
             // not the line-length one.
             EXPECT_TRUE(file.resize(qint64(2) << 30));
             return path;
         },
         "'sparse.txt' is not a text file: it holds NUL bytes."},
    };
    for (const Case &c : cases) {
        const QString path = c.make();
        // The error may come from the constructor or from reading; if neither throws, the case
        // fails. startsWith lets the message carry more text after the expected part.
        try {
            TextLineReader reader(path);
            allLines(reader);
            ADD_FAILURE() << c.why << ": read without complaint";
        } catch (const TextFileError &error) {
            EXPECT_TRUE(error.message().startsWith(QLatin1String(c.message))) << c.why << ": " << error.what();
        }
    }
}

TEST_F(TextFileTest, RecordsJoinLinesWhileAQualifiedFieldIsOpen)
{
    struct Case {
        QByteArray bytes;
        QList<QStringList> records;
    };
    const Case cases[] = {
        {"\"a\r\nb\",c\r\nd,e\r\n", {{"a\r\nb", "c"}, {"d", "e"}}},
        {"\"a\n\nb\",c", {{"a\n\nb", "c"}}},
        {"x,\"never closed\nstill open", {{"x", "never closed\nstill open"}}},
        {"1,2\r\n\r\n3", {{"1", "2"}, {""}, {"3"}}},
    };
    const transfer::TextSplitter splitter(QStringLiteral(","), QStringLiteral("\""));
    for (const Case &c : cases) {
        TextLineReader lines(write(c.bytes));
        transfer::TextRecordReader reader(lines, splitter);
        QList<QStringList> records;
        while (std::optional<QStringList> record = reader.next())
            records << *record;
        EXPECT_EQ(records, c.records) << c.bytes.toStdString();
    }
    // A qualifier that never closes cannot swallow the file beyond one line's limit.
    QByteArray runaway = "\"";
    for (int i = 0; i < 70000; ++i)
        runaway += "text that goes on\n";
    TextLineReader lines(write(runaway));
    transfer::TextRecordReader reader(lines, splitter);
    try {
        reader.next();
        ADD_FAILURE() << "an unclosed qualifier ran through the file";
    } catch (const TextFileError &error) {
        EXPECT_EQ(error.message(),
                  QStringLiteral("The text qualifier opened on line 1 of 'list.txt' is not closed within 1048576 bytes."));
    }
}

TEST_F(TextFileTest, PreviewShowsSevenRecordsCutLikeTheImport)
{
    // Thirteen records: the names, a short one, one with a quoted comma and an extra piece, then
    // the numbers 0 to 9.
    QByteArray bytes = "a,b,c\r\n1,2\r\n\"x, y\",z,w,extra\r\n";
    for (int i = 0; i < 10; ++i)
        bytes += QByteArray::number(i) + "\r\n";
    const QString path = write(bytes);
    const transfer::TextSplitter splitter(QStringLiteral(","), QStringLiteral("\""));

    const transfer::TextPreview plain = transfer::readTextPreview(path, splitter, false);
    // firstRecord is the file's first record whether or not it is taken as names.
    EXPECT_EQ(plain.firstRecord, QStringList({"a", "b", "c"}));
    ASSERT_EQ(plain.rows.size(), 7);
    EXPECT_EQ(plain.rows[0], QStringList({"a", "b", "c"}));
    // Each row has as many cells as the first record: short rows are padded with empty cells, and
    // longer ones lose their extra pieces, like "extra" in the next row.
    EXPECT_EQ(plain.rows[1], QStringList({"1", "2", ""})) << "a short record leaves its last cell empty";
    EXPECT_EQ(plain.rows[2], QStringList({"x, y", "z", "w"}));
    // Row 6 is the seventh record: the names, "1,2", the quoted row, then 0, 1, 2 and 3.
    EXPECT_EQ(plain.rows[6], QStringList({"3", "", ""}));

    const transfer::TextPreview named = transfer::readTextPreview(path, splitter, true);
    EXPECT_EQ(named.firstRecord, QStringList({"a", "b", "c"}));
    // Seven records are read in both cases; with names, the first is kept out of the rows, leaving
    // six that start from "1,2".
    ASSERT_EQ(named.rows.size(), 6) << "the names record is one of the seven";
    EXPECT_EQ(named.rows[0], QStringList({"1", "2", ""}));

    try {
        // An empty file throws instead of giving an empty preview.
        transfer::readTextPreview(write("", "empty.txt"), splitter, false);
        ADD_FAILURE() << "an empty file previewed";
    } catch (const TextFileError &error) {
        EXPECT_EQ(error.message(), QStringLiteral("'empty.txt' holds no text to import."));
    }
}

TEST(ImportNamesTest, NamesAreCheckedInOrderAndFixedWhenAsked)
{
    // Seventy characters, more than the 64 the fixed cases below cut long names to.
    const QString long70(70, QLatin1Char('n'));
    struct Case {
        QStringList fields;
        QString table;
        bool fix;
        QStringList fixedFields;
        QString fixedTable;
        // Tells whether the refusal is about a field name or the table name.
        const char *refusal; // nullptr: accepted
        bool refusalIsField;
    };
    const Case cases[] = {
        {{"Name", "LastName"}, "People", false, {"Name", "LastName"}, "People", nullptr, false},
        {{"LastName", "Name"}, "People", false, {"LastName", "Name"}, "People", nullptr, false},
        {{"Name", "name"}, "People", false, {}, "", "Duplicate field name 'name'", true},
        {{"Name", "NAME", "Name2"}, "People", true, {"Name", "NAME2", "Name22"}, "People", nullptr, false},
        {{"2ndPhone", "Phone"}, "People", false, {}, "", "Invalid field name '2ndPhone'", true},
        {{"2ndPhone", "First Name", "Field1"}, "People", true, {"Field1", "FirstName", "Field12"}, "People", nullptr, false},
        {{"a b", "a b"}, "People", false, {}, "", "Invalid field name 'a b'", true},
        {{"a b", "a b"}, "People", true, {"ab", "ab2"}, "People", nullptr, false},
        {{long70, long70}, "People", true, {long70.left(64), long70.left(63) + "2"}, "People", nullptr, false},
        {{long70}, "People", false, {}, "", "Invalid field name 'nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn'", true},
        {{"Ok"}, "1999", false, {"Ok"}, "", "Invalid Table Name '1999'", false},
        {{"Ok"}, "1999", true, {"Ok"}, "Table1", nullptr, false},
        {{"Ok"}, "", true, {"Ok"}, "Table1", nullptr, false},
        {{"Ok"}, "My List!", true, {"Ok"}, "MyList", nullptr, false},
        {{QString::fromUtf8("Straße")}, "T", true, {"Strae"}, "T", nullptr, false},
    };
    for (const Case &c : cases) {
        const transfer::NameCheck check = transfer::checkImportNames(c.fields, c.table, c.fix);
        const std::string label = c.fields.join('|').toStdString() + " / " + c.table.toStdString();
        if (c.refusal) {
            ASSERT_TRUE(check.refusal.has_value()) << label;
            EXPECT_EQ(*check.refusal, QString::fromUtf8(c.refusal)) << label;
            EXPECT_EQ(check.refusalIsField, c.refusalIsField) << label;
            // A refused case checks only the refusal; the fixed lists are not compared.
            continue;
        }
        EXPECT_FALSE(check.refusal.has_value()) << label << ": " << check.refusal.value_or(QString()).toStdString();
        EXPECT_EQ(check.fields, c.fixedFields) << label;
        EXPECT_EQ(check.table, c.fixedTable) << label;
    }
}

TEST(ImportProgressTest, PercentOfBytesRead)
{
    // Rounding to the nearest percent: 4/1000 is 0.4% and gives 0, 5/1000 is 0.5% and gives 1, and
    // 999/1000 gives 100. A total of 0 counts as complete, and totals beyond 32 bits still give
    // 75%.
    const std::tuple<qint64, qint64, const char *> cases[] = {
        {0, 1000, "0% Complete"},   {4, 1000, "0% Complete"},      {5, 1000, "1% Complete"},
        {999, 1000, "100% Complete"}, {1000, 1000, "100% Complete"}, {0, 0, "100% Complete"},
        {qint64(3) << 40, qint64(4) << 40, "75% Complete"},
    };
    for (const auto &[read, total, text] : cases)
        EXPECT_EQ(transfer::percentComplete(read, total), QLatin1String(text)) << read << "/" << total;
}

} // namespace
