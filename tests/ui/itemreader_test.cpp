// The item reader over settings, spool and help texts: where items end, quotes, blanks, line ends.
#include "itemreader.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using ui::ItemReader;

namespace {

// Reads every item of in-memory content at once through remaining().
QStringList itemsOf(const QByteArray &content)
{
    ItemReader reader(content);
    return reader.remaining();
}

// One table row: a label shown on failure, the raw bytes, and the items expected in order.
struct Case {
    const char *label;
    QByteArray content;
    QStringList items;
};

} // namespace

TEST(ItemReader, SplitsContentIntoItems)
{
    // A comma always promises one more item, while a final line end does not. A quote opens an
    // item only as its first non-blank character, and it runs to its closing quote or to the end
    // of the file.
    const QList<Case> cases = {
        {"empty file", "", {}},
        {"one line, no line end", "abc", {"abc"}},
        {"commas end items", "a,b,c\r\n", {"a", "b", "c"}},
        {"CRLF, LF and CR all end lines", "a\r\nb\nc\rd", {"a", "b", "c", "d"}},
        {"LF then CR is two line ends", "a\n\rb", {"a", "", "b"}},
        {"leading blanks and tabs skipped, trailing kept", "  \t x y \r\n", {"x y "}},
        {"settings numbers", " 3 \r\n 0 \r\n1.5\r\n", {"3 ", "0 ", "1.5"}},
        {"empty line is an empty item", "a\r\n\r\nb\r\n", {"a", "", "b"}},
        {"line of blanks is an empty item", "a\n   \nb", {"a", "", "b"}},
        {"comma before line end leaves an empty item", "a,\nb", {"a", "", "b"}},
        {"comma at end of file promises one more item", "a,", {"a", ""}},
        {"two commas", "a,,b", {"a", "", "b"}},
        {"quoted item keeps commas and blanks", "\" x, y \",z\n", {" x, y ", "z"}},
        {"text after the closing quote is skipped", "\"ab\"cd,ef\n\"g\" h\ni", {"ab", "ef", "g", "i"}},
        {"blanks before the quote skipped", "   \"q\"\n", {"q"}},
        {"quoted item runs across line ends", "\"a\r\nb\",c", {"a\r\nb", "c"}},
        {"unclosed quote runs to the end", "\"abc, def", {"abc, def"}},
        {"empty quotes", "\"\",x", {"", "x"}},
        {"quote inside an unquoted item is kept", "a\"b,c", {"a\"b", "c"}},
        {"UTF-8 text and byte order mark",
         "\xEF\xBB\xBF"
         "Caf\xC3\xA9,\xE2\x82\xAC",
         {"Caf\u00e9", "\u20ac"}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(itemsOf(c.content), c.items) << c.label;
}

TEST(ItemReader, AtEndFollowsTheItemsLeft)
{
    ItemReader reader(QByteArray("a,"));
    EXPECT_FALSE(reader.atEnd());
    EXPECT_EQ(reader.next(), QString("a"));
    // The trailing comma keeps the reader from reaching its end until the empty item is read.
    EXPECT_FALSE(reader.atEnd()); // the comma promises an item
    EXPECT_EQ(reader.next(), QString());
    EXPECT_TRUE(reader.atEnd());
    // Past the end next gives nullopt, not an empty string, so an empty item can be told apart
    // from no item.
    EXPECT_EQ(reader.next(), std::nullopt);
}

TEST(ItemReader, OpensFilesWithinTheBound)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("prefs.ini");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(" 2 \r\n 5 \r\n0.25\r\n-0.1\r\n 7 \r\n 3 \r\n");
    file.close();

    // A default-constructed reader reads nothing until it is opened.
    ItemReader reader;
    ASSERT_TRUE(reader.open(path));
    EXPECT_EQ(reader.remaining(), QStringList({"2 ", "5 ", "0.25", "-0.1", "7 ", "3 "}));

    ItemReader bounded;
    // The bound of 7 keeps only the bytes " 2 \r\n 5", so the second item is cut to "5" and
    // nothing follows.
    ASSERT_TRUE(bounded.open(path, 7));
    EXPECT_EQ(bounded.remaining(), QStringList({"2 ", "5"}));

    ItemReader missing;
    // Opening a missing file fails and leaves the reader at its end.
    EXPECT_FALSE(missing.open(dir.filePath("absent.ini")));
    EXPECT_TRUE(missing.atEnd());
}
