// The simple query window over a master database whose phonebook holds a million listings at real ZIP
// codes (the USA table of the templates).
//
//   simplequery-bench [rows] [folder]
//
// Prepares the program folder, then measures in a fresh process: opening the window (its record count
// and four pickers), Test Query with a county chosen, and Clear Database. The references work on a copy
// of the file: for the opening, the best plain SQL for the same lists through bare SQLite (the count of
// the join, then one pass collecting the USA rows phonebook reaches into a temporary table and the four
// ordered distinct lists from it); the engine alone opening and counting the county query; one DELETE
// statement through the engine. Each check compares a checksum of what the window shows or did (count,
// lists, rows) with the reference's and fails the benchmark on a mismatch.
#include "baresqlite.h"
#include "checksum.h"
#include "freshprocess.h"
#include "listtable.h"
#include "usamaster.h"

#include <simplequery.h>

#include <datasource.h>
#include <dialogs.h>
#include <engine.h>
#include <recordset.h>

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QPushButton>

#include <algorithm>
#include <array>
#include <cstdio>

namespace {

using bench::masterOf;
using bench::seconds;

void prepare(const QString &folder, qint64 rows)
{
    bench::prepareListingsAtUsaPlaces(folder, rows, QStringLiteral(USA_CSV));
}

qint64 countOf(db::Database &database, const QString &sql)
{
    db::Recordset rs = database.openRecordset(sql);
    if (rs.eof())
        return 0;
    rs.moveLast();
    return rs.absolutePosition() + 1;
}

// The number a caption or message shows after its text, e.g. "Records Count: 980200".
qint64 numberIn(const QString &text, const QString &before)
{
    const qsizetype at = text.indexOf(before);
    if (at < 0)
        return -1;
    return text.mid(at + before.size()).section(QLatin1Char(' '), 0, 0, QString::SectionSkipEmpty).toLongLong();
}

// The window's count and its four picker lists, or what the reference found for them.
struct OpenLists {
    qint64 count = -1;
    std::array<QStringList, 4> lists; // counties, ZIP codes, cities, states

