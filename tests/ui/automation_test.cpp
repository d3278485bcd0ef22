// The automation driver against a small window built here: every kind of step, waiting, steps that
// run while a handler waits in a nested event loop, and failures that name their line.
#include "automation.h"
#include "checklist.h"
#include "dialogs.h"
#include "widgetitems.h"

#include <engine.h>

#include <QAbstractItemView>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDropEvent>
#include <QComboBox>
#include <QEvent>
#include <QEventLoop>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// A main window with a menu and a form of one control of each kind; handlers write to lblOut.
class TestWindow : public QMainWindow
{
public:
    // Scripts address each control as TestForm/objectName. Every handler reports what happened in
    // lblOut or lblEdited, for expect steps to read.
    TestWindow()
    {
        setObjectName("TestForm");
        setWindowTitle("Test Form");
        auto *central = new QWidget(this);
        auto *layout = new QVBoxLayout(central);
        out = add(layout, "lblOut", new QLabel);
        edited = add(layout, "lblEdited", new QLabel);
        auto *go = add(layout, "cmdGo", new QPushButton("&Go"));
        auto *late = add(layout, "cmdLate", new QPushButton("Late"));
        auto *longRun = add(layout, "cmdLong", new QPushButton("Long"));
        auto *stop = add(layout, "cmdStop", new QPushButton("Stop"));
        auto *ask = add(layout, "cmdAsk", new QPushButton("Ask"));
        auto *off = add(layout, "cmdOff", new QPushButton("Off"));
        auto *popup = add(layout, "cmdPopup", new QPushButton("Popup"));
        // cmdOff stays disabled for the "disabled" failure case.
        off->setEnabled(false);
        name = add(layout, "txtName", new QLineEdit);
        pick = add(layout, "cboPick", new QComboBox);
        pick->addItems({"Red", "Green", "Blue"});
        autoGeo = add(layout, "chkAuto", new QCheckBox("Auto Geocode"));
        list = add(layout, "lstItems", new ui::CheckList);
        for (const char *text : {"One", "Two", "Three"})
            list->addEntry(text);
        ticks = add(layout, "lblTicks", new QLabel);
        auto *context = add(layout, "lblContext", new QLabel("right-click me"));
        context->setContextMenuPolicy(Qt::CustomContextMenu);
        setCentralWidget(central);

        // Open, the Ctrl+Q Quit, the disabled Close and the Recent submenu serve the menu paths
        // and the refusals the tests check.
        QMenu *file = menuBar()->addMenu("&File");
        file->addAction("&Open", this, [this] { out->setText("opened"); });
        file->addAction("&Quit", QKeySequence("Ctrl+Q"), this, [this] { out->setText("quit chosen"); });
        file->addAction("Close")->setEnabled(false);
        QMenu *recent = file->addMenu("&Recent");
        recent->addAction("list.mdb", this, [this] { out->setText("recent list.mdb"); });

        connect(go, &QPushButton::clicked, this, [this] { out->setText("clicked"); });
        // The text changes 300 ms after the click, so an expect that follows must wait for it.
        connect(late, &QPushButton::clicked, this, [this] {
            QTimer::singleShot(300, this, [this] { out->setText("late"); });
        });
        // The nested loop runs for 300 ms. A stop click that arrives while it runs sets the flag
        // and makes the run report "run stopped".
        connect(longRun, &QPushButton::clicked, this, [this] {
            // A run that waits for its pages in a nested loop, watching a stop flag.
            out->setText("running");
            QEventLoop loop;
            QTimer::singleShot(300, &loop, &QEventLoop::quit);
            loop.exec();
            out->setText(stopped ? "run stopped" : "run finished");
        });
        // exec() blocks in the menu's own loop. "menu TestForm Copy" chooses in it; Escape makes
        // exec() return null and the text reads "chose nothing". The chosen text keeps its "&".
        connect(popup, &QPushButton::clicked, this, [this] {
            QMenu menu;
            menu.addAction("Cut")->setEnabled(false);
            menu.addAction("&Copy");
            QAction *chosen = menu.exec(mapToGlobal(QPoint(10, 10)));
            out->setText(chosen ? "chose " + chosen->text() : "chose nothing");
        });
        connect(stop, &QPushButton::clicked, this, [this] { stopped = true; });
        // The handler shows a question and then a notice, giving two messages in order for the
        // expect-message steps.
        connect(ask, &QPushButton::clicked, this, [this] {
            const bool yes = ui::Dialogs::instance().confirm(this, "Delete all rows?");
            ui::Dialogs::instance().notice(this, "Done.");
            out->setText(yes ? "answer Yes" : "answer No");
        });
        // Qt emits textEdited only for user edits and not for setText. lblEdited changing shows
        // that the driver's typing arrived as editing.
        connect(name, &QLineEdit::textEdited, this,
                [this](const QString &text) { edited->setText("edited " + text); });
        // activated is emitted only on a user's choice, not on setCurrentIndex, so "picked N"
        // shows the select step chose as a user would.
        connect(pick, &QComboBox::activated, this,
                [this](int index) { out->setText(QString("picked %1").arg(index)); });
        connect(list, &ui::CheckList::tickChanged, this, [this](int row, bool ticked) {
            // Each change appends "+row " or "-row ". In the first script this traces to "+1 +2 -2
            // +2 ": tick Two, tick #2 (Three), untick Three, then Space on Three.
            ticks->setText(ticks->text() + QString("%1%2 ").arg(ticked ? '+' : '-').arg(row));
        });
        connect(list, &QListWidget::itemDoubleClicked, this,
                [this](QListWidgetItem *item) { out->setText("double " + item->text()); });
        connect(context, &QLabel::customContextMenuRequested, this, [this] { out->setText("context"); });
        resize(300, 600);
    }

