// Appending a million-row phonebook to an empty list table through the append dialog.
//
//   append-bench [rows] [folder]
//
// Prepares the program folder (a master database whose phonebook holds the rows, and an empty list table
// "leads"), then measures in a fresh process: the dialog opened over the designer's text for every
// phonebook field, "leads" chosen (every field pairs by name) and OK pressed, until its message. The
// reference works on copies of the file: bare SQLite reading the same columns with one prepared SELECT and
// inserting each row with one prepared INSERT, in one transaction, once before the dialog and once after
// it; the ratio is taken to the faster of the two. The check compares the count in the dialog's message
// with the reference's rows, and a checksum of every row of the "leads" tables.
#include "baresqlite.h"
#include "checksum.h"
#include "freshprocess.h"
#include "processusage.h"
#include "listtable.h"
#include "usamaster.h"

#include <appenddialog.h>
#include <designerhost.h>
#include <masterlayout.h>

#include <dialogs.h>
#include <engine.h>

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QPushButton>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <ctime>

namespace {

using bench::cpuSeconds;

const QString Destination = QStringLiteral("leads");
// What the designer assembles with phonebook and its "[phonebook].*" entry ticked.
const QString DesignerText = QStringLiteral("SELECT [phonebook].* FROM [phonebook]");

using bench::masterOf;
using bench::seconds;

void prepare(const QString &folder, qint64 rows)
{
    const QString master = masterOf(folder);
    QFile::remove(master);
    schema::createMasterDatabase(master).close();
    db::Database database = db::Engine::instance().defaultWorkspace().openDatabase(master);
    bench::fillListTable(database, schema::ListTable, bench::makeRowPool(5000), rows);
    bench::createListTable(database, Destination);
    database.close();
    std::printf("prepared %lld rows in %s\n", static_cast<long long>(rows), qPrintable(master));
}


struct Took {
    double wall = 0;
    double cpu = 0;
};

// The designer as the dialog sees it: the master database and the SQL text box.
class BenchHost : public query::DesignerHost
{
public:
    explicit BenchHost(const QString &master) : m_master(master) {}
    QString masterPath() const override { return m_master; }
    QString sqlText() const override { return DesignerText; }
    QStringList relations() const override { return {}; }
    void addRelation(const QString &) override {}
    void addCustomField(const QString &, const QString &) override {}
    QString currentTable() const override { return {}; }
    QStringList tickedTables() const override { return {}; }
    void reloadTables(const QStringList &, const QString &) override {}

private:
    QString m_master;
};

// The number a message shows after its text, e.g. "Finished appending  1000000 records!".
qint64 numberIn(const QString &text, const QString &before)
{
    const qsizetype at = text.indexOf(before);
    if (at < 0)
        return -1;
    return text.mid(at + before.size()).section(QLatin1Char(' '), 0, 0, QString::SectionSkipEmpty).toLongLong();
}

// Bare SQLite: one prepared read of the phonebook's list columns, one prepared insert into the list
// table, each value handed over as SQLite holds it, in one transaction. Returns the rows inserted.
qint64 bareAppend(const QString &copy, Took &took)
{
    QStringList columns = bench::listColumns();
    columns.removeAll(QStringLiteral("index")); // the destination numbers its rows
    const QString names = bench::quotedNames(columns);
    QStringList marks;
    for (int i = 0; i < columns.size(); ++i)
        marks << QStringLiteral("?");
    QElapsedTimer timer;
    timer.start();
    const double cpu = cpuSeconds();
    const bench::BareDatabase database(copy);
    database.exec(QStringLiteral("BEGIN"));
    qint64 rows = 0;
    {
        bench::BareStatement read(database, QStringLiteral("SELECT %1 FROM phonebook").arg(names));
        bench::BareStatement insert(database, QStringLiteral("INSERT INTO \"%1\" (%2) VALUES (%3)")
                                                  .arg(Destination, names, marks.join(QStringLiteral(", "))));
        sqlite3_stmt *from = read.handle();
        sqlite3_stmt *to = insert.handle();
        const int n = int(columns.size());
        while (read.next()) {
            for (int c = 0; c < n; ++c)
                sqlite3_bind_value(to, c + 1, sqlite3_column_value(from, c));
            insert.execute();
            ++rows;
        }
        if (read.failed() || insert.failed())
            rows = -1;
    }
    database.exec(QStringLiteral("COMMIT"));
    took = {seconds(timer), cpuSeconds() - cpu};
    return rows;
}

int measure(int argc, char **argv, const QString &folder)
{
    QApplication application(argc, argv);
    ui::Dialogs &dialogs = ui::Dialogs::instance();
    dialogs.setScripted(true);
    const QString master = masterOf(folder);
    const QStringList copies = {folder + QStringLiteral("/reference1.mdb"), folder + QStringLiteral("/reference2.mdb")};
    for (const QString &copy : copies) {
        QFile::remove(copy);
        QFile::copy(master, copy);
    }
    Took before;
    const qint64 beforeRows = bareAppend(copies[0], before);
    std::printf("bare SQLite, prepared read and insert in one transaction: %.3f s (%.3f s of processor), %lld rows\n",
                before.wall, before.cpu, static_cast<long long>(beforeRows));

    BenchHost host(master);
    QWidget designer;
    QElapsedTimer timer;
    timer.start();
    auto *window = new query::AppendDialog(host, &designer);
    window->show();
    if (!window->load()) {
        std::fprintf(stderr, "the dialog did not open: %s\n",
                     qPrintable(dialogs.shown().isEmpty() ? QString() : dialogs.shown().last().text));
        return 1;
    }
    auto *tables = window->findChild<QComboBox *>(QStringLiteral("Combo1"));
    const int leads = tables->findText(Destination);
    tables->setCurrentIndex(leads);
    emit tables->activated(leads);
    QApplication::processEvents();
    const double opened = seconds(timer);
    std::printf("opening the dialog and choosing \"%s\": %.3f s\n", qPrintable(Destination), opened);

    timer.restart();
    const double cpu = cpuSeconds();
    window->findChild<QPushButton *>(QStringLiteral("Command4"))->click();
    const Took appended{seconds(timer), cpuSeconds() - cpu};
    QApplication::processEvents();
    const QString message = dialogs.shown().isEmpty() ? QString() : dialogs.shown().last().text;
    std::printf("OK, the copy through the dialog: %.3f s (%.3f s of processor); \"%s\"\n", appended.wall,
                appended.cpu, qPrintable(message));

    Took after;
    const qint64 plainRows = bareAppend(copies[1], after);
    std::printf("bare SQLite again: %.3f s (%.3f s of processor), %lld rows\n", after.wall, after.cpu,
                static_cast<long long>(plainRows));
    std::printf("ratio to the faster bare run: %.2f wall time, %.2f processor time (goal: within 2.5x)\n",
                appended.wall / std::min(before.wall, after.wall), appended.cpu / std::min(before.cpu, after.cpu));

    bool same = true;
    const qint64 shown = numberIn(message, QStringLiteral("Finished appending"));
    if (shown != plainRows || plainRows != beforeRows || plainRows < 0) {
        std::fprintf(stderr, "rows appended: MISMATCH, the dialog %lld, the reference %lld\n",
                     static_cast<long long>(shown), static_cast<long long>(plainRows));
        same = false;
    }
    const QString select = QStringLiteral("SELECT * FROM \"%1\"").arg(Destination);
    const bench::RowSet dialogRows = sortedRows(bench::BareDatabase(master), select);
    const bench::RowSet referenceRows = sortedRows(bench::BareDatabase(copies[1]), select);
    std::printf("  rows in %s: dialog %lld, reference %lld\n", qPrintable(Destination),
                static_cast<long long>(dialogRows.rows), static_cast<long long>(referenceRows.rows));
    if (dialogRows.failed || referenceRows.failed || dialogRows.rows != referenceRows.rows) {
        std::fprintf(stderr, "%s: MISMATCH in the rows\n", qPrintable(Destination));
        same = false;
    }
    same = bench::sameChecksum("appended rows", dialogRows.checksum, referenceRows.checksum) && same;
    for (const QString &copy : copies)
        QFile::remove(copy);
    return same ? 0 : 1;
}

} // namespace

int main(int argc, char **argv)
{
    return bench::preparedBenchmark(argc, argv, prepare, measure);
}
