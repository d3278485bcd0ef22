// The advanced query designer over a master database whose phonebook holds a million listings at real ZIP
// codes (the USA table of the templates).
//
//   designer-bench [rows] [folder]
//
// Prepares the program folder, then measures in a fresh process (offscreen): a field tick that finds every
// listing; the join of phonebook with USA with a criterion and an ORDER BY; a click in the Tables/Query list
// with three fields ticked (the list rebuilt, the three ticked again, one run); Delete From Table of every
// row. The references run in the same process (the field tick best of three runs of each, alternating):
// the engine opening the same text as a dynaset, MoveLast and RecordCount; for the deletion, one DELETE
// statement through the engine on a copy of the file. Each measure checks the window's count against the
// reference's and fails the benchmark on a mismatch.
#include "freshprocess.h"
#include "listtable.h"
#include "usamaster.h"

#include <advancedquery.h>

#include <checklist.h>
#include <datasource.h>
#include <dialogs.h>
#include <engine.h>
#include <recordset.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>
#include <cstdio>

namespace {

using bench::masterOf;
using bench::seconds;

void prepare(const QString &folder, qint64 rows)
{
    bench::prepareListingsAtUsaPlaces(folder, rows, QStringLiteral(USA_CSV));
}

// The reference of a run: the engine opening the text as a dynaset, MoveLast, RecordCount.
double referenceRun(const QString &path, const QString &sql, qint64 &count)
{
    QElapsedTimer timer;
    timer.start();
    db::Database database = db::Engine::instance().defaultWorkspace().openDatabase(path);
    db::Recordset rows = database.openRecordset(sql, db::RecordsetType::Dynaset);
    count = 0;
    if (!rows.eof()) {
        rows.moveLast();
        count = rows.recordCount();
    }
    return seconds(timer);
}

qint64 numberBefore(const QString &text, const QString &after)
{
    const qsizetype at = text.indexOf(after);
    return at < 0 ? -1 : text.left(at).trimmed().section(QLatin1Char(' '), -1).toLongLong();
}

qint64 shownCount(const ui::DataSource *data)
{
    return numberBefore(data->caption(), QStringLiteral(" Records found"));
}

void tick(ui::CheckList *list, const QString &entry)
{
    const QList<QListWidgetItem *> found = list->findItems(entry, Qt::MatchExactly);
    if (!found.isEmpty())
        found.first()->setCheckState(Qt::Checked); // as a click on its box: the list reports the change
}

void untick(ui::CheckList *list, const QString &entry)
{
    const QList<QListWidgetItem *> found = list->findItems(entry, Qt::MatchExactly);
    if (!found.isEmpty())
        found.first()->setCheckState(Qt::Unchecked);
}

struct Figure {
    const char *what;
    double window;
    double reference;
    double goal;
};

bool report(const Figure &f, qint64 windowCount, qint64 referenceCount)
{
    std::printf("%s: window %.3f s, reference %.3f s, ratio %.2f (goal: within %.1fx); %lld rows, reference %lld\n",
                f.what, f.window, f.reference, f.window / f.reference, f.goal, static_cast<long long>(windowCount),
                static_cast<long long>(referenceCount));
    if (windowCount != referenceCount) {
        std::fprintf(stderr, "%s: MISMATCH, %lld rows against the reference's %lld\n", f.what,
                     static_cast<long long>(windowCount), static_cast<long long>(referenceCount));
        return false;
    }
    return true;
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

    QWidget owner;
    auto *window = new query::AdvancedQuery(folder, master, nullptr, &owner);
    window->load();
    window->show();
    QApplication::processEvents();
    auto *data = window->findChild<ui::DataSource *>(QStringLiteral("Data1"));
    auto *tables = window->findChild<ui::CheckList *>(QStringLiteral("List3"));
    auto *fields = window->findChild<ui::CheckList *>(QStringLiteral("List1"));
    auto *sql = window->findChild<QPlainTextEdit *>(QStringLiteral("Text2"));
    QElapsedTimer timer;

    // A field tick that finds every listing: best of three, alternating with the reference, which goes
    // first so that neither owes its speed to a cache the other filled.
    tick(tables, QStringLiteral("phonebook"));
    QApplication::processEvents();
    qint64 count = 0;
    double fieldTick = 1e9, reference = 1e9;
    for (int round = 0; round < 3; ++round) {
        const QString text = QStringLiteral("SELECT [phonebook].[ln] FROM [phonebook] ;");
        reference = std::min(reference, referenceRun(master, text, count));
        untick(fields, QStringLiteral("[phonebook].[ln]"));
        QApplication::processEvents();
        timer.start();
        tick(fields, QStringLiteral("[phonebook].[ln]"));
        QApplication::processEvents();
        fieldTick = std::min(fieldTick, seconds(timer));
    }
    std::printf("field tick: \"%s\" for %s\n", qPrintable(data->caption()), qPrintable(sql->toPlainText()));
    same = report({"field tick", fieldTick, reference, 1.5}, shownCount(data), count) && same;

    // A click in the Tables/Query list with three fields ticked: the list rebuilt, one run.
    tick(fields, QStringLiteral("[phonebook].[fn]"));
    tick(fields, QStringLiteral("[phonebook].[c]"));
    QApplication::processEvents();
    timer.restart();
    emit tables->itemClicked(tables->findItems(QStringLiteral("phonebook"), Qt::MatchExactly).first());
    QApplication::processEvents();
    const double click = seconds(timer);
    std::printf("Tables/Query click: \"%s\", ticked %s\n", qPrintable(data->caption()),
                qPrintable(fields->tickedEntries().join(QLatin1Char(' '))));
    reference = referenceRun(master, sql->toPlainText(), count);
    same = report({"Tables/Query click with three remembered fields", click, reference, 1.5},
                  shownCount(data), count) && same;

    // The join with a criterion and an ORDER BY.
    // The relation first: USA ticked beside phonebook without it would run their cross product.
    window->addRelation(QStringLiteral("[phonebook] INNER JOIN [USA] ON [phonebook].[z] = [USA].[zip]"));
    tick(window->findChild<ui::CheckList *>(QStringLiteral("List2")), window->relations().first());
    tick(tables, QStringLiteral("USA"));
    const QString criterion = QStringLiteral("WHERE [USA].[state]='TX' AS [State]");
    window->addCustomField(criterion, QStringLiteral("[phonebook].[ln] ASC"));
    QApplication::processEvents();
    timer.restart();
    tick(window->findChild<ui::CheckList *>(QStringLiteral("List4")), criterion);
    QApplication::processEvents();
    const double join = seconds(timer);
    std::printf("join: \"%s\" for %s\n", qPrintable(data->caption()), qPrintable(sql->toPlainText()));
    reference = referenceRun(master, sql->toPlainText(), count);
    same = report({"join with criterion and ORDER BY", join, reference, 1.5},
                  shownCount(data), count) && same;

    // Delete From Table of every row, typed in SQL View.
    window->findChild<QRadioButton *>(QStringLiteral("Option1(1)"))->click();
    sql->setPlainText(QStringLiteral("SELECT * FROM phonebook"));
    dialogs.queueAnswer(ui::Answer::Yes);
    timer.restart();
    window->findChild<QPushButton *>(QStringLiteral("Command10"))->click();
    QApplication::processEvents();
    const double deletion = seconds(timer);
    QString message;
    for (const ui::ShownDialog &shown : dialogs.shown()) {
        if (shown.text.startsWith(QStringLiteral("Finished deleting")))
            message = shown.text;
    }
    std::printf("Delete From Table: \"%s\"\n", qPrintable(message));
    qint64 deleted = -1;
    {
        timer.restart();
        db::Database database = db::Engine::instance().defaultWorkspace().openDatabase(copy);
        deleted = database.execute(QStringLiteral("DELETE FROM phonebook"));
        reference = seconds(timer);
    }
    const qint64 windowDeleted = numberBefore(message, QStringLiteral(" records!"));
    same = report({"Delete From Table of every row", deletion, reference, 5.0}, windowDeleted, deleted) && same;
    qint64 left = 0;
    referenceRun(master, QStringLiteral("SELECT * FROM phonebook"), left);
    if (left != 0) {
        std::fprintf(stderr, "Delete From Table: MISMATCH, %lld rows left\n", static_cast<long long>(left));
        same = false;
    }
    delete window;
    QFile::remove(copy);
    return same ? 0 : 1;
}

} // namespace

int main(int argc, char **argv)
{
    return bench::preparedBenchmark(argc, argv, prepare, measure);
}
