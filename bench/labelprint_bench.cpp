// Printing labels: the phonebook merged into a three-line label on LTR-30 sheets, into a PDF.
//
//   labelprint-bench [rows] [folder]
//
// Prepares three master databases (bare SQLite): 30,000 rows (1,000 sheets), 3,000 rows (100 sheets) and
// `rows` rows (a million unless given) for the preview. Then measures in fresh processes (offscreen):
//   - print::printLabels of the 30,000 rows into a PDF (the print dialog answered by the scripted
//     dialogs), against a plain QPainter loop over the same rows, read the same way, drawing the same
//     merged lines in the same font at the same points into a PDF at the same resolution; best of three
//     alternating runs, CPU and wall time (goal: within 1.5x CPU);
//   - the peak memory (VmHWM) of a process printing 100 sheets and of one printing 1,000 (goal: within
//     10 MB of each other);
//   - the preview over the large phonebook: showRun until the first sheet is painted (goal: under 1 s).
// Checks (a MISMATCH line and exit code 1 otherwise): each PDF has its sheets as pages (pdfinfo), the
// preview shows "Sheet 1 of N" with 30 labels.
#include "baresqlite.h"
#include "freshprocess.h"
#include "processusage.h"

#include <labelprinting.h>
#include <labelrows.h>
#include <previewwindow.h>
#include <printsettings.h>

#include <dialogs.h>
#include <labelstock.h>
#include <masterlayout.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFontMetricsF>
#include <QLabel>
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QScrollArea>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <cstdio>

#include <sys/resource.h>

namespace {

using bench::cpuSeconds;
using bench::peakMemoryKb;

const int Quality = 1; // 150 dpi
const QString Font = QStringLiteral("DejaVu Sans");
const int FontSize = 10;
const double Inner = 4.5; // points

QString masterIn(const QString &folder, const QString &name)
{
    return folder + QLatin1Char('/') + name + QStringLiteral("/masterlist.mdb");
}

void fill(const QString &master, qint64 rows)
{
    QDir().mkpath(QFileInfo(master).path());
    QFile::remove(master);
    schema::createMasterDatabase(master).close();
    const bench::BareDatabase database(master);
    database.exec(QStringLiteral("BEGIN"));
    {
        bench::BareStatement insert(database, QStringLiteral("INSERT INTO phonebook (ln, fn, stnum, stnam, c, s, z) "
                                                             "VALUES (?, ?, ?, ?, ?, 'IL', ?)"));
        static const char *const last[] = {"Smith", "Johnson", "Williams", "Brown", "Jones", "Miller", "Davis"};
        static const char *const first[] = {"John", "Mary", "Robert", "Linda", "James", "Susan"};
        static const char *const street[] = {"Main St", "Oak Ave", "Park Rd", "Elm St", "Lake Dr"};
        static const char *const city[] = {"Springfield", "Peoria", "Decatur", "Champaign", "Joliet"};
        for (qint64 i = 0; i < rows; ++i) {
            insert.bindText(1, QString::fromLatin1(last[i % 7]) + QString::number(i % 1000));
            insert.bindText(2, QString::fromLatin1(first[i % 6]));
            insert.bindText(3, QString::number(100 + i % 9000));
            insert.bindText(4, QString::fromLatin1(street[i % 5]));
            insert.bindText(5, QString::fromLatin1(city[i % 5]));
            insert.bindText(6, QString::number(60000 + i % 3000));
            insert.execute();
        }
    }
    database.exec(QStringLiteral("COMMIT"));
}

void prepare(const QString &folder, qint64 rows)
{
    fill(masterIn(folder, QStringLiteral("pages1000")), 30000);
    fill(masterIn(folder, QStringLiteral("pages100")), 3000);
    fill(masterIn(folder, QStringLiteral("preview")), rows);
    std::printf("prepared 30,000, 3,000 and %lld rows in %s\n", static_cast<long long>(rows), qPrintable(folder));
}

// The label's three lines, as the template holds them and as the reference draws them.
const char *const Lines[] = {"[fn] [ln]", "[stnum] [stnam]", "[c], [s] [z]"};

void makeTemplate(QTextDocument &document)
{
    QTextCursor cursor(&document);
    QTextCharFormat format;
    format.setFontFamilies({Font});
    format.setFontPointSize(FontSize);
    for (int i = 0; i < 3; ++i) {
        if (i > 0)
            cursor.insertBlock();
        cursor.insertText(QString::fromLatin1(Lines[i]), format);
    }
}

schema::LabelStock ltr30()
{
    for (const schema::LabelStock &stock : schema::labelStocks()) {
        if (stock.productNumber == QLatin1String("LTR-30"))
            return stock;
    }
    return {};
}

print::LabelRun labelRun(const QString &master, const QTextDocument &labelTemplate)
{
    print::LabelRun run;
    run.masterPath = master;
    run.source = schema::ListTable;
    run.stock = ltr30();
    run.labelTemplate = &labelTemplate;
    run.settings.printQuality = Quality;
    return run;
}

int pdfPages(const QString &pdf)
{
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {pdf});
    info.waitForFinished(-1);
    const QRegularExpressionMatch pages = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)"))
                                              .match(QString::fromUtf8(info.readAllStandardOutput()));
    return pages.hasMatch() ? pages.captured(1).toInt() : -1;
}