    void closeEvent(QCloseEvent *event) override
    {
        // Asked to close, it stays open: the tests watch the request, not the closing.
        ++closeRequests;
        // The count in the text lets a script tell the first request from the second.
        out->setText(QString("close asked %1").arg(closeRequests));
        event->ignore();
    }

    template <typename W>
    static W *add(QVBoxLayout *layout, const char *objectName, W *w)
    {
        w->setObjectName(objectName);
        layout->addWidget(w);
        return w;
    }

    QLabel *out;
    QLabel *edited;
    QLineEdit *name;
    QComboBox *pick;
    QCheckBox *autoGeo;
    ui::CheckList *list;
    QLabel *ticks;
    bool stopped = false;
    int closeRequests = 0;
};

// A window of fixed size whose button is half hidden under a label laid over it.
class FixedWindow : public QWidget
{
public:
    // lblOver at (50, 5, 100, 40) is raised over part of cmdUnder at (10, 10, 120, 30). The driver
    // refuses that click, while cmdFree lies clear.
    FixedWindow()
    {
        setObjectName("FixedForm");
        setFixedSize(200, 120);
        auto *under = new QPushButton("Under", this);
        under->setObjectName("cmdUnder");
        under->setGeometry(10, 10, 120, 30);
        auto *free = new QPushButton("Free", this);
        free->setObjectName("cmdFree");
        free->setGeometry(10, 60, 120, 30);
        auto *over = new QLabel("over", this);
        over->setObjectName("lblOver");
        over->setGeometry(50, 5, 100, 40);
        over->setAutoFillBackground(true);
        over->raise();
        connect(under, &QPushButton::clicked, this, [this] { ++underClicks; });
        connect(free, &QPushButton::clicked, this, [this] { ++freeClicks; });
    }
    int underClicks = 0;
    int freeClicks = 0;
};

struct RunResult {
    // -1 stays when finished never came before the 60 s guard.
    int exitCode = -1;
    QString failure;
    QString output;
};

