// A 30,000-row list printed into a PDF through the list printer, against a plain QPainter loop.
//
//   listprint-bench [rows] [folder]
//
// Prepares a master database whose phonebook holds the rows (30,000 unless given). Then, three times
// each, alternating: the list printer (print::printList through the scripted print dialog, the rows read
// forward-only through the engine) and the reference, a loop reading the same rows straight from SQLite
// and drawing the same title, rule and fields, in the same fonts at the same points, with a QPainter
// on a QPrinter writing a PDF at the same resolution. The best CPU time of each is compared (goal: the
// list printer within 1.5x). Checks (a MISMATCH line and exit code 1 otherwise): both PDFs have the same
// pages and pdftotext reads the same text from them.
#include "baresqlite.h"
#include "listtable.h"

#include <listprinting.h>
#include <printsettings.h>

#include <celltext.h>
#include <dialogs.h>
#include <masterlayout.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFontMetricsF>
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <ctime>

namespace {

const QStringList Fields = {"ln", "fn", "stnum", "stnam", "c", "s", "z"};
const QString Source = QStringLiteral("phonebook");

struct Timing {
    double cpu = 1e99;
    double wall = 1e99;
    void keepBest(double c, double w)
    {
        cpu = std::min(cpu, c);
        wall = std::min(wall, w);
    }
};

template <typename Run>
void timed(Timing &timing, Run run)
{
    QElapsedTimer wall;
    wall.start();
    const std::clock_t cpu = std::clock();
    run();
    timing.keepBest(double(std::clock() - cpu) / CLOCKS_PER_SEC, wall.nsecsElapsed() / 1e9);
}

print::ListJob listJob(const QString &master)
{
    print::ListJob job;
    job.masterPath = master;
    job.source = Source;
    job.fields = Fields;
    job.settings.printQuality = 2;
    job.settings.fontName = QStringLiteral("DejaVu Sans");
    job.settings.fontSize = 10;
    job.date = QDate::currentDate();
    return job;
}

bool printThroughList(const print::ListJob &job, const QString &pdf)
{
    ui::Dialogs::instance().queueFile(pdf);
    return print::printList(nullptr, job) == print::PrintOutcome::Printed;
}

// The same list drawn by hand: title, rule, then the rows at the body's line spacing, a new page when
// the next line would pass 36 points above the bottom.
bool printByHand(const print::ListJob &job, const QString &master, const QString &pdf)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    printer.setResolution(print::resolutionFor(job.settings.printQuality));
    printer.setPageLayout(print::listPageLayout(job.settings));
    printer.setFullPage(true);
    const double scale = printer.resolution() / 72.0; // pixels a point
    QPainter painter;
    if (!painter.begin(&printer))
        return false;

    QFont title(QStringLiteral("Arial"));
    title.setPointSize(14);
    title.setBold(true);
    const QFontMetricsF titleMetrics(title, &printer);
    painter.setFont(title);
    painter.drawText(QPointF(36 * scale, 36 * scale + titleMetrics.ascent()), print::listTitle(job));
    painter.setPen(QPen(Qt::black, scale));
    painter.drawLine(QPointF(36, 60) * scale, QPointF(printer.width() / scale - 72, 60) * scale);

    QFont body(job.settings.fontName);
    body.setPointSize(job.settings.fontSize);
    const QFontMetricsF metrics(body, &printer);
    painter.setFont(body);
    const double bottom = printer.height() - 36 * scale;
    double y = 36 * scale + titleMetrics.lineSpacing() + 24 * scale;

    bench::BareDatabase database(master);
    bench::BareStatement rows(database, QStringLiteral("SELECT %1 FROM phonebook").arg(bench::quotedNames(Fields)));
    const QString blank = QStringLiteral(" ");
    while (rows.next()) {
        if (y + metrics.lineSpacing() > bottom) {
            printer.newPage();
            y = 36 * scale;
        }
        double x = 36 * scale;
        for (int i = 0; i < Fields.size(); ++i) {
            const QString text = rows.text(i) + blank;
            painter.drawText(QPointF(x, y + metrics.ascent()), text);
            x += metrics.horizontalAdvance(text);
        }
        y += metrics.lineSpacing();
    }
    return painter.end();
}

QString toolOutput(const QString &tool, const QStringList &args)
{
    QProcess process;
    process.start(tool, args);
    process.waitForFinished(300000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

QString pages(const QString &pdf)
{
    for (const QString &line : toolOutput("pdfinfo", {pdf}).split('\n')) {
        if (line.startsWith("Pages:"))
            return line.mid(6).trimmed();
    }
    return QString();
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const qint64 rows = argc > 1 ? QByteArray(argv[1]).toLongLong() : 30000;
    QTemporaryDir scratch;
    const QString folder = argc > 2 ? QString::fromLocal8Bit(argv[2]) : scratch.path();
    QDir().mkpath(folder);
    const QString master = folder + QStringLiteral("/masterlist.mdb");
    QFile::remove(master);
    {
        db::Database database = schema::createMasterDatabase(master);
        bench::fillListTable(database, Source, bench::makeRowPool(1000), rows);
        database.close();
    }
    ui::Dialogs::instance().setScripted(true);
    const print::ListJob job = listJob(master);
    const QString listPdf = folder + QStringLiteral("/list.pdf");
    const QString handPdf = folder + QStringLiteral("/hand.pdf");

    Timing list, hand;
    bool ok = true;
    for (int round = 0; round < 3; ++round) {
        timed(hand, [&] { ok = printByHand(job, master, handPdf) && ok; });
        timed(list, [&] { ok = printThroughList(job, listPdf) && ok; });
    }
    std::printf("rows: %lld, pages: %s\n", rows, qPrintable(pages(listPdf)));
    std::printf("plain QPainter loop: %.2f s CPU, %.2f s wall\n", hand.cpu, hand.wall);
    std::printf("list printer:        %.2f s CPU, %.2f s wall\n", list.cpu, list.wall);
    std::printf("ratio: %.2fx CPU, %.2fx wall (goal: within 1.5x CPU)\n", list.cpu / hand.cpu, list.wall / hand.wall);

    int mismatches = 0;
    if (!ok) {
        std::printf("MISMATCH: a print failed\n");
        ++mismatches;
    }
    if (pages(listPdf).isEmpty() || pages(listPdf) != pages(handPdf)) {
        std::printf("MISMATCH: pages %s against %s\n", qPrintable(pages(listPdf)), qPrintable(pages(handPdf)));
        ++mismatches;
    }
    const QString listText = toolOutput("pdftotext", {"-layout", listPdf, "-"});
    if (listText.isEmpty() || listText != toolOutput("pdftotext", {"-layout", handPdf, "-"})) {
        std::printf("MISMATCH: the two PDFs read differently\n");
        ++mismatches;
    }
    return mismatches == 0 ? 0 : 1;
}