struct Timing {
    double cpu = 1e9;
    double wall = 1e9;
    int pages = -1;
};

void keepBest(Timing &best, double cpu, double wall, int pages)
{
    best.cpu = std::min(best.cpu, cpu);
    best.wall = std::min(best.wall, wall);
    best.pages = pages;
}

bool renderLabels(const QString &master, const QString &pdf)
{
    QTextDocument labelTemplate;
    makeTemplate(labelTemplate);
    ui::Dialogs::instance().queueFile(pdf);
    return print::printLabels(nullptr, labelRun(master, labelTemplate));
}

// The same lines drawn by hand: the rows read forward only, each label's lines at the points the
// renderer puts them, one line height apart.
bool plainLoop(const QString &master, const QString &pdf)
{
    const schema::LabelStock stock = ltr30();
    QPrinter printer(QPrinter::HighResolution);
    printer.setResolution(print::resolutionFor(Quality));
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    printer.setPageLayout(QPageLayout(QPageSize(QSizeF(stock.pageWidth, stock.pageHeight), QPageSize::Inch),
                                      QPageLayout::Portrait, QMarginsF()));
    printer.setFullPage(true);
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    painter.scale(printer.logicalDpiX() / 72.0, printer.logicalDpiY() / 72.0);
    QFont font(Font);
    font.setPointSizeF(FontSize);
    painter.setFont(font);
    const QFontMetricsF metrics(font, &printer);
    const double scale = 72.0 / printer.logicalDpiY();
    const double ascent = metrics.ascent() * scale;
    const double lineHeight = metrics.height() * scale;

    print::LabelRows rows(master, schema::ListTable);
    QList<int> columns;
    for (const char *name : {"fn", "ln", "stnum", "stnam", "c", "s", "z"})
        columns << int(rows.fieldNames().indexOf(QLatin1String(name)));
    const int perSheet = stock.numberAcross * stock.numberDown;
    for (qint64 label = 0; !rows.atEnd(); ++label, rows.next()) {
        const int box = int(label % perSheet);
        if (box == 0 && label > 0)
            printer.newPage();
        const double x = 72 * (stock.sideMargin + (box % stock.numberAcross) * stock.horizontalPitch) + Inner;
        const double y = 72 * (stock.topMargin + (box / stock.numberAcross) * stock.verticalPitch) + Inner + ascent;
        const auto text = [&](int i) { return rows.value(columns[i]).toString(); };
        painter.drawText(QPointF(x, y), text(0) + QLatin1Char(' ') + text(1));
        painter.drawText(QPointF(x, y + lineHeight), text(2) + QLatin1Char(' ') + text(3));
        painter.drawText(QPointF(x, y + 2 * lineHeight), text(4) + QStringLiteral(", ") + text(5) + QLatin1Char(' ') + text(6));
    }
    return painter.end();
}

int failures = 0;

void check(bool ok, const char *what)
{
    if (!ok) {
        std::printf("MISMATCH: %s\n", what);
        ++failures;
    }
}

// A child process printing one master's labels, reporting its peak memory in kB on standard output.
long childPeak(const QString &master, const QString &pdf)
{
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (!environment.contains(QStringLiteral("QT_QPA_PLATFORM")))
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    child.setProcessEnvironment(environment);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--memory"), master, pdf});
    child.waitForFinished(-1);
    // The last line: the scripted print dialog tells its answer before.
    const QStringList lines = QString::fromLatin1(child.readAllStandardOutput()).trimmed().split(QLatin1Char('\n'));
    return child.exitCode() == 0 ? lines.last().toLong() : -1;
}