class Driver : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // hidden is never shown, so it serves the "not visible" and "not shown" cases while its
        // label text can still be read.
        hidden.setObjectName("HiddenForm");
        auto *label = new QLabel("kept", &hidden);
        label->setObjectName("lblKept");
        window.show();
        window.activateWindow();
        ui::Dialogs::instance().clearQueues();
        ui::Dialogs::instance().shown().clear();
    }
    void TearDown() override
    {
        ui::Dialogs::instance().clearQueues();
        // Scripted mode is switched off again, since the expect-message test shows a run leaves it
        // on.
        ui::Dialogs::instance().setScripted(false);
    }

    // The script runs in a local event loop until finished fires. Stdout is captured for the step
    // log, and the failure text is taken from the runner afterwards.
    RunResult run(const QString &script, int stepTimeoutMs = 3000)
    {
        ui::ScriptRunner::Options options;
        options.stepTimeoutMs = stepTimeoutMs;
        // Relative paths in sql, screenshot and file steps resolve against this folder, as
        // data.mdb and shots/form.png do.
        options.baseFolder = folder.path();
        ui::ScriptRunner runner(script, options);
        RunResult result;
        QEventLoop loop;
        QObject::connect(&runner, &ui::ScriptRunner::finished, &loop, [&](int code) {
            result.exitCode = code;
            loop.quit();
        });
        QTimer::singleShot(60000, &loop, &QEventLoop::quit); // a hung driver fails instead of blocking
        testing::internal::CaptureStdout();
        runner.start();
        loop.exec();
        result.output = QString::fromStdString(testing::internal::GetCapturedStdout());
        result.failure = runner.failure();
        return result;
    }

    TestWindow window;
    QWidget hidden; // a loaded window not shown
    QTemporaryDir folder;
};

} // namespace

TEST_F(Driver, ClicksTypesSelectsTicksAndUsesMenus)
{
    const RunResult r = run(R"(# every step that acts on a control
click TestForm/cmdGo
expect TestForm/lblOut text clicked
type TestForm/txtName "Smith & Sons"
expect TestForm/txtName text "Smith & Sons"
expect TestForm/lblEdited text "edited Smith & Sons"
select TestForm/cboPick Blue
expect TestForm/lblOut text "picked 2"
select TestForm/cboPick #1
expect TestForm/cboPick text Green
expect TestForm/lblOut text "picked 1"
tick TestForm/chkAuto
expect TestForm/chkAuto checked True
tick TestForm/lstItems Two
tick TestForm/lstItems #2
untick TestForm/lstItems Three
expect TestForm/lstItems ticked Two
expect TestForm/lstItems items One|Two|Three
select TestForm/lstItems Three
expect TestForm/lstItems current Three
key TestForm/lstItems Space
expect TestForm/lblTicks text "+1 +2 -2 +2 "
dblclick TestForm/lstItems One
expect TestForm/lblOut text "double One"
rclick TestForm/lblContext
expect TestForm/lblOut text context
menu TestForm "&File>Open"
expect TestForm/lblOut text opened
menu TestForm "File>Recent>list.mdb"
expect TestForm/lblOut text "recent list.mdb"
expect TestForm/cmdGo text Go
expect TestForm/cmdOff enabled false
expect TestForm/lstItems count 3
expect TestForm caption "Test Form"
expect TestForm visible true
expect NoSuchForm visible false
expect HiddenForm visible false
expect HiddenForm/lblKept text kept
dump TestForm/cboPick
)");
    EXPECT_EQ(r.exitCode, 0) << r.failure.toStdString();
    EXPECT_TRUE(window.autoGeo->isChecked());
    EXPECT_EQ(window.pick->currentIndex(), 1);
    // The script's first line is a comment, so the first step is reported as step 2.
    EXPECT_TRUE(r.output.startsWith("step 2: click TestForm/cmdGo\n")) << r.output.toStdString();
    EXPECT_TRUE(r.output.contains("  count = 3\n")) << "dump lists the properties";
    EXPECT_TRUE(r.output.endsWith("script passed\n"));
}

