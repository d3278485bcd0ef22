#include "listtables.h"
#include "preferencesdialog.h"
#include <runflags.h>
#include "shellfixture.h"
#include "statuswindow.h"
#include "trayicon.h"
#include "welcomewindow.h"

#include <printsettings.h>
#include <printwindow.h>

#include <datagrid.h>
#include <datasource.h>
#include <engine.h>
#include <engineerror.h>
#include <textholder.h>
#include <twips.h>
#include <waitcursor.h>

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QWindow>

using namespace app;

namespace {

class MainWindow : public ShellFixture
{
protected:
    // What the driver does for "select": the picker shows the item and reports the click.
    void pick(const char *picker, const QString &item)
    {
        auto *combo = control<QComboBox>(picker);
        const int row = combo->findText(item);
        ASSERT_GE(row, 0) << item.toStdString();
        combo->setCurrentIndex(row);
        emit combo->activated(row);
    }
    QString text(const char *label) { return control<QLabel>(label)->text(); }
    QString data2Caption() { return control<ui::DataSource>("Data2")->caption(); }
    QAction *entry(const char *name) { return window->menuBar()->findChild<QAction *>(QLatin1String(name)); }
    void click(const char *name) { QTest::mouseClick(control(name), Qt::LeftButton); }
    template <typename T>
    static T *findChild(const QWidget *parent, const char *name)
    {
        T *child = parent->findChild<T *>(QLatin1String(name));
        EXPECT_NE(child, nullptr) << name;
        return child;
    }
};

QStringList items(const QComboBox *combo)
{
    QStringList names;
    for (int i = 0; i < combo->count(); ++i)
        names << combo->itemText(i);
    return names;
}

} // namespace

TEST_F(MainWindow, LoadShowsTheDefaultTables)
{
    GetNumbers &w = loadWindow();
    EXPECT_EQ(w.objectName(), "GetNumbers");
    EXPECT_EQ(w.windowTitle(), "Prospectra");
    EXPECT_EQ(w.size(), ui::twipsSize(11670, 6210));
    const QStringList tables = {"imported", "Named", "noPage", "phonebook", "prefixlist"};
    EXPECT_EQ(items(control<QComboBox>("Combo1")), tables);
    EXPECT_EQ(items(control<QComboBox>("Combo2")), tables);
    EXPECT_EQ(control<QComboBox>("Combo1")->currentText(), "phonebook");
    EXPECT_EQ(control<QComboBox>("Combo2")->currentText(), "prefixlist");
    // Their lists open on the tables shown.
    EXPECT_EQ(control<QComboBox>("Combo1")->currentIndex(), 3);
    EXPECT_EQ(control<QComboBox>("Combo2")->currentIndex(), 4);
    EXPECT_EQ(text("Label3"), "RecCount:3");
    EXPECT_EQ(data2Caption(), "RecCount:2");
    EXPECT_EQ(control<ui::DataGrid>("DBGrid1")->model()->rowCount(), 3);
    EXPECT_EQ(control<ui::DataGrid>("DBGrid2")->model()->rowCount(), 2);
    EXPECT_TRUE(w.retrievalReady());
    EXPECT_TRUE(control<QRadioButton>("Option1(0)")->isChecked());
    EXPECT_TRUE(control<QLabel>("Image4")->isHidden());
    EXPECT_EQ(control<ui::TextHolder>("Text1")->text(), "Waiting for user input. . .");
    EXPECT_EQ(control("cmdGetPhonNumbers")->toolTip(), "Retrieve List from internet");
    EXPECT_EQ(control("Command6")->toolTip(), "Geocode List via Internet");
    EXPECT_TRUE(w.preferences()->isHidden());
}

