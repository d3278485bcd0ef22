// The find unmatched wizard over a master database whose phonebook holds a million listings, names
// repeating (about 4,000 surnames and 250 first names), and the saved query "phonebook Dupes" with the dupe
// finder's text on ln, fn with the additional field index.
//
//   unmatched-bench [rows] [folder]
//
// Prepares the program folder, then measures in a fresh process (offscreen): the wizard driven to
// "phonebook without matching phonebook Dupes" (choosing "phonebook Dupes" as the second source lists its
// fields without running it), then that query opened by name through the engine and every cell read,
// against the same query written by hand for SQLite through a bare statement in the same run; the best of
// three alternating runs of each, the reference first. Both must give the same rows (a checksum of every
// value, rows in any order) and the saved text must be the wizard's; otherwise the benchmark exits with 1.
#include "baresqlite.h"
#include "freshprocess.h"

#include <findunmatched.h>
#include <masterlayout.h>

#include <checklist.h>
#include <dialogs.h>
#include <engine.h>
#include <recordset.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QRandomGenerator>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

const QString Dupes = QStringLiteral("phonebook Dupes");
const QString Unmatched = QStringLiteral("phonebook without matching phonebook Dupes");
const QString DupesSql = QStringLiteral(
    "SELECT [phonebook].[ln], [phonebook].[fn], [phonebook].[index] FROM [phonebook] WHERE ((([phonebook].[ln]) IN "
    "(SELECT [ln] FROM [phonebook] AS Tmp GROUP BY [ln], [fn] HAVING Count(*)>1  AND [ln]=[phonebook].[ln] AND "
    "[fn]=[phonebook].[fn]))) ORDER BY [phonebook].[ln], [phonebook].[fn];");
const QString UnmatchedSql =
    QStringLiteral("SELECT [phonebook].[ln], [phonebook].[fn] FROM [phonebook] LEFT JOIN [phonebook Dupes] ON "
                   "[phonebook].[index] = [phonebook Dupes].[index] WHERE ((([phonebook Dupes].[index]) IS NULL));");
// The same rows as SQLite is asked for them by hand: the repeats' keys, and the listings without one.
const QString HandWritten = QStringLiteral(
    "SELECT phonebook.ln, phonebook.fn FROM phonebook LEFT JOIN (SELECT \"index\" FROM phonebook WHERE (ln, fn) IN "
    "(SELECT ln, fn FROM phonebook GROUP BY ln, fn HAVING count(*) > 1)) AS dupes ON phonebook.\"index\" = "
    "dupes.\"index\" WHERE dupes.\"index\" IS NULL");

QString masterOf(const QString &folder)
{
    return folder + QStringLiteral("/masterlist.mdb");
}

// The listings go in through SQLite directly, as the dialect benchmark's do: the run measures reading.
void prepare(const QString &folder, qint64 rows)
{
    const QString master = masterOf(folder);
    QFile::remove(master);
    schema::createMasterDatabase(master).close();
    {
        bench::BareDatabase bare(master);
        bare.exec(QStringLiteral("BEGIN"));
        bench::BareStatement insert(bare, QStringLiteral("INSERT INTO phonebook (ln, fn, mi, sn, stnum, stnam, c, s, "
                                                         "z, p, ac) VALUES (?, ?, 'A', 'Pat', ?, 'Main St', "
                                                         "'Springfield', 'IL', ?, ?, '217')"));
        QRandomGenerator random(42);
        for (qint64 i = 0; i < rows; ++i) {
            insert.bindText(1, QStringLiteral("Name%1").arg(random.bounded(4000)));
            insert.bindText(2, QStringLiteral("First%1").arg(random.bounded(250)));
            insert.bindText(3, QString::number(random.bounded(9999)));
            insert.bindText(4, QStringLiteral("%1").arg(10000 + random.bounded(80000)));
            insert.bindText(5, QString::number(5550000 + random.bounded(10000)));
            insert.execute();
        }
        bare.exec(QStringLiteral("COMMIT"));
    }
    db::Database database = db::Engine::instance().defaultWorkspace().openDatabase(master);
    database.createQueryDef(Dupes, DupesSql);
    database.close();
    std::printf("prepared %lld listings and \"%s\" in %s\n", static_cast<long long>(rows), qPrintable(Dupes),
                qPrintable(master));
}

double seconds(const QElapsedTimer &timer)
{
    return timer.nsecsElapsed() / 1e9;
}

// Every row summed on its own, the sums sorted: the same rows in any order agree.
struct Rows {
    std::vector<std::uint64_t> sums;

    bench::Checksum total()
    {
        std::sort(sums.begin(), sums.end());
        bench::Checksum all;
        for (std::uint64_t sum : sums)
            all.addBytes(&sum, sizeof sum);
        return all;
    }
};

