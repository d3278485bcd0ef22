// Start-up of the main window over a master database whose list table holds a million rows.
//
//   startup-bench [rows] [folder]
//
// Prepares the program folder (the master layout, then the list table doubled up to the row count
// through the engine), then measures in a fresh process: from process start to the shown main window
// with its record count, and picking the list table again in its picker. The reference path is the
// engine alone doing the same essential work (open a dynaset over the table, MoveLast, RecordCount).
// Peak memory is the measuring process's high-water mark.
#include "freshprocess.h"
#include "listtable.h"

#include <getnumbers.h>
#include <maincontrols.h>
#include <masterlayout.h>

#include <datasource.h>
#include <dialogs.h>
#include <engine.h>
#include <recordset.h>

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QTest>

#include <cstdio>

namespace {

QElapsedTimer processClock;

void prepare(const QString &folder, qint64 rows)
{
    const QString master = folder + QStringLiteral("/masterlist.mdb");
    QFile::remove(master);
    db::Database database = schema::createMasterDatabase(master);
    bench::fillListTable(database, QStringLiteral("phonebook"), bench::makeRowPool(1000), rows);
    database.close();
    std::printf("prepared %lld rows in %s\n", static_cast<long long>(rows), qPrintable(master));
}

long peakMemoryKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    }
    return -1;
}

double engineReference(const QString &master)
{
    QElapsedTimer timer;
    timer.start();
    db::Database database = db::Engine::instance().defaultWorkspace().openDatabase(master);
    db::Recordset list = database.openRecordset(QStringLiteral("phonebook"));
    list.moveLast();
    const qint64 count = list.recordCount();
    list.moveFirst();
    const double seconds = timer.nsecsElapsed() / 1e9;
    std::printf("engine alone: %lld rows counted in %.3f s\n", static_cast<long long>(count), seconds);
    return seconds;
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

    const double reference = engineReference(folder + QStringLiteral("/masterlist.mdb"));
    std::printf("start-up to a shown main window with \"%s\": %.3f s (goal: under 2 s)\n",
                qPrintable(countText), startup);
    std::printf("picking phonebook: %.3f s (goal: under 0.5 s); engine alone %.3f s, ratio %.2f\n", pick,
                reference, pick / reference);
    std::printf("peak memory: %.0f MB (goal: under 300 MB)\n", peak / 1024.0);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    processClock.start();
    return bench::preparedBenchmark(argc, argv, prepare, measure);
}
