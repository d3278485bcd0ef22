// Printing labels end to end: the phonebook's rows merged into the template, printed to a PDF through
// the print dialog and read back by poppler; the checks that stop a print before any page.
#include <labelprinting.h>
#include <labelrows.h>
#include <printtarget.h>
#include <sheetrenderer.h>

#include <dialogs.h>

#include <masterfile.h>
#include <pdftools.h>
#include <qtprint.h>

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocumentFragment>
#include <QTextLayout>
#include <QTextDocument>

#include <scripteddialogs.h>
#include <labelstocks.h>

#include <gtest/gtest.h>

namespace {

// Tests print::printLabels from start to finish. SetUp builds a two-paragraph template, "[fn]
// [ln]" over "[City Name]", in 10 pt DejaVu Sans. Rows go into the MasterFile's database, and
// run() gathers the master path, the source, the shipped LTR-30 stock and the template into a
// LabelRun. The scripted print dialog receives a queued PDF path. pdfInfo and pdfWords read the
// result back, and positions are checked in points at 72 per inch. The last tests drive
// SheetRenderer, LabelMerge and LabelText directly and inspect the pixels of a QImage. messages()
// lists what ui::Dialogs showed, with the print dialog recorded as "(print dialog)".
class LabelPrintTest : public ScriptedDialogsTest
{
protected:
    void SetUp() override
    {
        ScriptedDialogsTest::SetUp();
        QTextCursor cursor(&labelTemplate);
        QTextCharFormat format;
        format.setFontFamilies({QStringLiteral("DejaVu Sans")});
        format.setFontPointSize(10);
        cursor.insertText(QStringLiteral("[fn] [ln]"), format);
        cursor.insertBlock();
        cursor.insertText(QStringLiteral("[City Name]"), format);
    }

    void addRow(const QString &table, const QString &fn, const QString &ln, const QString &city)
    {
        // Adds the row through a Recordset rather than SQL text, so values with brackets, CR LF or
        // great length go in without quoting, into any table.
        db::Database database = master->open();
        db::Recordset records = database.openRecordset(table);
        records.addNew();
        records.setValue(QStringLiteral("fn"), fn);
        records.setValue(QStringLiteral("ln"), ln);
        records.setValue(QStringLiteral("City Name"), city);
        records.update();
    }

    void addRows(int count)
    {
        QStringList inserts;
        // Rows are numbered from 1, so row i prints the words Fi, Li and Ci, and each word is
        // unique across the run.
        for (int i = 1; i <= count; ++i)
            inserts << QStringLiteral("INSERT INTO phonebook (fn, ln, [City Name]) VALUES ('F%1', 'L%1', 'C%1')").arg(i);
        master->execute(inserts);
    }

    print::LabelRun run() const
    {
        // start, copies and settings keep their LabelRun defaults unless a test changes them.
        print::LabelRun run;
        run.masterPath = master->path();
        run.source = QStringLiteral("phonebook");
        run.stock = shippedStock("LTR-30");
        run.labelTemplate = &labelTemplate;
        return run;
    }

    // The PDF is written into the master's folder, which the refusal tests later check for
    // leftover *.pdf* files.
    QString pdf() const { return master->folder() + QStringLiteral("/labels.pdf"); }

    QStringList messages() const
    {
        QStringList texts;
        for (const ui::ShownDialog &d : ui::Dialogs::instance().shown())
            texts << (d.kind == ui::ShownDialog::Print ? QStringLiteral("(print dialog)") : d.text);
        return texts;
    }

    // The words by text, each expected once.
    static QHash<QString, PdfWord> byText(const QList<PdfWord> &words)
    {
        QHash<QString, PdfWord> map;
        // QHash::insert replaces an existing key, so a word that appears twice keeps only its last
        // occurrence.
        for (const PdfWord &w : words)
            map.insert(w.text, w);
        return map;
    }

