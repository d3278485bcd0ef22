// Start-up of the main window over a master database whose list table holds a million rows.
//
//   startup-bench [rows] [folder]
//
// Prepares the program folder (the master layout, then the list table doubled up to the row count
// through the engine), then measures in a fresh process: from process start to the shown main window
// with its record count, and picking the list table again in its picker. The reference path is the
// engine alone doing the same essential work (open a dynaset over the table, MoveLast, RecordCount, read
// the first page of rows the grid reads). The count and those rows as the window shows them must give the
// checksum of the reference's, else the benchmark fails. Peak memory is the measuring process's
// high-water mark.
#include "checksum.h"
#include "freshprocess.h"
#include "listtable.h"
#include "processusage.h"

#include <getnumbers.h>
#include <maincontrols.h>
#include <masterlayout.h>

#include <datagrid.h>
#include <datasource.h>
#include <dialogs.h>
#include <engine.h>
#include <recordset.h>

#include <QAbstractItemModel>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLocale>
#include <QTest>

#include <algorithm>

#include <cstdio>

namespace {

using bench::peakMemoryKb;

QElapsedTimer processClock;

// The grid reads its rows a page of this many at a time; the first page is what a shown grid has read.
constexpr qint64 FirstRows = 256;

void prepare(const QString &folder, qint64 rows)
{
    const QString master = folder + QStringLiteral("/masterlist.mdb");
    QFile::remove(master);
    db::Database database = schema::createMasterDatabase(master);
    bench::fillListTable(database, QStringLiteral("phonebook"), bench::makeRowPool(1000), rows);
    database.close();
    std::printf("prepared %lld rows in %s\n", static_cast<long long>(rows), qPrintable(master));
}

// A value as a grid cell shows it: Null empty, dates in the locale's short form.
QString cellText(const QVariant &value)
{
    if (value.isNull())
        return QString();
    if (value.typeId() == QMetaType::QDateTime) {
        const QDateTime when = value.toDateTime();
        return when.time() == QTime(0, 0) ? QLocale().toString(when.date(), QLocale::ShortFormat)
                                          : QLocale().toString(when, QLocale::ShortFormat);
    }
    if (value.typeId() == QMetaType::Bool)
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    return value.toString();
}

double engineReference(const QString &master, bench::Checksum &shown)
{
    QElapsedTimer timer;
    timer.start();
    db::Database database = db::Engine::instance().defaultWorkspace().openDatabase(master);
    db::Recordset list = database.openRecordset(QStringLiteral("phonebook"));
    list.moveLast();
    const qint64 count = list.recordCount();
    list.moveFirst();
    shown.addInt(count);
    shown.addInt(list.fieldCount());
    for (qint64 row = 0; row < std::min(count, FirstRows) && !list.eof(); ++row, list.moveNext()) {
        for (int c = 0; c < list.fieldCount(); ++c)
            shown.addText(cellText(list.value(c)));
    }
    const double seconds = timer.nsecsElapsed() / 1e9;
    std::printf("engine alone: %lld rows counted and the first %lld read in %.3f s\n", static_cast<long long>(count),
                static_cast<long long>(std::min(count, FirstRows)), seconds);
    return seconds;
}

// The count the window's label shows and the first rows of its list grid, as shown.
bench::Checksum windowShown(const app::MainControls &c)
{
    bench::Checksum shown;
    const QString label = c.recordCount->text();
    const qint64 count = label.mid(label.indexOf(QLatin1Char(':')) + 1).trimmed().toLongLong();
    const QAbstractItemModel *grid = c.grid1->model();
    shown.addInt(count);
    shown.addInt(grid->columnCount());
    const int rows = int(std::min<qint64>(grid->rowCount(), FirstRows));
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < grid->columnCount(); ++column)
            shown.addText(grid->data(grid->index(row, column)).toString());
    }
    return shown;
}

int measure(int argc, char **argv, const QString &folder)
{
    QApplication application(argc, argv);
    ui::Dialogs::instance().setScripted(true);
    app::GetNumbers window{app::ProgramFolder(folder)};
    if (!window.load())
        return 1;
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return 1;
    QApplication::processEvents();
    const double startup = processClock.nsecsElapsed() / 1e9;
    const QString countText = window.controls().recordCount->text();

    QComboBox *picker = window.controls().listPicker;
    const int phonebook = picker->findText(QStringLiteral("phonebook"));
    const int other = picker->findText(QStringLiteral("prefixlist"));
    picker->setCurrentIndex(other);
    emit picker->activated(other);
    QApplication::processEvents();
    QElapsedTimer timer;
    timer.start();
    picker->setCurrentIndex(phonebook);
    emit picker->activated(phonebook);
    QApplication::processEvents();
    const double pick = timer.nsecsElapsed() / 1e9;
    const long peak = peakMemoryKb();
    const bench::Checksum shown = windowShown(window.controls());

    bench::Checksum expected;
    const double reference = engineReference(folder + QStringLiteral("/masterlist.mdb"), expected);
    std::printf("start-up to a shown main window with \"%s\": %.3f s (goal: under 2 s)\n",
                qPrintable(countText), startup);
    std::printf("picking phonebook: %.3f s (goal: under 0.5 s); engine alone %.3f s, ratio %.2f\n", pick,
                reference, pick / reference);
    std::printf("peak memory: %.0f MB (goal: under 300 MB)\n", peak / 1024.0);
    return bench::sameChecksum("record count and first rows shown", shown, expected) ? 0 : 1;
}

} // namespace

int main(int argc, char **argv)
{
    processClock.start();
    return bench::preparedBenchmark(argc, argv, prepare, measure);
}
