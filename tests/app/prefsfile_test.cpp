/*
 * Tests the preferences file format. On writing, each number gets a sign position (a blank or a
 * minus) and a trailing blank, six CRLF lines replace whatever the file held before, and the
 * offsets are written as given. On reading, the file is split into six text items with comma and
 * quote rules, and a short file is padded with its last item. `numberItem` and `offsetValue` then
 * turn items into values, and they differ on empty or bad text.
 */
#include "prefsfile.h"
#include "testfiles.h"

#include <QFile>
#include <QTemporaryDir>

#include "qtprint.h"

#include <gtest/gtest.h>

using namespace app;

TEST(PrefsFile, NumbersTakeASignPositionAndATrailingBlank)
{
    const struct {
        int value;
        QByteArray written;
    } cases[] = {{3, " 3 "}, {0, " 0 "}, {-1, "-1 "}, {41, " 41 "}, {-12, "-12 "}};
    for (const auto &c : cases)
        EXPECT_EQ(formatNumber(c.value), c.written) << c.value;
}

TEST(PrefsFile, WritesSixCrLfLinesByteForByte)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("prefs.ini");
    // The old content is longer than the new file, so the byte-for-byte check also shows that the
    // file is truncated and not just overwritten from the start.
    writeTestFile(path, "an older, longer file that must not survive\r\n");
    const Preferences prefs{3, 2, QStringLiteral("0.25"), QStringLiteral("abc"), 17, -1};
    ASSERT_TRUE(writePreferences(path, prefs));
    EXPECT_EQ(readTestFile(path), QByteArray(" 3 \r\n 2 \r\n0.25\r\nabc\r\n 17 \r\n-1 \r\n"));
}

// Read items drop the leading sign blank but keep the trailing blank, so a written " 3 " reads
// back as "3 ".
TEST(PrefsFile, ReadsItemsWithTheHolderRules)
{
    const struct {
        const char *what;
        const char *content; // nullptr: no file
        PreferenceItems items;
    } cases[] = {
        {"missing file", nullptr, {"", "", "", "", "", ""}},
        {"as written",
         " 3 \r\n 2 \r\n0.25\r\n-0.5\r\n 17 \r\n 4 \r\n",
         {"3 ", "2 ", "0.25", "-0.5", "17 ", "4 "}},
        {"empty offsets", " 0 \r\n 1 \r\n\r\n\r\n 0 \r\n 0 \r\n", {"0 ", "1 ", "", "", "0 ", "0 "}},
        // The horizontal offset typed as "0,5" is two items: everything after it moves one place on.
        {"comma in an offset",
         " 3 \r\n 2 \r\n0,5\r\n0.1\r\n 7 \r\n 4 \r\n",
         {"3 ", "2 ", "0", "5", "0.1", "7 "}},
        {"short file repeats its last item", " 5 \r\n 2 \r\n", {"5 ", "2 ", "2 ", "2 ", "2 ", "2 "}},
        {"empty file", "", {"", "", "", "", "", ""}},
        {"quoted offset keeps its comma",
         " 1 \r\n 2 \r\n\"0,5\"\r\n1\r\n 3 \r\n 4 \r\n",
         {"1 ", "2 ", "0,5", "1", "3 ", "4 "}},
    };
    for (const auto &c : cases) {
        QTemporaryDir dir;
        const QString path = dir.filePath("prefs.ini");
        if (c.content)
            writeTestFile(path, c.content);
        // When `content` is null no file is written, so the missing-file case gets six empty
        // items, the same as an empty file.
        EXPECT_EQ(readPreferenceItems(path), c.items) << c.what;
    }
}

TEST(PrefsFile, WrittenSettingsReadBack)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("prefs.ini");
    const Preferences prefs{8, 4, QStringLiteral("-0.125"), QStringLiteral("0.5"), 2, 11};
    ASSERT_TRUE(writePreferences(path, prefs));
    // Numbers come back only through `numberItem`, since the raw items carry their trailing blank,
    // while the offsets come back as the exact text that was written.
    const PreferenceItems items = readPreferenceItems(path);
    EXPECT_EQ(numberItem(items[0]), 8);
    EXPECT_EQ(numberItem(items[1]), 4);
    EXPECT_EQ(items[2], prefs.horizontalOffset);
    EXPECT_EQ(items[3], prefs.verticalOffset);
    EXPECT_EQ(numberItem(items[4]), 2);
    EXPECT_EQ(numberItem(items[5]), 11);
}

// An empty or blank item counts as 0, and "2.4" gives 2. Text with a comma, letters, or a value
// too large for an int gives no number.
TEST(PrefsFile, ConvertsItemsToNumbers)
{
    const struct {
        const char *item;
        std::optional<int> number;
    } numbers[] = {{"", 0}, {"  ", 0}, {"3 ", 3}, {" -1 ", -1}, {"2.4", 2}, {"abc", std::nullopt},
                   {"0,5", std::nullopt}, {"99999999999", std::nullopt}};
    for (const auto &c : numbers)
        EXPECT_EQ(numberItem(QString::fromLatin1(c.item)), c.number) << c.item;

    const struct {
        const char *text;
        std::optional<double> inches;
    } offsets[] = {
        {"0.25", 0.25}, {" -1 ", -1.0}, {"", std::nullopt}, {"abc", std::nullopt}, {"0,5", std::nullopt},
    };
    // Unlike `numberItem`, an empty offset gives no value instead of 0.
    for (const auto &c : offsets)
        EXPECT_EQ(offsetValue(QString::fromLatin1(c.text)), c.inches) << c.text;
}