    // This is a unique_ptr so each case of the refusal test can start over with a fresh database.
    std::unique_ptr<MasterFile> master = std::make_unique<MasterFile>();
    QTextDocument labelTemplate;
};

// The first line of a label starts 1/16 in inside its box.
const double Inner = 4.5;

TEST_F(LabelPrintTest, ThirtyOneRowsFillOneSheetAndStartTheNext)
{
    // LTR-30 holds 3 × 10 = 30 labels, so 31 rows fill one sheet and put the 31st label at the top
    // left of a second sheet.
    addRows(31);
    ui::Dialogs::instance().queueFile(pdf());
    ASSERT_TRUE(print::printLabels(nullptr, run()));
    EXPECT_EQ(messages(), QStringList{"(print dialog)"});

    const PdfInfo info = pdfInfo(pdf());
    EXPECT_EQ(info.pages, 2);
    // 612 by 792 points is 8.5 by 11 inches, the stock's US Letter page.
    EXPECT_NEAR(info.pageSize.width(), 612, 1);
    EXPECT_NEAR(info.pageSize.height(), 792, 1);

    const QList<PdfWord> words = pdfWords(pdf());
    const QHash<QString, PdfWord> at = byText(words);
    // Each label prints three words, Fn, Ln and Cn.
    EXPECT_EQ(words.size(), 31 * 3);
    const struct {
        const char *word;
        int page;
        double x;
    } cases[] = {
        {"F1", 1, 13.5 + Inner},  {"F2", 1, 211.5 + Inner}, {"F3", 1, 409.5 + Inner},
        {"F4", 1, 13.5 + Inner},  {"F30", 1, 409.5 + Inner}, {"F31", 2, 13.5 + Inner},
        {"C1", 1, 13.5 + Inner},
    };
    // The columns start at the side margin of 0.1875 in (13.5 pt) and step by the horizontal pitch
    // of 2.75 in (198 pt), giving 13.5, 211.5 and 409.5. F4 wraps back to the first column, and
    // F30 ends the tenth row in the third column.
    for (const auto &c : cases) {
        ASSERT_TRUE(at.contains(c.word)) << c.word;
        EXPECT_EQ(at[c.word].page, c.page) << c.word;
        EXPECT_NEAR(at[c.word].xMin, c.x, 1) << c.word;
    }
    // Rows of labels one inch apart; the first line's top just inside the box; the city on the next line.
    EXPECT_NEAR(at["F1"].yMin, 36 + Inner, 1);
    // The top margin of 0.5 in is 36 pt. The vertical pitch of 1 in is 72 pt, so F30 in the tenth
    // row lies 9 × 72 below F1.
    EXPECT_NEAR(at["F4"].yMin - at["F1"].yMin, 72, 1);
    EXPECT_NEAR(at["F30"].yMin - at["F1"].yMin, 9 * 72, 1);
    EXPECT_NEAR(at["F31"].yMin, at["F1"].yMin, 1);
    // The city's line begins one line height below the top of the first line.
    EXPECT_NEAR(at["C1"].yMin - at["F1"].yMin, at["F1"].yMax - at["F1"].yMin, 2);
    EXPECT_NEAR(at["F1"].yMax - at["F1"].yMin, 10 * 1.16, 1.5); // a 10 pt line
    EXPECT_GT(at["L1"].xMin, at["F1"].xMax);
}

TEST_F(LabelPrintTest, OffsetsStartLabelAndCopiesPlaceTheLabels)
{
    addRows(2);
    print::LabelRun labels = run();
    labels.settings.horizontalOffset = 0.25;
    // With start 29 the first label goes in box 29, and copies 2 prints each row twice. F1 fills
    // boxes 29 and 30, which ends sheet 1, and F2 fills boxes 1 and 2 of sheet 2.
    labels.start = 29;
    labels.copies = 2;
    labels.settings.printQuality = 2;
    ui::Dialogs::instance().queueFile(pdf());
    ASSERT_TRUE(print::printLabels(nullptr, labels));
    // The reported side margin is 0.1875 − 0.25 = −0.0625 in, and it appears before the print
    // dialog.
    EXPECT_EQ(messages(), (QStringList{"Side margin is out of printable area press OK to interpolate:-0.0625",
                                       "(print dialog)"}));
    EXPECT_EQ(pdfInfo(pdf()).pages, 2);
    QList<PdfWord> firsts;
    for (const PdfWord &w : pdfWords(pdf())) {
        if (w.text.startsWith('F'))
            firsts << w;
    }
    // Only the first-name words are kept: four labels, in the order pdfWords returns them.
    ASSERT_EQ(firsts.size(), 4);
    // Sheet 1: boxes 29 and 30 (row 10, columns 2 and 3); sheet 2: boxes 1 and 2. The side margin is 0
    // from the offset's edge: columns at 0.25, 3 and 5.75 in.
    const struct {
        // The first column sits at the 0.25 in offset (18 pt), and the others at 18 + 198 = 216
        // and 414. Row 10 starts at 36 + 9 × 72 = 684.
        const char *text;
        int page;
        double x, y;
    } expected[] = {
        {"F1", 1, 216 + Inner, 684 + Inner}, {"F1", 1, 414 + Inner, 684 + Inner},
        {"F2", 2, 18 + Inner, 36 + Inner},   {"F2", 2, 216 + Inner, 36 + Inner},
    };
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(firsts[i].text, expected[i].text) << i;
        EXPECT_EQ(firsts[i].page, expected[i].page) << i;
        EXPECT_NEAR(firsts[i].xMin, expected[i].x, 1) << i;
        EXPECT_NEAR(firsts[i].yMin, expected[i].y, 1) << i;
    }
}

