// The main window's runs over the bundled sample site, offscreen: closing the window mid-run, messages
// shown while a run goes on, and what the status lines keep after a run.
#include "runfixture.h"
#include "shellfixture.h"
#include "statuswindow.h"

#include <builtinsite.h>
#include <runflags.h>
#include <server.h>

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <functional>

using namespace app;

namespace
{

// Rows with addresses the sample service finds, so a geocoding run has work and tracts.
void addAddresses(const QString &master, int count)
{
    QStringList inserts;
    for (const QString &address : foundAddresses(QStringLiteral("10012"), count))
        inserts << QStringLiteral("INSERT INTO phonebook (ln, address, z) VALUES ('Row', '%1', '10012')")
                       .arg(address);
    MasterFixture::execute(master, inserts);
}

// The number a "Retrieved: n" or "Addresses Geocoded: n" text ends with.
int counted(const QString &text)
{
    return text.section(QLatin1Char(' '), -1).toInt();
}

// The message box on screen with this text, if any.
QMessageBox *shownBox(const QString &text)
{
    for (QWidget *w : QApplication::topLevelWidgets()) {
        auto *box = qobject_cast<QMessageBox *>(w);
        if (box && box->isVisible() && box->text() == text) return box;
    }
    return nullptr;
}

// Calls `check` every few milliseconds while the run waits, until it returns true.
class Poll
{
public:
    explicit Poll(std::function<bool()> check) : m_check(std::move(check))
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            if (m_check()) m_timer.stop();
        });
        m_timer.start(10);
    }

private:
    std::function<bool()> m_check;
    QTimer m_timer;
};

class RunWindow : public ShellFixture
{
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        // Short suffixes (two pages, fifteen listings), each page a little slow, so a run can be caught.
        qputenv("PROSPECTRA_SIMULATOR_SHAPE", "2/5");
        qputenv("PROSPECTRA_SIMULATOR_DELAY", "20");
        allowEmptyTexts(master());
        addCensusTables(master());
    }
    void TearDown() override
    {
        ShellFixture::TearDown();
        ui::Dialogs::instance().setScripted(true);
        qunsetenv("PROSPECTRA_SIMULATOR_SHAPE");
        qunsetenv("PROSPECTRA_SIMULATOR_DELAY");
    }

    QString text(const char *label) { return control<QLabel>(label)->text(); }
    void click(const char *name) { QTest::mouseClick(control(name), Qt::LeftButton); }
    StatusWindow *statusWindow() { return window->findChild<StatusWindow *>(QStringLiteral("Form2")); }
};

} // namespace

TEST_F(RunWindow, ClosingTheWindowDuringARetrievalEndsTheRunAsAStopWithoutAWord)
{
    GetNumbers &w = loadWindow();
    w.show();
    control<QRadioButton>("Option1(1)")->click(); // Auto: the prefix list's rows
    // Closed (as the title bar's button does) once a few pages are in.
    Poll closer([&] {
        if (counted(text("Label4")) < 40) return false;
        w.close();
        return true;
    });
    click("cmdGetPhonNumbers");

    EXPECT_TRUE(w.closing());
    EXPECT_TRUE(messages().isEmpty()) << messages().join('|').toStdString();
    EXPECT_TRUE(!statusWindow() || statusWindow()->isHidden());
    EXPECT_TRUE(control("Image4")->isHidden());
    EXPECT_FALSE(ui::runFlags().statusInUse);

    // Whole pages up to the place the prefix row keeps, each once; the row resumes there.
    const QString place = "SELECT XX & '/' & page FROM prefixlist WHERE pre = '123'";
    const QStringList xxPage = MasterFixture::scalar(master(), place).toString().split('/');
    ASSERT_EQ(xxPage.size(), 2);
    const int stored =
        MasterFixture::scalar(master(), "SELECT Count(*) FROM phonebook WHERE ac = '555'").toInt();
    EXPECT_GE(stored, 40);
    EXPECT_EQ(stored, listingsUpTo(w.builtinSite().server()->directoryData(), "555", "123", xxPage[0].toInt(),
                                   xxPage[1].trimmed().toInt()));
    EXPECT_FALSE(MasterFixture::scalar(master(), "SELECT done FROM prefixlist WHERE pre = '123'").toBool());
    EXPECT_EQ(MasterFixture::scalar(master(), "SELECT Count(*) FROM prefixlist WHERE done").toInt(), 0);

    // Nothing starts any more, not even from a script.
    const int requests = w.builtinSite().server()->requestCount();
    control<QPushButton>("cmdGetPhonNumbers")->click();
    control<QPushButton>("Command6")->click();
    EXPECT_EQ(w.builtinSite().server()->requestCount(), requests);
}