TEST_F(Driver, FocusResizeAndLineBreaks)
{
    // A control clicked or typed into takes the focus first, as under a user's hand.
    int focused = 0;
    struct FocusCounter : QObject {
        int *count;
        explicit FocusCounter(int *c) : count(c) {}
        bool eventFilter(QObject *, QEvent *e) override
        {
            // The focus coming back as the combo's own list closes is not a new visit.
            if (e->type() == QEvent::FocusIn &&
                static_cast<QFocusEvent *>(e)->reason() != Qt::PopupFocusReason)
                ++*count;
            return false;
        }
    } counter(&focused);
    window.pick->installEventFilter(&counter);
    window.out->setText("one\ntwo");
    const RunResult r = run(R"(click TestForm/txtName
select TestForm/cboPick Red
expect TestForm/lblOut text "picked 0"
resize TestForm 340 620
expect TestForm width 340
expect TestForm height 620
)");
    EXPECT_EQ(r.exitCode, 0) << r.failure.toStdString();
    EXPECT_EQ(focused, 1);
    EXPECT_EQ(window.size(), QSize(340, 620));

    window.out->setText("one\ntwo");
    // The escaped "\n" inside quotes matches the label's real line break.
    const RunResult breaks = run("expect TestForm/lblOut text \"one\\ntwo\"\n");
    EXPECT_EQ(breaks.exitCode, 0) << breaks.failure.toStdString();
    const RunResult bad = run("resize TestForm wide 10\n");
    // A width that is not a number fails the run with exit code 1.
    EXPECT_EQ(bad.exitCode, 1);
}

TEST_F(Driver, ExpectWaitsForALateChange)
{
    const RunResult r = run("click TestForm/cmdLate\nexpect TestForm/lblOut text late\n");
    EXPECT_EQ(r.exitCode, 0) << r.failure.toStdString();
    // With almost no time to wait, only the pause lets the change happen first.
    const RunResult paused =
        run("click TestForm/cmdGo\nclick TestForm/cmdLate\nwait 500\nexpect TestForm/lblOut text late\n", 1);
    EXPECT_EQ(paused.exitCode, 0) << paused.failure.toStdString();
}

TEST_F(Driver, MenuChoosesInAnOpenPopup)
{
    const RunResult r = run(R"(click TestForm/cmdPopup
menu TestForm Copy
expect TestForm/lblOut text "chose &Copy"
)");
    EXPECT_EQ(r.exitCode, 0) << r.failure.toStdString();
}

TEST_F(Driver, MinimisedWindowIsNotShown)
{
    window.showMinimized();
    // A minimised window reports visible false while its controls still report true.
    const RunResult r = run("expect TestForm visible false\nexpect TestForm/cmdGo visible true\n");
    EXPECT_EQ(r.exitCode, 0) << r.failure.toStdString();
}

TEST_F(Driver, StepsRunWhileAHandlerWaitsInANestedLoop)
{
    // Each step after the click runs while cmdLong's nested loop is still waiting, so the stop
    // click lands before the run ends.
    const RunResult r = run(R"(click TestForm/cmdLong
expect TestForm/lblOut text running
type TestForm/txtName during
click TestForm/cmdStop
expect TestForm/lblOut text "run stopped"
expect TestForm/txtName text during
)");
    EXPECT_EQ(r.exitCode, 0) << r.failure.toStdString();
    EXPECT_TRUE(window.stopped);
}

TEST_F(Driver, ExpectMessageChecksQueuedAnswers)
{
    const RunResult r = run(R"(answer no
click TestForm/cmdAsk
expect-message "Delete all rows?"
expect-message Done.
expect TestForm/lblOut text "answer No"
)");
    EXPECT_EQ(r.exitCode, 0) << r.failure.toStdString();
    // The log records each message with the answer it got.
    EXPECT_TRUE(r.output.contains("message: Delete all rows? -> No\n"));
    EXPECT_TRUE(ui::Dialogs::instance().scripted());
}