int memoryRun(int argc, char **argv)
{
    QApplication app(argc, argv);
    ui::Dialogs::instance().setScripted(true);
    if (!renderLabels(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3])))
        return 1;
    std::printf("%ld\n", peakMemoryKb());
    return 0;
}

double previewSeconds(const QString &master, qint64 *sheets, int *labels, QString *shown)
{
    QTextDocument labelTemplate;
    makeTemplate(labelTemplate);
    print::PreviewWindow window;
    window.show();
    QApplication::processEvents();
    QElapsedTimer timer;
    timer.start();
    window.showRun(labelRun(master, labelTemplate));
    window.findChild<QScrollArea *>()->widget()->grab(); // painted
    const double taken = timer.nsecsElapsed() / 1e9;
    *sheets = window.sheetCount();
    *labels = int(window.sheet().labels.size());
    *shown = window.findChild<QLabel *>(QStringLiteral("lblSheet"))->text();
    return taken;
}

int measure(int argc, char **argv, const QString &folder)
{
    QApplication app(argc, argv);
    ui::Dialogs::instance().setScripted(true);
    const QString large = masterIn(folder, QStringLiteral("pages1000"));
    const QString rendered = folder + QStringLiteral("/labels.pdf");
    const QString plain = folder + QStringLiteral("/plain.pdf");

    Timing renderer, reference;
    for (int run = 0; run < 3; ++run) {
        QElapsedTimer timer;
        double cpu = cpuSeconds();
        timer.start();
        check(plainLoop(large, plain), "the plain loop printed");
        keepBest(reference, cpuSeconds() - cpu, timer.nsecsElapsed() / 1e9, pdfPages(plain));
        cpu = cpuSeconds();
        timer.restart();
        check(renderLabels(large, rendered), "the labels printed");
        keepBest(renderer, cpuSeconds() - cpu, timer.nsecsElapsed() / 1e9, pdfPages(rendered));
    }
    check(renderer.pages == 1000, "1,000 label pages");
    check(reference.pages == 1000, "1,000 plain pages");
    std::printf("30,000 rows, 1,000 pages of LTR-30 at %d dpi, best of three:\n", print::resolutionFor(Quality));
    std::printf("  renderer:   %.2f s CPU, %.2f s wall, PDF %.1f MB\n", renderer.cpu, renderer.wall,
                QFileInfo(rendered).size() / 1e6);
    std::printf("  plain loop: %.2f s CPU, %.2f s wall, PDF %.1f MB\n", reference.cpu, reference.wall,
                QFileInfo(plain).size() / 1e6);
    std::printf("  ratio: %.2fx CPU, %.2fx wall (goal: within 1.5x CPU)\n", renderer.cpu / reference.cpu,
                renderer.wall / reference.wall);

    const long small = childPeak(masterIn(folder, QStringLiteral("pages100")), folder + QStringLiteral("/p100.pdf"));
    const long big = childPeak(large, folder + QStringLiteral("/p1000.pdf"));
    check(small > 0 && big > 0, "the memory runs printed");
    std::printf("peak memory: 100 pages %.1f MB, 1,000 pages %.1f MB, difference %.1f MB (goal: within 10 MB)\n",
                small / 1024.0, big / 1024.0, (big - small) / 1024.0);

    qint64 sheets = 0;
    int labels = 0;
    QString shown;
    const QString preview = masterIn(folder, QStringLiteral("preview"));
    const double taken = previewSeconds(preview, &sheets, &labels, &shown);
    const qint64 rows = print::LabelRows::count(preview, schema::ListTable);
    check(labels == 30, "30 labels on the first sheet");
    check(shown == QStringLiteral("Sheet 1 of %1").arg((rows + 29) / 30), "the sheet count");
    std::printf("preview of %lld rows (%s): %.3f s (goal: under 1 s)\n", static_cast<long long>(rows),
                qPrintable(shown), taken);
    return failures == 0 ? 0 : 1;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc >= 4 && QByteArray(argv[1]) == "--memory")
        return memoryRun(argc, argv);
    return bench::preparedBenchmark(argc, argv, prepare, measure);
}