TEST_F(RunWindow, ClosingTheWindowDuringTheCensusStepEndsTheRunWithoutAWord)
{
    addAddresses(master(), 12);
    GetNumbers &w = loadWindow();
    w.show();
    Poll closer([&] {
        if (text("Label1") != "Retreiving Census Data") return false;
        w.close();
        return true;
    });
    click("Command6");

    EXPECT_TRUE(w.closing());
    EXPECT_TRUE(messages().isEmpty()) << messages().join('|').toStdString();
    EXPECT_TRUE(!statusWindow() || statusWindow()->isHidden());
    EXPECT_TRUE(control("Image4")->isHidden());
    // Every address was looked up before the census step began, and stays so.
    EXPECT_EQ(
        MasterFixture::scalar(master(), "SELECT Count(*) FROM phonebook WHERE [MSA Code] <> ''").toInt(), 12);
}

TEST_F(RunWindow, AMessageShownWhileARunGoesOnDoesNotHoldIt)
{
    QApplication::setApplicationName(QStringLiteral("Prospectra"));
    addAddresses(master(), 40);
    ui::Dialogs::instance().setScripted(false);
    GetNumbers &w = loadWindow();
    w.show();

    // Were a message to hold the run, the test would wait for ever: after a while every box is closed and
    // the run stopped, and the checks below fail.
    QTimer watchdog;
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, [] {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (auto *box = qobject_cast<QMessageBox *>(w); box && box->isVisible()) box->reject();
        }
        ui::runFlags().stop = true;
    });
    watchdog.start(20000);
    QPointer<QMessageBox> busy;
    int countWhenShown = -1;
    int countWhileOpen = -1;
    Poll user([&] {
        const int count = counted(text("Label4"));
        if (!busy && countWhenShown < 0 && count >= 2) {
            // Retrieve during the run: "Still completing last step." opens, and returns at once.
            click("cmdGetPhonNumbers");
            busy = shownBox("Still completing last step.");
            countWhenShown = count;
            return false;
        }
        if (busy && busy->isVisible() && count >= countWhenShown + 3) {
            countWhileOpen = count;
            // The box bears the program's name, whole.
            EXPECT_EQ(busy->windowTitle(), "Prospectra");
            EXPECT_GT(busy->width(), QFontMetrics(busy->font()).horizontalAdvance(busy->windowTitle()) + 100);
            busy->button(QMessageBox::Ok)->click();
            ui::runFlags().stop = true;
            return false;
        }
        // The run's own last message waits for its OK, as before.
        if (QMessageBox *end = shownBox("Geocode cancelled by user!")) {
            end->button(QMessageBox::Ok)->click();
            return true;
        }
        return false;
    });
    click("Command6");

    ASSERT_GE(countWhenShown, 2);
    EXPECT_GE(countWhileOpen, countWhenShown + 3);
    EXPECT_TRUE(busy.isNull()); // closed by its OK, and gone
    EXPECT_TRUE(control("Image4")->isHidden());
}

TEST_F(RunWindow, NoRunTextStaysOnTheStatusLinesAfterARun)
{
    const struct {
        const char *name;
        const char *command;
        const char *message;
    } cases[] = {
        {"a retrieval without area code or prefix", "cmdGetPhonNumbers",
         "Please Enter an Area Code and Prefix, or enable auto prefix list to begin, "},
        {"a geocoding run with its census step", "Command6", "Finished Geocoding!"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        freshHome();
        allowEmptyTexts(master());
        addCensusTables(master());
        addAddresses(master(), 3);
        startScriptedDialogs();
        loadWindow().show();
        click(c.command);
        EXPECT_EQ(messages(), QStringList{c.message});
        EXPECT_EQ(text("Label1"), "");
        EXPECT_EQ(text("Label2"), "");
        EXPECT_TRUE(control("Image4")->isHidden());
    }
}