TEST_F(LabelPrintTest, ValuesWithBracketsLineEndsAndLengthStayInTheirLabel)
{
    // MEMO columns hold the 10,000-character value that a plain text column might not.
    master->execute({"CREATE TABLE notes (fn MEMO, ln MEMO, [City Name] MEMO)"});
    addRow("notes", "x[fn]", "two\r\nlines", "Next");
    addRow("notes", QString(10000, 'w'), "L", "C");
    addRow("notes", "F3", "L3", "C3");
    print::LabelRun labels = run();
    labels.source = "notes";
    ui::Dialogs::instance().queueFile(pdf());
    ASSERT_TRUE(print::printLabels(nullptr, labels));
    const QHash<QString, PdfWord> at = byText(pdfWords(pdf()));
    ASSERT_TRUE(at.contains("x[fn]"));
    ASSERT_TRUE(at.contains("lines"));
    // "two\r\nlines" is printed as two lines, so "lines" lies well below "two".
    EXPECT_GT(at["lines"].yMin, at["two"].yMin + 5); // its own line
    // The third label is where it belongs, whatever came before.
    ASSERT_TRUE(at.contains("F3"));
    // F3 is the third row, so it goes in column 3 of row 1 even after the long label and the one
    // with brackets.
    EXPECT_NEAR(at["F3"].xMin, 409.5 + Inner, 1);
    EXPECT_NEAR(at["F3"].yMin, 36 + Inner, 1);
}