TEST_F(MainWindow, CommandsWithoutTheirWindowsStayDisabled)
{
    const GetNumbers &w = loadWindow();
    for (const char *name : {"mnuDatabase", "mnuUpdate"})
        EXPECT_FALSE(entry(name)->isEnabled()) << name;
    // Retrieval, geocoding and the prefix list editor are there: the column check of the shown tables decides.
    for (const char *button : {"cmdGetPhonNumbers", "Command6", "Command3"})
        EXPECT_EQ(control(button)->isEnabled(), w.retrievalReady()) << button;
    for (const char *name : {"mnuRetrieve", "mnuGeocode", "mnuPrefixList"})
        EXPECT_EQ(entry(name)->isEnabled(), w.retrievalReady()) << name;
    for (const char *name : {"mnuPreferences", "mnuQuit", "mnuCompact", "mnuHelp", "mnuAbout", "mnuSimpleQuery",
                             "mnuAdvancedQuery", "mnuDupeFinder", "mnuFindUnmatch", "mnuExport", "mnuImport"})
        EXPECT_TRUE(entry(name)->isEnabled()) << name;
    for (const char *button : {"Command7", "Command1", "Command4", "Command2", "Command5"})
        EXPECT_TRUE(control(button)->isEnabled()) << button;
}

TEST_F(MainWindow, PrintOpensOnePrintWindowWithThePreferencesInEffect)
{
    GetNumbers &w = loadWindow();
    click("Command5");
    print::PrintWindow *printWindow = w.printWindow();
    ASSERT_TRUE(printWindow);
    EXPECT_TRUE(printWindow->isVisible());
    EXPECT_EQ(printWindow->objectName(), "frmPrint");
    printWindow->hide();
    click("Command5");
    EXPECT_EQ(w.printWindow(), printWindow); // the one open is shown again
    EXPECT_TRUE(printWindow->isVisible());

    PreferencesDialog *prefs = w.preferences();
    findChild<QComboBox>(prefs, "Combo1")->setCurrentIndex(8); // A4
    findChild<QComboBox>(prefs, "Combo3")->setCurrentIndex(4); // "12"
    findChild<QLineEdit>(prefs, "Text1")->setText("0.25");
    findChild<QLineEdit>(prefs, "Text2")->setText("-0.5");
    prefs->applyOffsets();
    const print::PrintSettings settings = w.printSettings();
    EXPECT_EQ(settings.paperSize, 8);
    EXPECT_EQ(settings.fontSize, 12);
    EXPECT_EQ(settings.fontName, prefs->fontName());
    EXPECT_EQ(settings.printQuality, prefs->printQuality());
    EXPECT_EQ(settings.horizontalOffset, 0.25);
    EXPECT_EQ(settings.verticalOffset, -0.5);
}

TEST_F(MainWindow, PickingTablesCountsAndChecksColumns)
{
    GetNumbers &w = loadWindow();
    const struct {
        const char *picker;
        const char *table;
        QString count; // Label3 for the list picker, Data2's caption for the prefix picker
        bool ready;
    } steps[] = {
        {"Combo1", "imported", "RecCount:1", false},
        {"Combo1", "phonebook", "RecCount:3", true},
        {"Combo2", "noPage", "RecCount:0", false},
        {"Combo2", "prefixlist", "RecCount:2", true},
        {"Combo1", "Named", "RecCount:0", true},
    };
    for (const auto &s : steps) {
        pick(s.picker, s.table);
        const bool list = QByteArray(s.picker) == "Combo1";
        EXPECT_EQ(list ? text("Label3") : data2Caption(), s.count) << s.table;
        EXPECT_EQ(control<ui::DataSource>(list ? "Data1" : "Data2")->recordSource(), s.table);
        EXPECT_EQ(w.retrievalReady(), s.ready) << s.table;
        EXPECT_EQ(w.property("retrievalReady").toBool(), s.ready);
        EXPECT_FALSE(ui::busyPointerShown());
    }
}

TEST_F(MainWindow, RefreshRereadsTheTypedTable)
{
    GetNumbers &w = loadWindow();
    MasterFixture::execute(master(), {"INSERT INTO phonebook (ln) VALUES ('Dunn')"});
    click("Command1");
    EXPECT_EQ(text("Label3"), "RecCount:4");
    EXPECT_EQ(control<ui::DataGrid>("DBGrid1")->model()->rowCount(), 4);

    // A name that is no table: the grid empties, no count, retrieval off, and nothing else breaks.
    control<QComboBox>("Combo1")->setEditText("no such table");
    click("Command1");
    EXPECT_EQ(text("Label3"), "");
    EXPECT_FALSE(w.retrievalReady());
    EXPECT_TRUE(messages().isEmpty());
    EXPECT_FALSE(ui::busyPointerShown());

    control<QComboBox>("Combo1")->setEditText("imported");
    click("Command1");
    EXPECT_EQ(text("Label3"), "RecCount:1");
    control<QComboBox>("Combo1")->setEditText("PHONEBOOK");
    click("Command1");
    EXPECT_EQ(text("Label3"), "RecCount:4");
    EXPECT_TRUE(w.retrievalReady());
}