double engineRun(const QString &master, Rows &read)
{
    QElapsedTimer timer;
    timer.start();
    db::Database database = db::Engine::instance().defaultWorkspace().openDatabase(master);
    db::Recordset rows = database.openRecordset(Unmatched, db::RecordsetType::ForwardOnly);
    for (; !rows.eof(); rows.moveNext()) {
        bench::Checksum row;
        for (int c = 0; c < rows.fieldCount(); ++c)
            row.addVariant(rows.value(c));
        read.sums.push_back(row.value());
    }
    return seconds(timer);
}

double bareRun(const QString &master, Rows &read)
{
    QElapsedTimer timer;
    timer.start();
    bench::BareDatabase database(master);
    bench::BareStatement select(database, HandWritten);
    sqlite3_stmt *stmt = select.handle();
    while (select.next()) {
        bench::Checksum row;
        for (int c = 0; c < sqlite3_column_count(stmt); ++c) {
            if (sqlite3_column_type(stmt, c) == SQLITE_NULL)
                row.addNull();
            else
                row.addText(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, c)),
                                              sqlite3_column_bytes(stmt, c)));
        }
        read.sums.push_back(row.value());
    }
    return select.failed() ? -1 : seconds(timer);
}

void choose(QListWidget *list, const QString &entry)
{
    const QList<QListWidgetItem *> found = list->findItems(entry, Qt::MatchExactly);
    if (!found.isEmpty())
        list->setCurrentItem(found.first()); // as a click on it: the window hears the selection change
    QApplication::processEvents();
}

void tick(ui::CheckList *list, const QString &entry)
{
    const QList<QListWidgetItem *> found = list->findItems(entry, Qt::MatchExactly);
    if (!found.isEmpty())
        found.first()->setCheckState(Qt::Checked); // as a click on its box: the list reports the change
    QApplication::processEvents();
}

int measure(int argc, char **argv, const QString &folder)
{
    QApplication application(argc, argv);
    ui::Dialogs &dialogs = ui::Dialogs::instance();
    dialogs.setScripted(true);
    const QString master = masterOf(folder);

    QElapsedTimer timer;
    timer.start();
    QWidget owner;
    auto *window = new query::FindUnmatched(master, &owner);
    window->load();
    window->show();
    QApplication::processEvents();
    const auto list = [window](const char *name) { return window->findChild<QListWidget *>(QLatin1String(name)); };
    auto *next = window->findChild<QPushButton *>(QStringLiteral("Command1"));
    choose(list("List1"), QStringLiteral("phonebook"));
    next->click();
    QElapsedTimer listing;
    listing.start();
    choose(list("List2"), Dupes);
    const double fieldsListed = seconds(listing);
    const int secondFields = list("List4")->count();
    next->click();
    choose(list("List3"), QStringLiteral("index"));
    choose(list("List4"), QStringLiteral("index"));
    window->findChild<QPushButton *>(QStringLiteral("Command4"))->click();
    next->click();
    auto *results = window->findChild<ui::CheckList *>(QStringLiteral("List5"));
    tick(results, QStringLiteral("ln"));
    tick(results, QStringLiteral("fn"));
    next->click();
    QApplication::processEvents();
    const double wizard = seconds(timer);
    const QString message = dialogs.shown().isEmpty() ? QString() : dialogs.shown().last().text;
    std::printf("wizard: \"%s\" in %.3f s; \"%s\" listed its %d fields in %.3f s (goal: under 0.5 s)\n",
                qPrintable(message), wizard, qPrintable(Dupes), secondFields, fieldsListed);

    bool same = true;
    const QString saved =
        db::Engine::instance().defaultWorkspace().openDatabase(master).queryDefs().item(Unmatched).sql();
    if (saved != UnmatchedSql) {
        std::fprintf(stderr, "MISMATCH: the wizard saved \"%s\"\n", qPrintable(saved));
        same = false;
    }

    double engine = 1e9, reference = 1e9;
    qint64 engineRows = 0, referenceRows = 0;
    for (int round = 0; round < 3 && same; ++round) {
        Rows byHand, byName;
        reference = std::min(reference, bareRun(master, byHand));
        engine = std::min(engine, engineRun(master, byName));
        referenceRows = qint64(byHand.sums.size());
        engineRows = qint64(byName.sums.size());
        if (reference < 0 || !(byHand.total() == byName.total())) {
            std::fprintf(stderr, "MISMATCH: %lld rows by name, %lld by hand, or other values\n",
                         static_cast<long long>(engineRows), static_cast<long long>(referenceRows));
            same = false;
        }
    }
    std::printf("\"%s\" opened by name, every cell read: engine %.3f s, SQLite by hand %.3f s, ratio %.2f "
                "(goals: within 1.5x, under 3 s); %lld rows\n",
                qPrintable(Unmatched), engine, reference, engine / reference, static_cast<long long>(engineRows));
    return same ? 0 : 1;
}

} // namespace

int main(int argc, char **argv)
{
    return bench::preparedBenchmark(argc, argv, prepare, measure);
}
