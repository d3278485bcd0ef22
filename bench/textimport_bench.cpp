// Importing a million-row, ten-column CSV file through the text import wizard.
//
//   textimport-bench [rows] [folder]
//
// Prepares the folder: the CSV file (a header line, then rows drawn from a small pool of listings, about
// 59 bytes a line, no empty field) and an empty master database. Then measures in a fresh process:
//   the `sqlite3` shell's `.import --csv` of the file into a new table of a fresh file (process start
//   included), the reference; FrmImport driven offscreen through its pages, Comma, first row names, timed
//   from the click on Finish to "100% Complete"; the shell once more. The wizard is compared with the
//   faster shell run. Checks (exit code 1 and a MISMATCH line otherwise): both tables hold every row, with
//   the same values (a checksum over all cells, in any order).
#include "baresqlite.h"
#include "freshprocess.h"

#include <textimportrecords.h>
#include <textimportwizard.h>

#include <masterlayout.h>

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>
#include <cstdio>

namespace {

QString masterOf(const QString &folder)
{
    return folder + QStringLiteral("/masterlist.mdb");
}

double seconds(const QElapsedTimer &timer)
{
    return timer.nsecsElapsed() / 1e9;
}

const char *const Header = "ln,fn,addr,city,st,zip,area,prefix,suffix,since\r\n";
const QString Table = QStringLiteral("Imported");

QString csvOf(const QString &folder)
{
    return folder + QStringLiteral("/listings.csv");
}

void prepare(const QString &folder, qint64 rows)
{
    static const char *const last[] = {"Smith", "Johnson", "Williams", "Brown", "Jones", "Miller", "Davis"};
    static const char *const first[] = {"John", "Mary", "Robert", "Linda", "James", "Susan"};
    static const char *const street[] = {"Main", "Oak", "Park", "Elm", "Lake"};
    static const char *const city[] = {"Newark", "Bloomfield", "Avenel", "Trenton", "Camden"};
    QFile file(csvOf(folder));
    if (!file.open(QIODevice::WriteOnly)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(file.fileName()));
        std::exit(1);
    }
    QByteArray block = Header;
    for (qint64 i = 0; i < rows; ++i) {
        block += QByteArray(last[i % 7]) + ',' + first[i % 6] + ',' + QByteArray::number(100 + i % 900) + ' '
                 + street[i % 5] + ',' + city[i % 5] + ",NJ,0" + QByteArray::number(7000 + i % 1000) + ",973,"
                 + QByteArray::number(200 + i % 800) + ',' + QByteArray::number(1000 + i % 9000) + ",2024-0"
                 + QByteArray::number(1 + i % 9) + "\r\n";
        if (block.size() > (1 << 20)) {
            file.write(block);
            block.clear();
        }
    }
    file.write(block);
    file.close();
    const QString master = masterOf(folder);
    QFile::remove(master);
    schema::createMasterDatabase(master).close();
    std::printf("prepared %s: %lld rows, %.1f MB\n", qPrintable(file.fileName()), static_cast<long long>(rows),
                QFileInfo(file).size() / 1e6);
}

// The shell's import into a new file; seconds, or -1 when it fails.
double shellImport(const QString &folder)
{
    const QString reference = folder + QStringLiteral("/reference.db");
    QFile::remove(reference);
    QProcess process;
    process.setStandardOutputFile(QProcess::nullDevice());
    QElapsedTimer timer;
    timer.start();
    process.start(QStringLiteral("sqlite3"),
                  {reference, QStringLiteral(".import --csv %1 %2").arg(csvOf(folder), Table)});
    if (!process.waitForFinished(-1) || process.exitCode() != 0) {
        std::fprintf(stderr, "sqlite3 failed: %s\n", process.readAllStandardError().constData());
        return -1;
    }
    return seconds(timer);
}

QPushButton *button(QWidget *window, const char *name)
{
    return window->findChild<QPushButton *>(QLatin1String(name));
}

// The wizard from its welcome page to a finished import; seconds from Finish, or -1.
double wizardImport(const QString &folder)
{
    auto *wizard = new transfer::TextImportWizard(masterOf(folder), nullptr);
    wizard->load();
    wizard->show();
    button(wizard, "cmdNext")->click();
    wizard->findChild<QLineEdit *>(QStringLiteral("txtFrom"))->setText(csvOf(folder));
    button(wizard, "cmdNext")->click();
    wizard->findChild<QRadioButton *>(QStringLiteral("optDelimiter(2)"))->click();
    wizard->findChild<QCheckBox *>(QStringLiteral("chkFirstRow"))->click();
    button(wizard, "cmdNext")->click();
    wizard->findChild<QLineEdit *>(QStringLiteral("txtName"))->setText(Table);
    QLabel *percent = wizard->findChild<QLabel *>(QStringLiteral("lblPercent"));
    QElapsedTimer timer;
    timer.start();
    button(wizard, "cmdFinish")->click();
    const double taken = seconds(timer);
    const bool finished = percent->text() == QLatin1String("100% Complete");
    wizard->deleteLater();
    QApplication::processEvents();
    return finished ? taken : -1;
}

// The file read and cut into records without the database: what the wizard's own part costs.
double readAndSplit(const QString &folder, qint64 *records)
{
    QElapsedTimer timer;
    timer.start();
    transfer::TextLineReader lines(csvOf(folder));
    const transfer::TextSplitter splitter(QStringLiteral(","), QStringLiteral("{none}"));
    transfer::TextRecordReader reader(lines, splitter);
    *records = 0;
    while (reader.next())
        ++*records;
    return seconds(timer);
}

int measure(int argc, char **argv, const QString &folder)
{
    QApplication app(argc, argv);
    const double shellFirst = shellImport(folder);
    const double wizard = wizardImport(folder);
    const double shellAgain = shellImport(folder);
    if (shellFirst < 0 || wizard < 0 || shellAgain < 0) {
        std::printf("MISMATCH: an import failed\n");
        return 1;
    }
    const double shell = std::min(shellFirst, shellAgain);
    qint64 records = 0;
    const double reading = readAndSplit(folder, &records);
    std::printf("reading and splitting alone: %.2f s for %lld records\n", reading, static_cast<long long>(records));
    std::printf("sqlite3 .import: %.2f s, %.2f s\n", shellFirst, shellAgain);
    std::printf("FrmImport: %.2f s: %.2fx the speed of the shell (goal: at least 0.3x)\n", wizard, shell / wizard);

    const bench::BareDatabase master(masterOf(folder));
    const bench::BareDatabase reference(folder + QStringLiteral("/reference.db"));
    const bench::RowSet imported = bench::sortedRows(master, QStringLiteral("SELECT * FROM \"%1\"").arg(Table));
    const bench::RowSet expected = bench::sortedRows(reference, QStringLiteral("SELECT * FROM \"%1\"").arg(Table));
    std::printf("rows: wizard %lld, shell %lld\n", static_cast<long long>(imported.rows),
                static_cast<long long>(expected.rows));
    if (imported.failed || expected.failed || imported.rows != expected.rows) {
        std::printf("MISMATCH: row counts differ\n");
        return 1;
    }
    if (!bench::sameChecksum("every cell", imported.checksum, expected.checksum)) {
        std::printf("MISMATCH: the values differ\n");
        return 1;
    }
    return shell / wizard >= 0.3 ? 0 : 1;
}

} // namespace

int main(int argc, char **argv)
{
    return bench::preparedBenchmark(argc, argv, prepare, measure);
}
