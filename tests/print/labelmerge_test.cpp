// Merging the label template with a row: which brackets are placeholders, the values' text, and the
// template's formatting kept around and on the values.
#include <labelmerge.h>

#include <qtprint.h>

#include <QTextCursor>
#include <QTextDocument>

#include <gtest/gtest.h>

namespace {

// Tests print::LabelMerge. A LabelMerge is built from a template QTextDocument and a list of field
// names. merge() takes a callback that returns the value for a column index and gives back a
// MergedLabel of paragraphs with their text and format ranges. The tests check which bracketed
// names count as placeholders, that values go in without being read again, and that each value
// takes the format of its opening bracket. Fields gives each name its column: "fn" is column 0 and
// "City Name" is column 2, and names match in any case.
const QStringList Fields = {"fn", "ln", "City Name", "address"};

// Builds a plain-text template and merges it with the given row. For a column past the row's end,
// QVariantList::value returns an invalid QVariant, which merges as empty text. Returns the merged
// plain text.
QString merged(const QString &templateText, const QVariantList &row)
{
    QTextDocument labelTemplate;
    labelTemplate.setPlainText(templateText);
    const print::LabelMerge merge(labelTemplate, Fields);
    return merge.merge([&](int column) { return row.value(column); }).plainText();
}

TEST(LabelMerge, PlaceholdersTakeTheValuesOthersStay)
{
    // The fourth value, for "address", is a null QVariant, so "<[address]>" becomes "<>".
    const QVariantList row = {"Ann", "Lee", "Springfield", QVariant()};
    const struct {
        const char *templateText;
        QString label;
    } cases[] = {
        {"[fn] [ln]", "Ann Lee"},
        {"[FN] [Ln], [city name]", "Ann Lee, Springfield"}, // names in any case
        {"[fn][fn]", "AnnAnn"},
        {"no fields", "no fields"},
        {"[Nope] [fn]", "[Nope] Ann"},
        {"[a [fn]", "[a Ann"}, // the unknown "a [fn" gives way to the placeholder inside it
        {"[fn", "[fn"},
        {"[fn] [", "Ann ["},
        {"[ fn]", "[ fn]"},
        {"<[address]>", "<>"}, // Null
        {"]fn[ln]", "]fnLee"},
    };
    // The template text is streamed into any failure message so the failing case can be told
    // apart.
    for (const auto &c : cases)
        EXPECT_EQ(merged(QString::fromLatin1(c.templateText), row), c.label) << c.templateText;
}

TEST(LabelMerge, ValuesGoInAsTheyAre)
{
    // Ten thousand characters show that the merge does not shorten a value.
    const QString longValue(10000, QLatin1Char('x'));
    const struct {
        const char *what;
        QVariantList row;
        QString label;
    } cases[] = {
        {"brackets are not read again", {"x[fn]", "[ln", "]", QVariant()}, "x[fn] [ln ] [x]"},
        {"line ends become line breaks", {"a\r\nb", "c\nd", "e\rf", QVariant()},
         QString("a%1b c%1d e%1f [x]").arg(QChar(QChar::LineSeparator))},
        {"long", {longValue, "", "", QVariant()}, longValue + "   [x]"},
        {"numbers", {42, QVariant(), "", QVariant()}, "42   [x]"},
    };
    // The template names fn, ln, City Name and the unknown x, so "[x]" stays as written in every
    // case. For the numbers row: "42" + " " + "" + " " + "" + " " + "[x]" gives "42   [x]", with
    // the null and the empty value both adding nothing.
    for (const auto &c : cases)
        EXPECT_EQ(merged("[fn] [ln] [City Name] [x]", c.row), c.label) << c.what;
}

TEST(LabelMerge, ValuesTakeTheFormatOfTheirBracketAndTheRestIsKept)
{
    QTextDocument labelTemplate;
    QTextCursor cursor(&labelTemplate);
    QTextCharFormat plain;
    plain.setFontFamilies({"Liberation Serif"});
    plain.setFontPointSize(10);
    QTextCharFormat bold = plain;
    bold.setFontWeight(QFont::Bold);
    bold.setFontPointSize(14);
    QTextCharFormat italic = plain;
    italic.setFontItalic(true);
    // "[" is bold at 14 pt, while "fn]" and " end" are italic, so the merged value shows which of
    // the two formats it took.
    cursor.insertText("To: ", plain);
    cursor.insertText("[", bold);
    cursor.insertText("fn]", italic); // the name and "]" in another format: the "[" decides
    cursor.insertText(" end", italic);
    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignHCenter);
    // The new paragraph is centred so the test can check that paragraphStyles keeps the alignment
    // of each block.
    cursor.insertBlock(centred, plain);
    cursor.insertText("[City Name]", plain);

    const print::LabelMerge merge(labelTemplate, Fields);
    // The two placeholders are [fn] in the first paragraph and [City Name] in the second.
    ASSERT_EQ(merge.placeholders().size(), 2);
    const QVariantList row = {"Margaret", "", "Springfield", ""};
    const print::MergedLabel label = merge.merge([&](int column) { return row.value(column); });
    EXPECT_EQ(label.plainText(), "To: Margaret end\nSpringfield");

    // Returns the format of the range in paragraph formats that covers the index. If no range
    // covers it, the test fails and an empty format is returned.
    const auto formatAt = [&](int paragraph, int index) {
        for (const QTextLayout::FormatRange &range : label.paragraphs.at(paragraph).formats) {
            if (index >= range.start && index < range.start + range.length)
                return range.format;
        }
        ADD_FAILURE() << "no format at " << paragraph << ":" << index;
        return QTextCharFormat();
    };
    EXPECT_FALSE(formatAt(0, 0).font().bold());
    // "To: Margaret end": indices 4 to 11 are the eight letters of "Margaret". They must carry the
    // bold 14 pt format of "[" and not the italic of "fn]".
    for (int i = 4; i < 12; ++i) {
        EXPECT_TRUE(formatAt(0, i).font().bold()) << i;
        EXPECT_EQ(formatAt(0, i).fontPointSize(), 14) << i;
        EXPECT_FALSE(formatAt(0, i).fontItalic()) << i;
    }
    // Index 12 is the space and index 13 is the "e" of " end", which keeps its own italic format.
    EXPECT_TRUE(formatAt(0, 13).fontItalic());
    EXPECT_EQ(formatAt(1, 0).fontPointSize(), 10);
    // There is one style for each paragraph, and the second keeps the centred alignment set at
    // insertBlock.
    ASSERT_EQ(merge.paragraphStyles().size(), 2);
    EXPECT_EQ(merge.paragraphStyles().at(1).option.alignment(), Qt::AlignHCenter);
    // The template itself is untouched.
    EXPECT_EQ(labelTemplate.toPlainText(), "To: [fn] end\n[City Name]");
}

} // namespace