TEST_F(MainWindow, PickersRefillWhenTheyGetTheFocus)
{
    loadWindow();
    auto *list = control<QComboBox>("Combo1");
    auto *prefix = control<QComboBox>("Combo2");
    list->setEditText("typed");
    MasterFixture::execute(master(), {"CREATE TABLE later (a TEXT(5))", "DROP TABLE Named"});
    QFocusEvent focus(QEvent::FocusIn);
    QCoreApplication::sendEvent(prefix, &focus);
    const QStringList tables = {"imported", "later", "noPage", "phonebook", "prefixlist"};
    EXPECT_EQ(items(list), tables);
    EXPECT_EQ(items(prefix), tables);
    EXPECT_EQ(list->currentText(), "typed");
    EXPECT_EQ(prefix->currentText(), "prefixlist");
}

TEST_F(MainWindow, NewMakesAListTableAndShowsIt)
{
    GetNumbers &w = loadWindow();
    pick("Combo2", "noPage");
    pick("Combo2", "prefixlist");
    ui::Dialogs::instance().queueInput("my list");
    click("Command7");
    const ui::ShownDialog &asked = ui::Dialogs::instance().shown().last();
    EXPECT_EQ(asked.kind, ui::ShownDialog::Input);
    EXPECT_EQ(asked.text, "Please enter New Table Name:");
    EXPECT_TRUE(messages().isEmpty()) << messages().join('|').toStdString();
    auto *list = control<QComboBox>("Combo1");
    EXPECT_EQ(list->currentText(), "my list");
    EXPECT_GE(list->findText("my list"), 0);
    EXPECT_EQ(control<ui::DataSource>("Data1")->recordSource(), "my list");
    EXPECT_EQ(text("Label3"), "RecCount:0");
    EXPECT_TRUE(w.retrievalReady());
    EXPECT_EQ(MasterFixture::scalar(master(), "SELECT Count(*) FROM [my list]").toInt(), 0);
}

TEST_F(MainWindow, NewShowsTheEnginesErrorAndMakesNothing)
{
    loadWindow();
    const struct {
        const char *name; // what is typed; empty when the box is cancelled
        QString message;
    } cases[] = {
        {"phonebook", db::errorDescription(db::Err::TableExists, "phonebook")},
        {"", db::errorDescription(db::Err::InvalidName, "")},
    };
    const int tables = control<QComboBox>("Combo1")->count();
    for (const auto &c : cases) {
        ui::Dialogs::instance().shown().clear();
        ui::Dialogs::instance().queueInput(c.name);
        click("Command7");
        EXPECT_EQ(messages(), QStringList{c.message}) << c.name;
        EXPECT_EQ(control<QComboBox>("Combo1")->count(), tables);
        EXPECT_EQ(control<QComboBox>("Combo1")->currentText(), "phonebook");
    }
    EXPECT_EQ(userTableNames(db::Engine::instance().defaultWorkspace().openDatabase(master())).size(), 5);
}

