// The list printer: a real master database printed through the scripted print dialog into a PDF, read
// back by poppler (word boxes in points, pages, page size, the rule's pixels).
#include <listprinting.h>
#include <pageprinter.h>
#include <printsettings.h>
#include <printtarget.h>

#include <celltext.h>
#include <dialogs.h>

#include <masterfile.h>
#include <pdftools.h>
#include <qtprint.h>

#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QPrinter>
#include <QTemporaryDir>

#include <scripteddialogs.h>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

constexpr double Tolerance = 1.0;

class ListPrintTest : public ScriptedDialogsTest
{
protected:
    // Rows "r001", "r002" ... in ln, with fn and z.
    void addRows(int count) const
    {
        QStringList statements;
        for (int i = 1; i <= count; ++i)
            statements << QStringLiteral("INSERT INTO phonebook (ln, fn, z) VALUES ('r%1', 'f%1', 'z%1')")
                              .arg(i, 3, 10, QLatin1Char('0'));
        master.execute(statements);
    }

    print::ListJob job(const QStringList &fields, int fontSize = 10) const
    {
        print::ListJob j;
        j.masterPath = master.path();
        j.source = QStringLiteral("phonebook");
        j.fields = fields;
        j.settings.fontName = QStringLiteral("DejaVu Sans");
        j.settings.fontSize = fontSize;
        j.date = QDate(2026, 7, 4);
        return j;
    }

    // Prints the job into out.pdf through the scripted dialog.
    print::PrintOutcome printTo(const print::ListJob &j, const QString &pdf)
    {
        ui::Dialogs::instance().queueFile(pdf);
        return print::printList(nullptr, j);
    }

    QStringList messages() const { return shownMessages(); }

    MasterFile master;
    QTemporaryDir out;
};

QList<PdfWord> wordsStarting(const QList<PdfWord> &words, const QString &prefix)
{
    QList<PdfWord> found;
    std::copy_if(words.begin(), words.end(), std::back_inserter(found),
                 [&](const PdfWord &w) { return w.text.startsWith(prefix); });
    return found;
}

const PdfWord *word(const QList<PdfWord> &words, const QString &text)
{
    auto it = std::find_if(words.begin(), words.end(), [&](const PdfWord &w) { return w.text == text; });
    return it == words.end() ? nullptr : &*it;
}

// A font's line spacing and advances in points, measured on a printer of its own at the resolution of
// draft quality, which the jobs here print in (the font's metrics are rounded to the printer's pixels).
struct PointMetrics {
    explicit PointMetrics(const QFont &font, int resolution = print::resolutionFor(1))
        : printer(QPrinter::HighResolution), metrics(font, setUp(printer, resolution)), scale(72.0 / resolution)
    {
    }
    static QPrinter *setUp(QPrinter &p, int resolution)
    {
        p.setResolution(resolution);
        return &p;
    }
    double lineSpacing() const { return metrics.lineSpacing() * scale; }
    double advance(const QString &text) const { return metrics.horizontalAdvance(text) * scale; }
    QPrinter printer;
    QFontMetricsF metrics;
    double scale;
};

QFont titleFont()
{
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(14);
    font.setBold(true);
    return font;
}

QFont bodyFont(int size)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSize(size);
    return font;
}

