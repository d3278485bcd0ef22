// The dupe finder over a million-row phonebook whose names repeat as in the dialect benchmark.
//
//   dupefinder-bench [rows] [folder]
//
// Prepares the program folder (a master database, its phonebook filled with bare SQLite), then measures in
// a fresh process (offscreen): the wizard driven through its controls to save "phonebook Dupes" on ln and
// fn with index as an additional field, the saved query then opened by name through the engine and every
// cell read; choosing "phonebook Dupes" as a source in a second wizard (its fields listed); the same again
// on ten duplicate value fields. The reference is the same query written by hand for SQLite through a bare
// prepared statement reading the same cells; the best of three alternating runs of each. Both must give the
// same rows: an order-free sum of every row's checksum, and the duplicate value fields checked in order.
#include "baresqlite.h"
#include "checksum.h"
#include "freshprocess.h"

#include <dupefinder.h>
#include <masterlayout.h>

#include <dialogs.h>
#include <engine.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QRandomGenerator>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>

namespace {

const QString DupesQuery = QStringLiteral("phonebook Dupes");

QString masterOf(const QString &folder)
{
    return folder + QStringLiteral("/masterlist.mdb");
}

double seconds(const QElapsedTimer &timer)
{
    return timer.nsecsElapsed() / 1e9;
}

// About 4,000 surnames and 250 first names: some listings share a name, most do not.
void prepare(const QString &folder, qint64 rows)
{
    const QString master = masterOf(folder);
    QFile::remove(master);
    schema::createMasterDatabase(master).close();
    const bench::BareDatabase database(master);
    database.exec(QStringLiteral("BEGIN"));
    {
        bench::BareStatement insert(
            database, QStringLiteral("INSERT INTO phonebook (ln, fn, mi, gs, sn, stnum, stdir, stnam, ud, un, c, s, "
                                     "z, z4, p, ac) VALUES (?, ?, 'A', '', 'Pat', ?, 'N', 'Main St', '', '', "
                                     "'Springfield', 'IL', ?, ?, ?, '217')"));
        QRandomGenerator random(42);
        for (qint64 i = 0; i < rows; ++i) {
            insert.bindText(1, QStringLiteral("Name%1").arg(random.bounded(4000)));
            insert.bindText(2, QStringLiteral("First%1").arg(random.bounded(250)));
            insert.bindText(3, QString::number(random.bounded(9999)));
            insert.bindText(4, QStringLiteral("%1").arg(10000 + random.bounded(42000) * 2, 5, 10, QLatin1Char('0')));
            insert.bindText(5, QStringLiteral("%1").arg(random.bounded(10000), 4, 10, QLatin1Char('0')));
            insert.bindText(6, QString::number(5550000 + random.bounded(10000)));
            insert.execute();
        }
    }
    database.exec(QStringLiteral("COMMIT"));
    std::printf("prepared %lld rows in %s\n", static_cast<long long>(rows), qPrintable(master));
}

// What a read gave: the rows, an order-free sum of each row's checksum, and the duplicate value fields
// (the first columns) in the order read.
struct ReadRows {
    qint64 rows = 0;
    quint64 rowSum = 0;
    bench::Checksum keys;
    double took = 0;
    bool failed = false;

    bool sameAs(const ReadRows &other) const
    {
        return !failed && !other.failed && rows == other.rows && rowSum == other.rowSum && keys == other.keys;
    }
};

ReadRows engineRead(const QString &master, const QString &query, int keyColumns)
{
    ReadRows read;
    QElapsedTimer timer;
    timer.start();
    db::Database database = db::Engine::instance().defaultWorkspace().openDatabase(master);
    db::Recordset records = database.openRecordset(query, db::RecordsetType::ForwardOnly);
    const int columns = records.fieldCount();
    for (; !records.eof(); records.moveNext()) {
        bench::Checksum row;
        for (int c = 0; c < columns; ++c) {
            const QVariant value = records.value(c);
            row.addVariant(value);
            if (c < keyColumns)
                read.keys.addVariant(value);
        }
        read.rowSum += row.value();
        ++read.rows;
    }
    read.took = seconds(timer);
    return read;
}

void addCell(bench::Checksum &sum, sqlite3_stmt *statement, int column)
{
    switch (sqlite3_column_type(statement, column)) {
    case SQLITE_TEXT:
        sum.addText(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(statement, column)),
                                      sqlite3_column_bytes(statement, column)));
        break;
    case SQLITE_INTEGER:
        sum.addInt(sqlite3_column_int64(statement, column));
        break;
    case SQLITE_FLOAT:
        sum.addDouble(sqlite3_column_double(statement, column));
        break;
    default:
        sum.addNull();
    }
}

ReadRows bareRead(const QString &master, const QString &sql, int keyColumns)
{
    ReadRows read;
    QElapsedTimer timer;
    timer.start();
    const bench::BareDatabase database(master);
    bench::BareStatement select(database, sql);
    sqlite3_stmt *statement = select.handle();
    const int columns = statement ? sqlite3_column_count(statement) : 0;
    while (select.next()) {
        bench::Checksum row;
        for (int c = 0; c < columns; ++c) {
            addCell(row, statement, c);
            if (c < keyColumns)
                addCell(read.keys, statement, c);
        }
        read.rowSum += row.value();
        ++read.rows;
    }
    read.failed = select.failed() || !statement;
    read.took = seconds(timer);
    return read;
}