TEST_F(LabelPrintTest, ChecksStopThePrintBeforeAnyPageInTheirOrder)
{
    const QString noRows = "There are no rows to print.";
    const struct {
        const char *what;
        int rows;
        std::function<void(print::LabelRun &)> change;
        QList<ui::Answer> answers;
        bool queueFile;
        QStringList messages;
    } cases[] = {
        {"no stock, no rows", 0, [](print::LabelRun &r) { r.stock = {}; }, {}, true, {"Select a label style first."}},
        {"unusable stock", 5, [](print::LabelRun &r) { r.stock.numberDown = 30000; }, {}, true,
         {"The label style's measurements are not usable."}},
        {"no source", 5, [](print::LabelRun &r) { r.source.clear(); }, {}, true, {noRows}},
        {"no rows", 0, [](print::LabelRun &) {}, {}, true, {noRows}},
        {"missing source", 5, [](print::LabelRun &r) { r.source = "nosuchtable"; }, {}, true, {}},
        {"not past the edge", 5, [](print::LabelRun &r) { r.stock.pageWidth = 8.0625; }, {ui::Answer::No}, true,
         {"The labels reach past the right edge of the page by 0.25 in. Print anyway?"}},
        {"offsets told before the fit", 5,
         [](print::LabelRun &r) { r.settings.verticalOffset = 1.25; }, {ui::Answer::No}, true,
         {"Top margin is out of printable area press OK to interpolate-0.75",
          "The labels reach past the bottom edge of the page by 0.25 in. Print anyway?"}},
        {"print dialog cancelled", 5, [](print::LabelRun &) {}, {}, false, {"(print dialog)"}},
    };
    // Each case starts from a new database with its own row count, clears the queued answers,
    // files and shown dialogs, and queues its own. Then it changes the run and expects a refusal
    // with exactly the listed messages and no PDF.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        master = std::make_unique<MasterFile>();
        addRows(c.rows);
        ui::Dialogs::instance().clearQueues();
        ui::Dialogs::instance().shown().clear();
        for (ui::Answer answer : c.answers)
            ui::Dialogs::instance().queueAnswer(answer);
        if (c.queueFile)
            ui::Dialogs::instance().queueFile(pdf());
        print::LabelRun labels = run();
        // The cases show the order of the checks. With no stock and no rows, only the stock
        // message appears. For the page edge, 0.1875 + 2 × 2.75 + 2.625 = 8.3125 in against 8.0625
        // gives 0.25. For the vertical offset, the top margin is 0.5 − 1.25 = −0.75, and 1.25 + 9
        // × 1 + 1 = 11.25 reaches 0.25 past the 11 in page; the answer No stops the print.
        c.change(labels);
        EXPECT_FALSE(print::printLabels(nullptr, labels));
        // A source that does not exist gives the engine's own error text, which is only checked
        // for being present and different from noRows.
        if (QString(c.what) == "missing source") {
            ASSERT_EQ(messages().size(), 1);
            EXPECT_FALSE(messages().first().isEmpty()); // the engine's own text
            EXPECT_NE(messages().first(), noRows);
        } else {
            EXPECT_EQ(messages(), c.messages);
        }
        // The "*.pdf*" pattern also catches files whose names carry more after ".pdf".
        EXPECT_EQ(QDir(master->folder()).entryList({"*.pdf*"}, QDir::Files), QStringList());
    }
}

TEST_F(LabelPrintTest, RefusedPrinterIsToldAndLeavesNoPdf)
{
    addRows(3);
    // The "gone" folder does not exist, so the file cannot be written once the dialog has accepted
    // the path.
    const QString missingFolder = master->folder() + "/gone/labels.pdf";
    ui::Dialogs::instance().queueFile(missingFolder);
    EXPECT_FALSE(print::printLabels(nullptr, run()));
    EXPECT_EQ(messages(), (QStringList{"(print dialog)", "The document could not be printed."}));
    EXPECT_FALSE(QFile::exists(missingFolder));
    EXPECT_EQ(QDir(master->folder()).entryList({"*.pdf*"}, QDir::Files), QStringList());
}