TEST_F(ListPrintTest, TitleRuleAndRowsStandWhereTheListPutsThem)
{
    addRows(3);
    const QString pdf = out.filePath("list.pdf");
    ASSERT_EQ(printTo(job({"ln", "fn", "z"}), pdf), print::PrintOutcome::Printed);

    const PdfInfo info = pdfInfo(pdf);
    EXPECT_EQ(info.pages, 1);
    EXPECT_NEAR(info.pageSize.width(), 612, Tolerance); // Letter when no paper is chosen
    EXPECT_NEAR(info.pageSize.height(), 792, Tolerance);

    const QList<PdfWord> words = pdfWords(pdf);
    const PdfWord *title = word(words, "phonebook");
    // The date as the grids show it (the locale's short form, perhaps several words).
    const PdfWord *date = word(words, ui::cellText(QVariant(QDate(2026, 7, 4))).section(' ', 0, 0));
    ASSERT_TRUE(title && date);
    EXPECT_NEAR(title->xMin, 36, Tolerance);
    EXPECT_NEAR(title->yMin, 36, Tolerance);
    // Four blanks of the title's font between the name and the date.
    const PointMetrics titleMetrics(titleFont());
    EXPECT_NEAR(date->xMin, title->xMin + titleMetrics.advance("phonebook    "), Tolerance);

    const PointMetrics body(bodyFont(10));
    const double firstRow = 36 + titleMetrics.lineSpacing() + 24;
    for (int row = 0; row < 3; ++row) {
        const QString n = QStringLiteral("%1").arg(row + 1, 3, 10, QLatin1Char('0'));
        const PdfWord *ln = word(words, "r" + n);
        const PdfWord *z = word(words, "z" + n);
        ASSERT_TRUE(ln && z) << n;
        EXPECT_NEAR(ln->xMin, 36, Tolerance) << n;
        EXPECT_NEAR(ln->yMin, firstRow + row * body.lineSpacing(), Tolerance) << n;
        // Each value followed by one blank.
        EXPECT_NEAR(z->xMin, 36 + body.advance("r" + n + " f" + n + " "), Tolerance) << n;
        EXPECT_NEAR(z->yMin, ln->yMin, 0.01) << n;
    }

    // The rule: dark pixels along y = 60 from x = 36 to the page width less 72, none beside it.
    QTemporaryDir pixels;
    runPdfTool("pdftoppm", {"-r", "72", "-gray", "-singlefile", pdf, pixels.filePath("page")});
    const QImage page(pixels.filePath("page.pgm"));
    ASSERT_FALSE(page.isNull());
    auto dark = [&](int x, int y) { return qGray(page.pixel(x, y)) < 128; };
    auto ruleAt = [&](int x) { return dark(x, 59) || dark(x, 60); };
    EXPECT_TRUE(ruleAt(37));
    EXPECT_TRUE(ruleAt(300));
    EXPECT_TRUE(ruleAt(538));
    EXPECT_FALSE(ruleAt(33));
    EXPECT_FALSE(ruleAt(543));
    EXPECT_FALSE(dark(300, 56) || dark(300, 64));
}

TEST_F(ListPrintTest, NullAndMissingFieldsKeepTheirBlanks)
{
    master.execute({"INSERT INTO phonebook (ln, fn, z) VALUES ('Smith', Null, '07102')",
                    "INSERT INTO phonebook (ln, fn, z) VALUES ('Jones', 'Ann', '10001')"});
    const QString pdf = out.filePath("nulls.pdf");
    ASSERT_EQ(printTo(job({"ln", "fn", "gone", "z"}), pdf), print::PrintOutcome::Printed);
    const QList<PdfWord> words = pdfWords(pdf);
    const PointMetrics body(bodyFont(10));
    const PdfWord *smithZip = word(words, "07102");
    const PdfWord *jonesZip = word(words, "10001");
    ASSERT_TRUE(smithZip && jonesZip);
    EXPECT_NEAR(smithZip->xMin, 36 + body.advance("Smith   "), Tolerance);
    EXPECT_NEAR(jonesZip->xMin, 36 + body.advance("Jones Ann  "), Tolerance);
}

TEST_F(ListPrintTest, LongListGoesOnOverPagesWithoutTitle)
{
    const int rows = 150;
    addRows(rows);
    const QString pdf = out.filePath("long.pdf");
    ASSERT_EQ(printTo(job({"ln"}), pdf), print::PrintOutcome::Printed);
    const QList<PdfWord> words = pdfWords(pdf);
    const QList<PdfWord> lines = wordsStarting(words, "r");
    ASSERT_EQ(lines.size(), rows);
    const int pages = pdfInfo(pdf).pages;
    EXPECT_EQ(pages, 3);
    EXPECT_EQ(wordsStarting(words, "phonebook").size(), 1);
    const double spacing = PointMetrics(bodyFont(10)).lineSpacing();
    for (int i = 0; i < rows; ++i) {
        const PdfWord &w = lines[i];
        EXPECT_EQ(w.text, QStringLiteral("r%1").arg(i + 1, 3, 10, QLatin1Char('0'))); // in order, each once
        EXPECT_LE(w.yMin + spacing, 792 - 36 + Tolerance) << w.text;
        if (i > 0 && w.page != lines[i - 1].page) {
            // A new page starts at the top margin, and only when the next line would pass the bottom.
            EXPECT_EQ(w.page, lines[i - 1].page + 1);
            EXPECT_NEAR(w.yMin, 36, Tolerance) << w.text;
            EXPECT_NEAR(w.xMin, 36, Tolerance) << w.text;
            EXPECT_GT(lines[i - 1].yMin + 2 * spacing, 792 - 36 - Tolerance) << w.text;
        }
    }
    EXPECT_EQ(lines.last().page, pages);
}