template <typename T>
T *child(const QWidget *window, const char *name)
{
    return window->findChild<T *>(QLatin1String(name));
}

void chooseEntry(const QWidget *window, const char *listName, const QString &entry)
{
    auto *list = child<QListWidget>(window, listName);
    list->clearSelection();
    const QList<QListWidgetItem *> found = list->findItems(entry, Qt::MatchExactly);
    if (!found.isEmpty())
        found.first()->setSelected(true);
}

void press(const QWidget *window, const char *button)
{
    child<QPushButton>(window, button)->click();
    QApplication::processEvents();
}

// The wizard from its load to its Finish; the message it showed.
QString runWizard(const QString &master, const QStringList &duplicates, const QStringList &additional)
{
    QWidget mainWindow;
    auto *window = new query::DupeFinder(master, &mainWindow);
    window->load();
    window->show();
    chooseEntry(window, "List1", QStringLiteral("phonebook"));
    press(window, "Command1");
    for (const QString &field : duplicates) {
        chooseEntry(window, "List2", field);
        press(window, "Command5");
    }
    press(window, "Command1");
    for (const QString &field : additional) {
        chooseEntry(window, "List4", field);
        press(window, "Command7");
    }
    press(window, "Command1");
    QApplication::processEvents();
    const QList<ui::ShownDialog> &shown = ui::Dialogs::instance().shown();
    return shown.isEmpty() ? QString() : shown.last().text;
}

// A second wizard's load and the fields of a saved query chosen as its source.
bool timeChoosingTheQuery(const QString &master)
{
    QWidget mainWindow;
    auto *window = new query::DupeFinder(master, &mainWindow);
    window->load();
    window->show();
    QApplication::processEvents();
    QElapsedTimer timer;
    timer.start();
    chooseEntry(window, "List1", DupesQuery);
    const double took = seconds(timer);
    const int fields = child<QListWidget>(window, "List2")->count();
    std::printf("choosing \"%s\" as the source: %.1f ms, %d fields listed (goal: under 0.5 s)\n",
                qPrintable(DupesQuery), took * 1000, fields);
    window->close();
    QApplication::processEvents();
    return fields > 0;
}

struct Case {
    const char *what;
    QStringList duplicates;
    QStringList additional;
    const char *reference; // the same query written for SQLite
};

bool measureCase(const QString &master, const Case &c)
{
    QElapsedTimer timer;
    timer.start();
    const QString message = runWizard(master, c.duplicates, c.additional);
    std::printf("%s: the wizard from its load to Finish: %.3f s, \"%s\"\n", c.what, seconds(timer),
                qPrintable(message));
    if (message != QStringLiteral("Query created successfully!"))
        return false;

    const int keys = int(c.duplicates.size());
    ReadRows best, bestReference;
    bool same = true;
    for (int run = 0; run < 3; ++run) {
        const ReadRows reference = bareRead(master, QLatin1String(c.reference), keys);
        const ReadRows read = engineRead(master, DupesQuery, keys);
        if (!read.sameAs(reference)) {
            std::fprintf(stderr, "%s: MISMATCH, the saved query %lld rows, the reference %lld\n", c.what,
                         static_cast<long long>(read.rows), static_cast<long long>(reference.rows));
            same = false;
        }
        if (run == 0 || read.took < best.took)
            best = read;
        if (run == 0 || reference.took < bestReference.took)
            bestReference = reference;
    }
    std::printf("%s: \"%s\" opened by name, every cell read: %.3f s; by hand for SQLite: %.3f s; ratio %.2f "
                "(goal: within 1.5x and under 10 s); %lld rows\n",
                c.what, qPrintable(DupesQuery), best.took, bestReference.took, best.took / bestReference.took,
                static_cast<long long>(best.rows));
    return same;
}

int measure(int argc, char **argv, const QString &folder)
{
    QApplication application(argc, argv);
    ui::Dialogs::instance().setScripted(true);
    const QString master = masterOf(folder);
    const Case cases[] = {
        {"ln, fn with index", {"ln", "fn"}, {"index"},
         "SELECT ln, fn, \"index\" FROM phonebook WHERE (ln, fn) IN (SELECT ln, fn FROM phonebook GROUP BY ln, fn "
         "HAVING count(*) > 1) ORDER BY ln, fn"},
        {"ten fields", {"ln", "fn", "mi", "gs", "sn", "stdir", "stnam", "c", "s", "ac"}, {},
         "SELECT ln, fn, mi, gs, sn, stdir, stnam, c, s, ac FROM phonebook WHERE (ln, fn, mi, gs, sn, stdir, stnam, "
         "c, s, ac) IN (SELECT ln, fn, mi, gs, sn, stdir, stnam, c, s, ac FROM phonebook GROUP BY ln, fn, mi, gs, "
         "sn, stdir, stnam, c, s, ac HAVING count(*) > 1) ORDER BY ln, fn, mi, gs, sn, stdir, stnam, c, s, ac"},
    };
    bool ok = true;
    for (const Case &c : cases) {
        ok = measureCase(master, c) && ok;
        ok = timeChoosingTheQuery(master) && ok;
        db::Engine::instance().defaultWorkspace().openDatabase(master).queryDefs().remove(DupesQuery);
    }
    return ok ? 0 : 1;
}

} // namespace

int main(int argc, char **argv)
{
    return bench::preparedBenchmark(argc, argv, prepare, measure);
}