TEST_F(MainWindow, StatusWindowIsMirroredAndCarriesTheBusyMark)
{
    GetNumbers &w = loadWindow();
    StatusWindow *status = w.statusWindow();
    EXPECT_EQ(status->objectName(), "Form2");
    EXPECT_TRUE(status->isHidden());
    status->setLine1("Retrieving");
    status->setLine2("Looking up prefix: 555-123");
    status->setCounterLine("Retrieved: 7");
    EXPECT_EQ(text("Label1"), "Retrieving");
    EXPECT_EQ(text("Label2"), "Looking up prefix: 555-123");
    EXPECT_EQ(text("Label4"), "Retrieved: 7");

    status->showForRun();
    EXPECT_TRUE(ui::runFlags().statusInUse);
    EXPECT_TRUE(status->isVisible());
    EXPECT_FALSE(control("Image4")->isHidden());

    // Hide Me: the run goes on, the mirrors stay, a click on them brings the window back.
    QTest::mouseClick(status->findChild<QLabel *>("Label4"), Qt::LeftButton);
    EXPECT_TRUE(status->isHidden());
    EXPECT_EQ(text("Label1"), "Retrieving");
    click("Label2");
    EXPECT_TRUE(status->isVisible());
    status->hide();
    click("Frame3");
    EXPECT_TRUE(status->isVisible());

    // "OK" at the end of a run closes the window and hides the busy mark.
    status->setButtonCaption("OK");
    QTest::mouseClick(status->findChild<QPushButton *>("Command1"), Qt::LeftButton);
    EXPECT_TRUE(ui::runFlags().stop);
    EXPECT_TRUE(control("Image4")->isHidden());
    EXPECT_EQ(text("Label1"), "");
    EXPECT_EQ(text("Label2"), "");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    StatusWindow *again = w.statusWindow();
    EXPECT_TRUE(again->isHidden());
    EXPECT_EQ(again->findChild<QPushButton *>("Command1")->text(), "Stop");
    EXPECT_TRUE(control("Image4")->isHidden());

    // A run that takes over a window still reading "OK" shows Stop.
    again->setButtonCaption("OK");
    again->showForRun();
    EXPECT_EQ(again->findChild<QPushButton *>("Command1")->text(), "Stop");
}

TEST_F(MainWindow, StatusWindowIsKeptAboveTheMainWindow)
{
    GetNumbers &w = loadWindow();
    w.show();
    StatusWindow *status = w.statusWindow();
    status->showForRun();
    ASSERT_NE(status->windowHandle(), nullptr);
    // The window system keeps it over its owner: a click on the main window cannot bury it, or its Stop.
    EXPECT_EQ(status->windowHandle()->transientParent(), w.windowHandle());
    EXPECT_TRUE(status->windowFlags().testFlag(Qt::Tool));
    w.activateWindow();
    w.raise();
    QCoreApplication::processEvents();
    EXPECT_TRUE(status->isVisible());
    // Hidden by "Hide Me", it comes back with a click on the status lines, and at the tray icon.
    status->hide();
    click("Label1");
    EXPECT_TRUE(status->isVisible());
    status->hide();
    w.trayMessage(TrayIcon::LeftButtonDown);
    EXPECT_TRUE(status->isVisible());
}

TEST_F(MainWindow, StatusAreaShowsTheWindowOnlyForARun)
{
    GetNumbers &w = loadWindow();
    StatusWindow *status = w.statusWindow();
    click("Label1");
    EXPECT_TRUE(status->isHidden());
    w.trayMessage(TrayIcon::LeftButtonDown);
    EXPECT_TRUE(status->isHidden());
    ui::runFlags().statusInUse = true;
    w.trayMessage(TrayIcon::LeftButtonDown);
    EXPECT_TRUE(status->isVisible());
    status->hideAfterRun();
    EXPECT_FALSE(ui::runFlags().statusInUse);
    EXPECT_TRUE(status->isHidden());
}

TEST_F(MainWindow, MinimisingFollowsTheRun)
{
    GetNumbers &w = loadWindow();
    w.show();
    StatusWindow *status = w.statusWindow();
    status->showForRun();
    w.showMinimized();
    QCoreApplication::processEvents();
    EXPECT_TRUE(status->isHidden());
    // Without a tray icon to bring it back, the minimised main window is not hidden.
    EXPECT_FALSE(w.isHidden());
    w.trayMessage(TrayIcon::LeftButtonDoubleClick);
    QCoreApplication::processEvents();
    EXPECT_FALSE(w.isMinimized());
    EXPECT_TRUE(w.isVisible());
    EXPECT_TRUE(status->isVisible());
}

TEST_F(MainWindow, BusyMarkClickStops)
{
    GetNumbers &w = loadWindow();
    StatusWindow *status = w.statusWindow();
    status->setLine1("Geocoding");
    status->showForRun();
    ASSERT_FALSE(control("Image4")->isHidden());
    click("Image4");
    EXPECT_TRUE(ui::runFlags().stop);
    EXPECT_TRUE(status->isHidden());
    EXPECT_TRUE(control("Image4")->isHidden());
    EXPECT_EQ(text("Label1"), "");
    EXPECT_EQ(text("Label2"), "");
}

