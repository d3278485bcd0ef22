// The simple query window over a master database whose phonebook holds a million listings at real ZIP
// codes (the USA table of the templates).
//
//   simplequery-bench [rows] [folder]
//
// Prepares the program folder, then measures in a fresh process: opening the window (its record count
// and four pickers), Test Query with a county chosen, and Clear Database. The references are the engine
// alone doing the same work the plain way: the window's count and the four GROUP BY picker queries;
// the county query counted; one DELETE statement on a copy of the file.
#include "freshprocess.h"
#include "listtable.h"

#include <csvload.h>
#include <masterlayout.h>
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

#include <cstdio>

namespace {

const QString From = QStringLiteral(" FROM phonebook INNER JOIN USA ON phonebook.z = USA.zip");

QString masterOf(const QString &folder)
{
    return folder + QStringLiteral("/masterlist.mdb");
}

// Every tenth ZIP code of USA, and one listing in fifty at a ZIP code that USA does not know.
QList<bench::Place> placesOf(db::Database &database)
{
    QList<bench::Place> places;
    db::Recordset usa = database.openRecordset(QStringLiteral("SELECT zip, city, state FROM USA"),
                                               db::RecordsetType::ForwardOnly);
    for (int i = 0; !usa.eof(); usa.moveNext(), ++i) {
        if (i % 10 == 0)
            places << bench::Place{usa.value(0).toString(), usa.value(1).toString(), usa.value(2).toString()};
        if (i % 500 == 0)
            places << bench::Place{QStringLiteral("00000"), QStringLiteral("Nowhere"), QStringLiteral("ZZ")};
    }
    return places;
}

void prepare(const QString &folder, qint64 rows)
{
    const QString master = masterOf(folder);
    QFile::remove(master);
    schema::createMasterDatabase(master).close();
    schema::loadCsv(master, QStringLiteral("USA"), QStringLiteral(USA_CSV));
    db::Database database = db::Engine::instance().defaultWorkspace().openDatabase(master);
    const QList<bench::Place> places = placesOf(database);
    bench::fillListTable(database, QStringLiteral("phonebook"), bench::makeRowPool(5000, places), rows);
    database.close();
    std::printf("prepared %lld rows at %lld places in %s\n", static_cast<long long>(rows),
                static_cast<long long>(places.size()), qPrintable(master));
}

double seconds(const QElapsedTimer &timer)
{
    return timer.nsecsElapsed() / 1e9;
}

qint64 countOf(db::Database &database, const QString &sql)
{
    db::Recordset rs = database.openRecordset(sql);
    if (rs.eof())
        return 0;
    rs.moveLast();
    return rs.absolutePosition() + 1;
}

// The plain way: the count, then each picker from its own GROUP BY query.
double openReference(const QString &master, const QString &defaultQuery)
{
    QElapsedTimer timer;
    timer.start();
    db::Database database = db::Engine::instance().defaultWorkspace().openDatabase(master);
    countOf(database, defaultQuery);
    for (const char *column : {"county", "zip", "city", "state"}) {
        db::Recordset rs = database.openRecordset(
            QStringLiteral("SELECT USA.%1%2 GROUP BY USA.%1;").arg(QLatin1String(column), From),
            db::RecordsetType::ForwardOnly);
        while (!rs.eof())
            rs.moveNext();
    }
    return seconds(timer);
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
    const QString openCaption = data->caption();
    std::printf("opening the window: %.3f s (goal: under 3 s); \"%s\", pickers of %d counties, %d ZIP codes, "
                "%d cities, %d states\n",
                open, qPrintable(openCaption), counties->count() - 1,
                window->findChild<QComboBox *>(QStringLiteral("Combo2"))->count() - 1,
                window->findChild<QComboBox *>(QStringLiteral("Combo3"))->count() - 1,
                window->findChild<QComboBox *>(QStringLiteral("Combo4"))->count() - 1);
    const QString defaultQuery = data->recordSource();
    const double openPlain = openReference(copy, defaultQuery);
    std::printf("  engine alone, count and four GROUP BY pickers: %.3f s\n", openPlain);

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
    }

    dialogs.queueAnswer(ui::Answer::Yes);
    timer.restart();
    window->findChild<QPushButton *>(QStringLiteral("Command5"))->click();
    QApplication::processEvents();
    const double clear = seconds(timer);
    const QString message = dialogs.shown().isEmpty() ? QString() : dialogs.shown().last().text;
    std::printf("Clear Database: %.3f s (goal: under 10 s); \"%s\", main window refreshed %d time(s)\n", clear,
                qPrintable(message), refreshes);
    {
        QElapsedTimer plain;
        plain.start();
        db::Database database = db::Engine::instance().defaultWorkspace().openDatabase(copy);
        database.execute(QStringLiteral("DELETE FROM phonebook"));
        std::printf("  engine alone, one DELETE statement: %.3f s\n", seconds(plain));
    }
    QFile::remove(copy);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    return bench::preparedBenchmark(argc, argv, prepare, measure);
}