    bench::Checksum checksum() const
    {
        bench::Checksum sum;
        sum.addInt(count);
        for (const QStringList &list : lists) {
            sum.addInt(list.size());
            for (const QString &value : list)
                sum.addText(value);
        }
        return sum;
    }
};

const std::array<const char *, 4> PickerColumns = {"county", "zip", "city", "state"};
const std::array<const char *, 4> PickerNames = {"Combo1", "Combo2", "Combo3", "Combo4"};

// What the window shows: the caption's count and each picker's entries after its prompt.
OpenLists windowLists(const QWidget &window)
{
    OpenLists shown;
    shown.count = numberIn(window.findChild<ui::DataSource *>(QStringLiteral("Data1"))->caption(),
                           QStringLiteral("Records Count:"));
    for (size_t p = 0; p < PickerNames.size(); ++p) {
        const auto *picker = window.findChild<QComboBox *>(QLatin1String(PickerNames[p]));
        for (int i = 1; i < picker->count(); ++i)
            shown.lists[p] << picker->itemText(i);
    }
    return shown;
}

// The best plain SQL for the window's count and lists: the join counted, then one pass over phonebook
// keeping the USA rows it reaches, and each list distinct from those few thousand rows. NOCASE folds A to
// Z only, as the engine groups text; the first row met gives a group's spelling.
double openReference(const QString &copy, OpenLists &found)
{
    QElapsedTimer timer;
    timer.start();
    const bench::BareDatabase database(copy);
    bench::BareStatement count(
        database, QStringLiteral("SELECT count(*) FROM phonebook INNER JOIN USA ON phonebook.z = USA.zip"));
    if (count.next())
        found.count = count.integer(0);
    bool failed = count.failed();
    failed = !database.exec(QStringLiteral("CREATE TEMP TABLE picks AS SELECT zip, county, city, state FROM USA "
                                           "WHERE zip IN (SELECT z FROM phonebook)")) ||
             failed;
    for (size_t p = 0; p < PickerColumns.size(); ++p) {
        bench::BareStatement list(database,
                                  QStringLiteral("SELECT %1, min(rowid) FROM picks WHERE %1 <> '' GROUP BY %1 COLLATE "
                                                 "NOCASE ORDER BY %1 COLLATE NOCASE")
                                      .arg(QLatin1String(PickerColumns[p])));
        while (list.next())
            found.lists[p] << list.text(0);
        failed = failed || list.failed();
    }
    if (failed)
        found.count = -1;
    return seconds(timer);
}

// Every row of a record set from its first, each row summed by itself and the rows in sorted order, so the
// same rows in another order sum alike.
bench::Checksum rowsChecksum(db::Recordset &rs, qint64 &rows)
{
    QList<quint64> sums;
    if (!rs.eof() || !rs.bof())
        rs.moveFirst();
    for (; !rs.eof(); rs.moveNext()) {
        bench::Checksum row;
        for (int c = 0; c < rs.fieldCount(); ++c)
            row.addVariant(rs.value(c));
        sums << row.value();
    }
    std::sort(sums.begin(), sums.end());
    bench::Checksum all;
    all.addInt(rs.fieldCount());
    for (const quint64 sum : sums)
        all.addInt(qint64(sum));
    rows = sums.size();
    return all;
}

bench::Checksum tableChecksum(const QString &path, qint64 &rows)
{
    db::Database database = db::Engine::instance().defaultWorkspace().openDatabase(path);
    db::Recordset rs = database.openRecordset(QStringLiteral("SELECT * FROM phonebook"), db::RecordsetType::Snapshot);
    return rowsChecksum(rs, rows);
}

bool sameRows(const char *what, const bench::Checksum &window, qint64 windowRows, const bench::Checksum &reference,
              qint64 referenceRows)
{
    std::printf("  %s: window %lld rows, reference %lld rows\n", what, static_cast<long long>(windowRows),
                static_cast<long long>(referenceRows));
    if (windowRows != referenceRows) {
        std::fprintf(stderr, "%s: MISMATCH, %lld rows against the reference's %lld\n", what,
                     static_cast<long long>(windowRows), static_cast<long long>(referenceRows));
        return false;
    }
    return bench::sameChecksum(what, window, reference);
}

int measure(int argc, char **argv, const QString &folder)
{
    QApplication application(argc, argv);
    ui::Dialogs &dialogs = ui::Dialogs::instance();
    dialogs.setScripted(true);
    const QString master = masterOf(folder);
    const QString copy = folder + QStringLiteral("/reference.mdb");
    QFile::remove(copy);
    QFile::copy(master, copy);
    bool same = true;

    int refreshes = 0;
    QWidget owner;
    QElapsedTimer timer;
    timer.start();
    auto *window = new query::SimpleQuery(master, query::SimpleQueryOwner{[&] { ++refreshes; }}, &owner);
    window->show();
    window->load();
    QApplication::processEvents();
    const double open = seconds(timer);
    auto *data = window->findChild<ui::DataSource *>(QStringLiteral("Data1"));
    auto *counties = window->findChild<QComboBox *>(QStringLiteral("Combo1"));
    const OpenLists shown = windowLists(*window);
    std::printf("opening the window: %.3f s (goal: under 3 s); \"%s\", pickers of %lld counties, %lld ZIP codes, "
                "%lld cities, %lld states\n",
                open, qPrintable(data->caption()), static_cast<long long>(shown.lists[0].size()),
                static_cast<long long>(shown.lists[1].size()), static_cast<long long>(shown.lists[2].size()),
                static_cast<long long>(shown.lists[3].size()));
    OpenLists planned;
    const double openPlain = openReference(copy, planned);
    std::printf("  bare SQLite, the count and one pass for the four lists: %.3f s\n", openPlain);
    if (shown.count < 0 || planned.count < 0) {
        std::fprintf(stderr, "count and picker lists: MISMATCH, a count could not be read\n");
        same = false;
    } else {
        same = bench::sameChecksum("count and picker lists", shown.checksum(), planned.checksum()) && same;
    }

    const int county = counties->count() / 2;
    counties->setCurrentIndex(county);
    emit counties->activated(county);
    timer.restart();
    window->findChild<QPushButton *>(QStringLiteral("Command4"))->click();
    QApplication::processEvents();
    const double test = seconds(timer);
    std::printf("Test Query with the county \"%s\": %.3f s (goal: under 2 s); \"%s\"\n",
                qPrintable(counties->currentText()), test, qPrintable(data->caption()));
    {
        QElapsedTimer plain;
        plain.start();
        db::Database database = db::Engine::instance().defaultWorkspace().openDatabase(copy);
        const qint64 rows = countOf(database, data->recordSource());
        std::printf("  engine alone, the same query counted: %.3f s, %lld rows\n", seconds(plain),
                    static_cast<long long>(rows));
        db::Recordset reference = database.openRecordset(data->recordSource(), db::RecordsetType::Snapshot);
        qint64 windowRows = 0, referenceRows = 0;
        const bench::Checksum windowSum = rowsChecksum(data->recordset(), windowRows);
        const bench::Checksum referenceSum = rowsChecksum(reference, referenceRows);
        const qint64 captionRows = numberIn(data->caption(), QStringLiteral("Records Count:"));
        if (captionRows != windowRows || rows != referenceRows) {
            std::fprintf(stderr, "county query: MISMATCH, counted %lld and %lld rows, read %lld and %lld\n",
                         static_cast<long long>(captionRows), static_cast<long long>(rows),
                         static_cast<long long>(windowRows), static_cast<long long>(referenceRows));
            same = false;
        }
        same = sameRows("county query", windowSum, windowRows, referenceSum, referenceRows) && same;
    }

    qint64 before = 0;
    const bench::Checksum beforeSum = tableChecksum(master, before);
    dialogs.queueAnswer(ui::Answer::Yes);
    timer.restart();
    window->findChild<QPushButton *>(QStringLiteral("Command5"))->click();
    QApplication::processEvents();
    const double clear = seconds(timer);
    const QString message = dialogs.shown().isEmpty() ? QString() : dialogs.shown().last().text;
    std::printf("Clear Database: %.3f s (goal: under 10 s); \"%s\", main window refreshed %d time(s)\n", clear,
                qPrintable(message), refreshes);
    qint64 referenceBefore = 0;
    const bench::Checksum referenceBeforeSum = tableChecksum(copy, referenceBefore);
    same = sameRows("phonebook before clearing", beforeSum, before, referenceBeforeSum, referenceBefore) && same;
    qint64 deleted = -1;
    {
        QElapsedTimer plain;
        plain.start();
        db::Database database = db::Engine::instance().defaultWorkspace().openDatabase(copy);
        deleted = database.execute(QStringLiteral("DELETE FROM phonebook"));
        std::printf("  engine alone, one DELETE statement: %.3f s\n", seconds(plain));
    }
    // What each cleared: the rows it reported and the table left behind.
    qint64 windowLeft = 0, referenceLeft = 0;
    bench::Checksum windowCleared = tableChecksum(master, windowLeft);
    bench::Checksum referenceCleared = tableChecksum(copy, referenceLeft);
    windowCleared.addInt(numberIn(message, QStringLiteral("Finished deleting")));
    referenceCleared.addInt(deleted);
    std::printf("  rows deleted: window %lld, reference %lld\n",
                static_cast<long long>(numberIn(message, QStringLiteral("Finished deleting"))),
                static_cast<long long>(deleted));
    same = sameRows("Clear Database", windowCleared, windowLeft, referenceCleared, referenceLeft) && same;
    QFile::remove(copy);
    return same ? 0 : 1;
}

} // namespace

int main(int argc, char **argv)
{
    return bench::preparedBenchmark(argc, argv, prepare, measure);
}