TEST_F(LabelPrintTest, TextPastTheLabelIsCutAtItsEdge)
{
    master->execute({"CREATE TABLE notes (fn MEMO, ln MEMO, [City Name] MEMO)"});
    QStringList words;
    for (int i = 0; i < 2000; ++i)
        words << "word";
    addRow("notes", words.join(' '), "x", "x");
    addRow("notes", "Short", "x", "x");
    schema::LabelStock stock = shippedStock("LTR-30");
    // A vertical pitch of 1.5 in for labels 1 in high leaves 36 pt between rows. With 7 down the
    // sheet ends at 0.5 + 6 × 1.5 + 1 = 10.5 in, within the page.
    stock.verticalPitch = 1.5; // half an inch between the rows, where nothing may show
    stock.numberDown = 7;
    const print::LabelLayout layout(stock);
    print::LabelRows rows(master->path(), "notes");
    // SheetRenderer reads the rows from LabelRows. One nextSheet call takes both rows, after which
    // atEnd reports that none are left.
    print::SheetRenderer renderer(layout, labelTemplate, &rows, 1, 1);
    const print::LabelSheet sheet = renderer.nextSheet();
    EXPECT_TRUE(renderer.atEnd());
    ASSERT_EQ(sheet.labels.size(), 2);
    // Two thousand words are more than a 2.625 by 1 in label can hold, so fits() is false for the
    // first label only.
    EXPECT_FALSE(sheet.labels[0].text->fits());
    EXPECT_TRUE(sheet.labels[1].text->fits());

    // The image is twice the page size in points, and the painter is scaled by 2 so drawing stays
    // in points.
    QImage image((layout.pageSize() * 2).toSize(), QImage::Format_RGB32); // 144 dpi
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        painter.scale(2, 2);
        renderer.draw(painter, sheet, false);
    }
    const auto inked = [&](const QRectF &points) {
        // Converts a rectangle in points to the pixels it covers and reports whether any pixel in
        // it is not white.
        const QRect pixels = QRectF(points.topLeft() * 2, points.size() * 2).toAlignedRect();
        for (int y = pixels.top(); y <= pixels.bottom(); ++y) {
            for (int x = pixels.left(); x <= pixels.right(); ++x) {
                if (image.pixelColor(x, y) != Qt::white)
                    return true;
            }
        }
        return false;
    };
    const QRectF first = layout.labelBox(0);
    // The bottom 10 pt of the first box has ink, and the 34 pt strip starting 1 pt below the box,
    // inside the 36 pt gap, has none.
    EXPECT_TRUE(inked(first.adjusted(0, first.height() - 10, 0, 0))); // written down to its bottom
    EXPECT_FALSE(inked(QRectF(0, first.bottom() + 1, 612, 34)));      // and not below it
    EXPECT_TRUE(inked(layout.labelBox(1)));
}

TEST(LabelText, UnderlineAndColourAreDrawn)
{
    // Dots and underscores: the underline joins them into one long dark row.
    QTextDocument labelTemplate;
    QTextCursor cursor(&labelTemplate);
    QTextCharFormat underlined;
    underlined.setFontFamilies({"DejaVu Sans"});
    underlined.setFontPointSize(12);
    underlined.setFontUnderline(true);
    QTextCharFormat red = underlined;
    red.setFontUnderline(false);
    red.setForeground(Qt::red);
    cursor.insertText("[fn]", underlined);
    cursor.insertBlock();
    cursor.insertText("[fn]", red);
    const print::LabelMerge merge(labelTemplate, {"fn"});
    const print::MergedLabel merged = merge.merge([](int) { return QVariant("._._._._._._._._._._"); });
    // The underlined paragraph reports a font, while the red paragraph does not.
    EXPECT_TRUE(merged.paragraphs[0].font.has_value()); // a font alone: laid out without formats
    EXPECT_FALSE(merged.paragraphs[1].font.has_value());
    // The text is laid out in a 300 by 200 area, the same size as the image it is drawn into.
    const print::LabelText text(merge, merged, QSizeF(300, 200));

    QImage image(300, 200, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        text.draw(painter);
    }
    const QList<double> tops = text.lineTops();
    ASSERT_EQ(tops.size(), 2);
    // The underline: a row under the first line dark along most of the text's width.
    int longestRun = 0;
    // Looks for the longest run of dark pixels in any row between the first two line tops. The
    // dots alone leave gaps, so a run longer than 60 comes from the underline.
    for (int y = int(tops[0]); y < int(tops[1]); ++y) {
        int run = 0;
        for (int x = 0; x < 300; ++x) {
            run = image.pixelColor(x, y).lightness() < 128 ? run + 1 : 0;
            longestRun = std::max(longestRun, run);
        }
    }
    EXPECT_GT(longestRun, 60);
    int redPixels = 0;
    // Counts the strongly red pixels from the second line down, which the red foreground should
    // produce.
    for (int y = int(tops[1]); y < 200; ++y) {
        for (int x = 0; x < 300; ++x) {
            const QColor c = image.pixelColor(x, y);
            redPixels += c.red() > 200 && c.green() < 80 && c.blue() < 80;
        }
    }
    EXPECT_GT(redPixels, 10);
}