TEST_F(MainWindow, AutoAndManualEmptyTheAreaCodeAndPrefix)
{
    loadWindow();
    for (const char *option : {"Option1(1)", "Option1(0)"}) {
        control<QLineEdit>("txtAC")->setText("555");
        control<QLineEdit>("txtPRE")->setText("123");
        control<QRadioButton>(option)->click();
        EXPECT_EQ(control<QLineEdit>("txtAC")->text(), "") << option;
        EXPECT_EQ(control<QLineEdit>("txtPRE")->text(), "") << option;
    }
}

TEST_F(MainWindow, TrayTipIsCutTo63Characters)
{
    const QString sixty(60, 'a');
    const struct {
        QString first, second, tip;
    } cases[] = {
        {"Retrieving", "555-123", "Retrieving:555-123"},
        {"", "", ":"},
        {sixty, "bc", sixty + ":bc"},
        {sixty, "bcd", sixty + ":bc"},
        {sixty + sixty, "x", (sixty + sixty).left(63)},
    };
    for (const auto &c : cases)
        EXPECT_EQ(trayTip(c.first, c.second), c.tip) << c.first.size() << "+" << c.second.size();
}

TEST_F(MainWindow, ControlsFollowTheirTagsWhenTheWindowGrows)
{
    GetNumbers &w = loadWindow();
    w.show();
    QList<QWidget *> tagged;
    QHash<QWidget *, QRect> before;
    for (QWidget *c : w.centralWidget()->findChildren<QWidget *>()) {
        if (!c->property("tag").toString().isEmpty()) {
            tagged << c;
            before.insert(c, c->geometry());
        }
    }
    ASSERT_GT(tagged.size(), 30);
    const int grow = 40;
    w.setFixedSize(w.width() + grow, w.height() + grow);
    for (QWidget *c : tagged) {
        const QString tag = c->property("tag").toString().toLower();
        const QRect was = before.value(c);
        const QRect now = c->geometry();
        const bool movesRight = tag == "rx" || tag == "rxy" || tag == "syrx";
        const bool widens = tag == "sx" || tag == "sxy" || tag == "rysx";
        const bool movesDown = tag == "ry" || tag == "rxy" || tag == "rysx";
        const bool heightens = tag == "sy" || tag == "sxy" || tag == "syrx";
        const std::string name = c->objectName().toStdString();
        EXPECT_EQ(now.left(), was.left() + (movesRight ? grow : 0)) << name;
        EXPECT_EQ(now.width(), was.width() + (widens ? grow : 0)) << name;
        EXPECT_EQ(now.top(), was.top() + (movesDown ? grow : 0)) << name;
        EXPECT_EQ(now.height(), was.height() + (heightens ? grow : 0)) << name;
    }
}

TEST_F(MainWindow, FirstActivationShowsTheWelcomeWindow)
{
    GetNumbers &w = loadWindow();
    ui::runFlags().stop = true;
    ui::runFlags().retry = true;
    w.show();
    QApplication::setActiveWindow(&w);
    ASSERT_TRUE(QTest::qWaitFor([&] { return ui::runFlags().firstUse; }));
    EXPECT_FALSE(ui::runFlags().stop);
    EXPECT_FALSE(ui::runFlags().retry);
    WelcomeWindow *welcome = w.welcomeWindow();
    EXPECT_TRUE(welcome->isVisible());
    EXPECT_TRUE(welcome->showAtStartup());

    // Closed, it comes back with Help > About.
    welcome->findChild<QPushButton *>("Command1")->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    entry("mnuAbout")->trigger();
    EXPECT_TRUE(w.welcomeWindow()->isVisible());
}

TEST_F(MainWindow, CompactAnsweredNoKeepsRunning)
{
    GetNumbers &w = loadWindow();
    w.show();
    ui::Dialogs::instance().queueAnswer(ui::Answer::No);
    entry("mnuCompact")->trigger();
    EXPECT_EQ(messages(), QStringList{"This will close prospectra, and could take several minutes.  "
                                      "Are you sure you want to continue?"});
    EXPECT_TRUE(w.isVisible());
    EXPECT_TRUE(control<ui::DataSource>("Data1")->isOpen());
}