TEST_F(Driver, SqlStepRunsThroughTheEngine)
{
    db::Database database =
        db::Engine::instance().defaultWorkspace().createDatabase(folder.filePath("data.mdb"));
    database.execute("CREATE TABLE People (ID COUNTER, Name TEXT(20))");
    database.execute("INSERT INTO People (Name) VALUES ('Ann')");
    database.execute("INSERT INTO People (Name) VALUES ('Bob')");
    database.close();
    // The expected value is compared as text. The UPDATE's 1 is its affected-row count, %1 gives
    // an absolute path, and "" matches a query that returns no row.
    const RunResult r = run(QString(R"(sql data.mdb "SELECT COUNT(*) FROM People" 2
sql data.mdb "UPDATE People SET Name = \"Al\" WHERE Name = 'Ann'" 1
sql %1 "SELECT Name FROM People WHERE ID = 1" Al
sql data.mdb "SELECT Name FROM People WHERE ID = 9" ""
)").arg(folder.filePath("data.mdb")));
    EXPECT_EQ(r.exitCode, 0) << r.failure.toStdString();

    const RunResult wrong = run("sql data.mdb \"SELECT COUNT(*) FROM People\" 5\n");
    EXPECT_EQ(wrong.failure,
              QString("line 1: sql data.mdb \"SELECT COUNT(*) FROM People\" 5: got \"2\", expected \"5\""));
    const RunResult missing = run("sql data.mdb \"SELECT * FROM Nobody\" 0\n");
    // The engine's error number appears in the step's failure.
    EXPECT_TRUE(missing.failure.contains(": Error 3078: ")) << missing.failure.toStdString();
}

TEST_F(Driver, ScreenshotWritesAPng)
{
    const RunResult r = run("screenshot TestForm shots/form.png\n");
    EXPECT_EQ(r.exitCode, 0) << r.failure.toStdString();
    QImage image;
    ASSERT_TRUE(image.load(folder.filePath("shots/form.png"), "PNG"));
    // The image is in device pixels, so its size is the window size times devicePixelRatio.
    EXPECT_EQ(image.size(), window.size() * window.devicePixelRatio());
}

TEST_F(Driver, ScriptsAreReadFromFiles)
{
    QString error;
    EXPECT_EQ(ui::ScriptRunner::fromFile(folder.filePath("absent.txt"), {}, &error), nullptr);
    EXPECT_TRUE(error.startsWith("cannot read script " + folder.filePath("absent.txt")))
        << error.toStdString();

    QFile file(folder.filePath("script.txt"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("# from a file\r\nclick TestForm/cmdGo\r\n");
    file.close();
    // CRLF line endings and a comment line are accepted in a file. {} gives the runner default
    // options.
    std::unique_ptr<ui::ScriptRunner> runner = ui::ScriptRunner::fromFile(file.fileName(), {}, &error);
    ASSERT_NE(runner, nullptr);
    QEventLoop loop;
    int code = -1;
    QObject::connect(runner.get(), &ui::ScriptRunner::finished, &loop, [&](int c) {
        code = c;
        loop.quit();
    });
    runner->start();
    loop.exec();
    EXPECT_EQ(code, 0);
    EXPECT_EQ(window.out->text(), QString("clicked"));
}

TEST_F(Driver, FailuresNameTheLineAndTheReason)
{
    struct Case {
        const char *script;
        const char *failure;
    };
    const QList<Case> cases = {
        {"click TestForm/cmdGo\n\nexpect TestForm/lblOut text never\nclick TestForm/cmdGo",
         "line 3: expect TestForm/lblOut text never: text is \"clicked\", expected \"never\" after 200 ms"},
        {"click NoForm/cmdGo", "line 1: click NoForm/cmdGo: no window NoForm"},
        {"click TestForm/cmdNone", "line 1: click TestForm/cmdNone: no control cmdNone in window TestForm"},
        {"click TestForm/cmdOff", "line 1: click TestForm/cmdOff: disabled"},
        {"click HiddenForm/lblKept", "line 1: click HiddenForm/lblKept: not visible"},
        {"expect TestForm/cmdGo colour red",
         "line 1: expect TestForm/cmdGo colour red: no property colour after 200 ms"},
        {"menu TestForm \"File>Close\"",
         "line 1: menu TestForm \"File>Close\": menu entry File>Close is disabled"},
        {"menu TestForm \"File>Print\"", "line 1: menu TestForm \"File>Print\": no menu entry File>Print"},
        {"select TestForm/cboPick Purple", "line 1: select TestForm/cboPick Purple: no item Purple"},
        {"type TestForm/lblOut x", "line 1: type TestForm/lblOut x: not a text box or editable combo box"},
        {"answer Maybe", "line 1: answer Maybe: answer is Yes, No, OK or Cancel"},
        {"answer No\nclick TestForm/cmdAsk\nexpect-message \"Delete?\"",
         "line 3: expect-message \"Delete?\": the message was \"Delete all rows?\""},
        {"expect-message Nothing", "line 1: expect-message Nothing: no message was shown after 200 ms"},
        // Checked before anything runs:
        {"click TestForm/cmdGo\npress TestForm/cmdGo", "line 2: press TestForm/cmdGo: unknown step"},
        {"click TestForm/cmdGo\nexpect TestForm/lblOut text",
         "line 2: expect TestForm/lblOut text: usage is expect PATH PROPERTY VALUE"},
        {"type TestForm/txtName \"open", "line 1: type TestForm/txtName \"open: unclosed quote"},
    };
    for (const Case &c : cases) {
        window.out->clear();
        ui::Dialogs::instance().shown().clear();
        const RunResult r = run(c.script, 200);
        EXPECT_EQ(r.exitCode, 1) << c.script;
        EXPECT_EQ(r.failure, QString(c.failure)) << c.script;
        EXPECT_TRUE(r.output.endsWith(QString(c.failure) + "\n")) << r.output.toStdString();
    }
    // lblOut is cleared on every pass, so this check sees only the last case, whose unclosed quote
    // is found before its single step.
    EXPECT_TRUE(window.out->text().isEmpty()) << "steps after an unreadable line never ran";
}

TEST_F(Driver, SelectOpensThePickersListAndClicksTheRow)
{
    struct ShowCounter : QObject {
        int shown = 0;
        bool eventFilter(QObject *, QEvent *e) override
        {
            if (e->type() == QEvent::Show)
                ++shown;
            return false;
        }
    } counter;
    QWidget *list = window.pick->view()->window();
    list->installEventFilter(&counter);
    const RunResult r = run("select TestForm/cboPick Green\nexpect TestForm/lblOut text \"picked 1\"\n");
    EXPECT_EQ(r.exitCode, 0) << r.failure.toStdString();
    // The select step opened the combo's list once, from its arrow, instead of setting the index
    // in code.
    EXPECT_EQ(counter.shown, 1) << "the list opened once, from its arrow";
    EXPECT_FALSE(list->isVisible()) << "the click on the row closed it";
    EXPECT_EQ(window.pick->currentText(), QString("Green"));
}

TEST_F(Driver, KeysGoWhereTheFocusIsAndCloseAsksTheWindow)
{
    const RunResult r = run(R"(click TestForm/txtName
key TestForm/txtName Tab
expect TestForm/cboPick focus true
key TestForm Ctrl+Q
expect TestForm/lblOut text "quit chosen"
type TestForm/txtName abc
key TestForm/txtName Backspace
expect TestForm/txtName text ab
click TestForm/cmdPopup
key TestForm Escape
expect TestForm/lblOut text "chose nothing"
close TestForm
expect TestForm/lblOut text "close asked 1"
key TestForm Alt+F4
expect TestForm/lblOut text "close asked 2"
)");
    EXPECT_EQ(r.exitCode, 0) << r.failure.toStdString();
    EXPECT_EQ(window.closeRequests, 2) << "both asked through the window's close handler";
    EXPECT_TRUE(window.isVisible()) << "and the handler kept it open";

    const QList<std::pair<const char *, const char *>> cases = {
        {"key TestForm/cmdGo Return", "line 1: key TestForm/cmdGo Return: has not the focus (a click would press it)"},
        {"key TestForm Hyper+Q", "line 1: key TestForm Hyper+Q: no keys Hyper+Q"},
        {"close HiddenForm", "line 1: close HiddenForm: window HiddenForm is not shown"},
    };
    for (const auto &[script, failure] : cases)
        EXPECT_EQ(run(script, 200).failure, QString(failure)) << script;
}

TEST_F(Driver, ScriptsFailOnDialogsTheyDidNotCover)
{
    const RunResult question = run("click TestForm/cmdAsk\nwait 2000\n");
    EXPECT_EQ(question.failure,
              QString("line 1: click TestForm/cmdAsk: question \"Delete all rows?\" came with no answer queued"));
    // The unanswered question came back as No: the handler still ran through and set "answer No".
    EXPECT_EQ(window.out->text(), QString("answer No")) << "the unanswered question changed nothing";

    const QList<std::pair<const char *, const char *>> cases = {
        {"answer Yes\nclick TestForm/cmdAsk\nexpect-message \"Delete all rows?\"",
         "end of script: message \"Done.\" was shown and not expected"},
        {"answer Yes\ninput Smith\nfile list.csv\nclick TestForm/cmdGo",
         "end of script: answer Yes was never used; input \"Smith\" was never used; file \"LIST\" was never used"},
    };
    for (const auto &[script, failure] : cases) {
        ui::Dialogs::instance().clearQueues();
        ui::Dialogs::instance().shown().clear();
        const RunResult r = run(script);
        EXPECT_EQ(r.exitCode, 1) << script;
        EXPECT_EQ(r.failure, QString(failure).replace("LIST", folder.filePath("list.csv"))) << script;
    }
}

TEST_F(Driver, ControlsAPersonCannotReachFailTheStep)
{
    FixedWindow fixed;
    fixed.show();
    const QList<std::pair<const char *, const char *>> cases = {
        {"click FixedForm/cmdUnder", "line 1: click FixedForm/cmdUnder: lblOver lies over it"},
        {"resize FixedForm 300 200", "line 1: resize FixedForm 300 200: window FixedForm has a fixed size"},
        {"resize TestForm 5 5", "line 1: resize TestForm 5 5: window TestForm takes sizes from "},
    };
    for (const auto &[script, failure] : cases) {
        const RunResult r = run(script, 200);
        EXPECT_EQ(r.exitCode, 1) << script;
        EXPECT_TRUE(r.failure.startsWith(QString(failure))) << r.failure.toStdString();
    }
    EXPECT_EQ(fixed.underClicks, 0);
    EXPECT_EQ(fixed.size(), QSize(200, 120));

    // force-size sets the size past the fixed-size refusal.
    const RunResult r = run("click FixedForm/cmdFree\nforce-size FixedForm 300 200\nexpect FixedForm width 300\n");
    EXPECT_EQ(r.exitCode, 0) << r.failure.toStdString();
    EXPECT_EQ(fixed.freeClicks, 1);
}

namespace {

// A catalogue tree with keys, a report of two columns and a list taking dropped names, as a database
// window has them.
struct TreeWindow : QWidget {
    TreeWindow()
    {
        setObjectName("TreeForm");
        auto *layout = new QVBoxLayout(this);
        tree = new QTreeWidget;
        tree->setObjectName("tvwTree");
        tree->setHeaderHidden(true);
        tree->setEditTriggers(QAbstractItemView::EditKeyPressed);
        auto *root = new QTreeWidgetItem(tree, {"lists.mdb"});
        // Each item carries a key in ItemKeyRole, which "expect ... keys" lists.
        root->setData(0, ui::ItemKeyRole, "DD0:0");
        auto *table = new QTreeWidgetItem(root, {"phonebook"});
        table->setData(0, ui::ItemKeyRole, "TT1:4");
        // Only phonebook is editable, which the refused "edit ... ln" case relies on.
        table->setFlags(table->flags() | Qt::ItemIsEditable);
        auto *field = new QTreeWidgetItem(table, {"ln"});
        field->setData(0, ui::ItemKeyRole, "FF2:0");
        report = new QTreeWidget;
        report->setObjectName("lvwReport");
        report->setRootIsDecorated(false);
        report->setHeaderLabels({"Property / Info", "Value"});
        new QTreeWidgetItem(report, {"Name", "phonebook"});
        new QTreeWidgetItem(report, {"Object Type", "Table"});
        drops = new DropList;
        drops->setObjectName("lstDrops");
        layout->addWidget(tree);
        layout->addWidget(report);
        layout->addWidget(drops);
        label = new QLabel;
        label->setObjectName("lblOut");
        layout->addWidget(label);
        QObject::connect(tree, &QTreeWidget::itemExpanded, label,
                         [this](QTreeWidgetItem *item) { label->setText("expanded " + item->text(0)); });
        QObject::connect(tree, &QTreeWidget::itemCollapsed, label,
                         [this](QTreeWidgetItem *item) { label->setText("collapsed " + item->text(0)); });
        QObject::connect(tree, &QTreeWidget::itemChanged, label,
                         [this](QTreeWidgetItem *item) { label->setText("renamed " + item->text(0)); });
    }

    struct DropList : QListWidget {
        DropList() { setAcceptDrops(true); }
        // Only drags that carry text are accepted. Each line of the text becomes one item.
        void dragEnterEvent(QDragEnterEvent *e) override { e->setAccepted(e->mimeData()->hasText()); }
        void dragMoveEvent(QDragMoveEvent *e) override { e->acceptProposedAction(); }
        void dropEvent(QDropEvent *e) override
        {
            addItems(e->mimeData()->text().split('\n'));
            e->acceptProposedAction();
        }
    };

    QTreeWidget *tree;
    QTreeWidget *report;
    DropList *drops;
    QLabel *label;
};

} // namespace

TEST_F(Driver, TreesExpandCollapseRenameAndListsTakeDroppedText)
{
    TreeWindow trees;
    trees.show();
    // "items" lists the tree depth first, joined by "|". A report row joins its columns with a
    // tab.
    const RunResult r = run(R"(expect TreeForm/tvwTree items lists.mdb|phonebook|ln
expect TreeForm/tvwTree keys "DD0:0|TT1:4|FF2:0"
expand TreeForm/tvwTree lists.mdb
expect TreeForm/lblOut text "expanded lists.mdb"
expand TreeForm/tvwTree phonebook
collapse TreeForm/tvwTree phonebook
expect TreeForm/lblOut text "collapsed phonebook"
edit TreeForm/tvwTree phonebook people
expect TreeForm/lblOut text "renamed people"
expect TreeForm/tvwTree keys "DD0:0|TT1:4|FF2:0"
expect TreeForm/lvwReport items "Name\tphonebook|Object Type\tTable"
drop TreeForm/lstDrops "Codes\nUSA"
expect TreeForm/lstDrops items Codes|USA
)");
    EXPECT_EQ(r.exitCode, 0) << r.failure.toStdString();

    // What a person could not do fails the step and says why.
    const struct {
        const char *step;
        const char *why;
    } refused[] = {
        {"expand TreeForm/tvwTree ln", "nothing to expand"},
        {"edit TreeForm/tvwTree ln x", "cannot be edited"},
        {"drop TreeForm/lvwReport x", "takes no drops"},
        {"expand TreeForm/lstDrops Codes", "not a control that takes input"},
    };
    for (const auto &c : refused) {
        const RunResult failed = run(c.step);
        // Each refused step fails the run with a reason that says why.
        EXPECT_EQ(failed.exitCode, 1) << c.step;
        EXPECT_TRUE(failed.failure.contains(c.why)) << c.step << ": " << failed.failure.toStdString();
    }
}