TEST(LabelText, LinesLieWhereTheLabelLayoutShowsThem)
{
    // The template in a document laid out as the layout window lays it out, at 96 units an inch.
    QTextDocument labelTemplate;
    // The first paragraph is centred, with a 16 pt bold serif name and an 8 pt last name, so lines
    // of mixed height are compared.
    QTextCursor cursor(&labelTemplate);
    QTextCharFormat large;
    large.setFontFamilies({"DejaVu Serif"});
    large.setFontPointSize(16);
    large.setFontWeight(QFont::Bold);
    QTextCharFormat small;
    small.setFontFamilies({"DejaVu Sans"});
    small.setFontPointSize(8);
    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignHCenter);
    cursor.setBlockFormat(centred);
    cursor.insertText("[fn] ", large);
    cursor.insertText("[ln]", small);
    cursor.insertBlock(QTextBlockFormat(), small);
    cursor.insertBlock(QTextBlockFormat(), small); // an empty line
    cursor.insertText("[City Name] and words enough to wrap onto a second and a third line of the label", small);

    const QStringList fields = {"fn", "ln", "City Name"};
    const QVariantList row = {"Margaret", "Lee", "Springfield"};
    const print::LabelMerge merge(labelTemplate, fields);
    const print::MergedLabel merged = merge.merge([&](int column) { return row.value(column); });
    const QSizeF label(2.625 * 96, 3 * 96);
    const print::LabelText text(merge, merged, label);

    // 3780 dots per metre is 96 dots per inch, so this reference layout uses the same units as the
    // label size.
    QImage device(1, 1, QImage::Format_RGB32);
    device.setDotsPerMeterX(3780);
    device.setDotsPerMeterY(3780);
    QTextDocument shown;
    shown.documentLayout()->setPaintDevice(&device);
    shown.setUseDesignMetrics(true);
    // A 6-unit margin at 96 per inch is 1/16 in, the same inset the printed labels show.
    shown.setDocumentMargin(6);
    shown.setTextWidth(label.width());
    shown.setDefaultFont(labelTemplate.defaultFont());
    QTextCursor(&shown).insertFragment(QTextDocumentFragment(&labelTemplate));
    QTextCursor replace(&shown);
    // find selects the first match and insertText replaces it. mid(1).chopped(1) strips the
    // brackets, so "[ln]" gives "ln", column 1, "Lee".
    for (const char *name : {"[City Name]", "[ln]", "[fn]"}) {
        replace = shown.find(name);
        replace.insertText(row.value(fields.indexOf(QString(name).mid(1).chopped(1))).toString());
    }
    ASSERT_EQ(shown.toPlainText(), merged.plainText());
    QList<double> tops;
    // Each line top is the top of its block in the document plus the line's y within the block
    // layout.
    for (QTextBlock block = shown.begin(); block.isValid(); block = block.next()) {
        const double top = shown.documentLayout()->blockBoundingRect(block).top();
        for (int i = 0; i < block.layout()->lineCount(); ++i)
            tops << top + block.layout()->lineAt(i).y();
    }
    EXPECT_GE(tops.size(), 4); // three paragraphs, the last wrapped
    const QList<double> laidOut = text.lineTops();
    ASSERT_EQ(laidOut.size(), tops.size());
    // LabelText must put every line within half a unit of where the reference document puts it.
    for (qsizetype i = 0; i < tops.size(); ++i)
        EXPECT_NEAR(laidOut[i], tops[i], 0.5) << i;
}

} // namespace