TEST_F(ListPrintTest, BodySizeAndPaperComeFromTheSettings)
{
    addRows(2);
    struct Case {
        int fontSize; // 0: none chosen
        int paper;    // index in the preferences' list
        double width, height;
        int expectedSize;
    };
    const Case cases[] = {
        {0, -1, 612, 792, 10},
        {20, 8, 595, 842, 20}, // A4
        {6, 4, 612, 1008, 6},  // Legal
    };
    for (const Case &c : cases) {
        print::ListJob j = job({"ln"}, c.fontSize);
        j.settings.paperSize = c.paper;
        const QString pdf = out.filePath(QStringLiteral("size%1.pdf").arg(c.fontSize));
        ASSERT_EQ(printTo(j, pdf), print::PrintOutcome::Printed) << c.fontSize;
        const PdfInfo info = pdfInfo(pdf);
        EXPECT_NEAR(info.pageSize.width(), c.width, Tolerance) << c.fontSize;
        EXPECT_NEAR(info.pageSize.height(), c.height, Tolerance) << c.fontSize;
        const QList<PdfWord> words = pdfWords(pdf);
        const PdfWord *first = word(words, "r001");
        const PdfWord *second = word(words, "r002");
        ASSERT_TRUE(first && second) << c.fontSize;
        EXPECT_NEAR(second->yMin - first->yMin, PointMetrics(bodyFont(c.expectedSize)).lineSpacing(), 0.1)
            << c.fontSize;
    }
}

TEST_F(ListPrintTest, FailuresAreToldAndLeaveNoFile)
{
    addRows(2);
    {
        // A source that is gone: the engine's message, no print dialog.
        print::ListJob j = job({"ln"});
        j.source = QStringLiteral("no such table");
        ui::Dialogs::instance().queueFile(out.filePath("gone.pdf"));
        EXPECT_EQ(print::printList(nullptr, j), print::PrintOutcome::Failed);
        ASSERT_EQ(messages().size(), 1);
        EXPECT_FALSE(messages().first().isEmpty());
        EXPECT_FALSE(ui::Dialogs::instance().scriptLeftovers().filter("gone.pdf").isEmpty());
        ui::Dialogs::instance().clearQueues();
        ui::Dialogs::instance().shown().clear();
    }
    // The dialog cancelled: nothing printed, nothing said.
    EXPECT_EQ(print::printList(nullptr, job({"ln"})), print::PrintOutcome::Cancelled);
    EXPECT_TRUE(messages().isEmpty());
    // A printer that refuses the document.
    EXPECT_EQ(printTo(job({"ln"}), out.filePath("missing/folder/list.pdf")), print::PrintOutcome::Failed);
    EXPECT_EQ(messages(), QStringList{print::PrintTarget::failureMessage()});
    EXPECT_TRUE(QDir(out.path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot).isEmpty());
}

TEST(PagePrinter, PositionsInTheCallersUnits)
{
    QTemporaryDir out;
    const QString pdf = out.filePath("twips.pdf");
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    printer.setResolution(300);
    printer.setPageLayout(QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait, QMarginsF()));
    printer.setFullPage(true);

    print::PagePrinter twips(printer, 1440, 720);
    ASSERT_TRUE(twips.begin());
    EXPECT_NEAR(twips.pageWidth(), 8.5 * 1440, 1);
    EXPECT_NEAR(twips.pageHeight(), 11 * 1440, 1);
    twips.setFont(bodyFont(12));
    twips.setPosition(1000, 720);
    twips.print("Database:");
    twips.print("here");
    twips.endLine();
    EXPECT_EQ(twips.x(), 0);
    EXPECT_NEAR(twips.y(), 720 + twips.lineSpacing(), 0.01);
    twips.setPosition(5000, twips.y());
    twips.print("right");
    ASSERT_TRUE(twips.end());

    const QList<PdfWord> words = pdfWords(pdf);
    // The second print goes on where the first ended: one word, neither overlapping nor apart.
    const PdfWord *line = word(words, "Database:here");
    const PdfWord *right = word(words, "right");
    ASSERT_TRUE(line && right);
    EXPECT_NEAR(line->xMin, 1000 / 20.0, Tolerance);
    EXPECT_NEAR(line->yMin, 720 / 20.0, Tolerance);
    EXPECT_NEAR(right->xMin, 5000 / 20.0, Tolerance);
    EXPECT_NEAR(right->yMin, 36 + PointMetrics(bodyFont(12), 300).lineSpacing(), Tolerance);
}

} // namespace
