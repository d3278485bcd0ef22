// The dialogs service: scripted answers taken from the queues and recorded, and the message box
// it shows in normal use.
#include "dialogs.h"

#include <QApplication>
#include <QMessageBox>
#include <QPrinter>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>

#include <gtest/gtest.h>

using ui::Answer;
using ui::Buttons;
using ui::Dialogs;
using ui::ShownDialog;

namespace {

// Fixture: puts the shared Dialogs instance in scripted mode with empty queues and history, and
// restores normal mode afterwards. The interactive tests assert scripted() is false, so this
// restore must not be skipped.
class ScriptedDialogs : public ::testing::Test
{
protected:
    void SetUp() override
    {
        dialogs.setScripted(true);
        dialogs.clearQueues();
        dialogs.shown().clear();
    }
    void TearDown() override
    {
        dialogs.clearQueues();
        dialogs.shown().clear();
        dialogs.setScripted(false);
    }

    // A reference: every test works on the one process-wide instance.
    Dialogs &dialogs = Dialogs::instance();
};

} // namespace

TEST_F(ScriptedDialogs, UnansweredQuestionsGetTheAnswerThatChangesNothing)
{
    // Each case gives the buttons offered, the default answer passed in, the answer expected with
    // nothing queued, and whether unansweredQuestion fires.
    struct Case {
        Buttons buttons;
        std::optional<Answer> preset;
        Answer expected;
        bool reported;
    };
    // With an empty queue the answer is the one that acts least: Cancel if offered, else No. The
    // preset default is ignored, and only a plain OK notice goes unreported.
    const QList<Case> cases = {
        {Buttons::OK, std::nullopt, Answer::OK, false}, // a notice has nothing to decide
        {Buttons::OKCancel, std::nullopt, Answer::Cancel, true},
        {Buttons::YesNo, std::nullopt, Answer::No, true},
        {Buttons::YesNo, Answer::Yes, Answer::No, true}, // never the default Yes
        {Buttons::YesNoCancel, Answer::Yes, Answer::Cancel, true},
    };
    for (const Case &c : cases) {
        QSignalSpy unanswered(&dialogs, &Dialogs::unansweredQuestion);
        EXPECT_EQ(dialogs.question(nullptr, "Go?", c.buttons, c.preset), c.expected) << int(c.buttons);
        EXPECT_EQ(unanswered.size(), c.reported ? 1 : 0) << int(c.buttons);
        if (c.reported) {
            // The signal's first argument is the question text.
            EXPECT_EQ(unanswered.first().first().toString(), QString("Go?"));
        }
    }
    // Every other kind of dialog returns an empty string or false when nothing is queued.
    EXPECT_EQ(dialogs.input(nullptr, "Name:"), QString());
    EXPECT_EQ(dialogs.openFile(nullptr, "Open"), QString());
    EXPECT_EQ(dialogs.saveFile(nullptr, "Save"), QString());
    QPrinter printer;
    EXPECT_FALSE(dialogs.print(nullptr, &printer));
    // Every call is recorded, reported or not: five questions plus input, open, save and print.
    EXPECT_EQ(dialogs.shown().size(), cases.size() + 4);
    // The print dialog, called last, is recorded with the answer Cancel.
    EXPECT_EQ(dialogs.shown().last().answer, QString("Cancel"));
}

TEST_F(ScriptedDialogs, PrintDialogPrintsToTheQueuedFileAsPdf)
{
    // For printing, the path is taken from the file queue.
    dialogs.queueFile("/tmp/out.pdf");
    QPrinter printer;
    ASSERT_TRUE(dialogs.print(nullptr, &printer));
    // Scripted printing sends PDF output to the queued path.
    EXPECT_EQ(printer.outputFormat(), QPrinter::PdfFormat);
    EXPECT_EQ(printer.outputFileName(), QString("/tmp/out.pdf"));
    EXPECT_EQ(dialogs.shown().last().answer, QString("/tmp/out.pdf"));
}

TEST_F(ScriptedDialogs, LeftoversNameUncheckedMessagesAndUnusedAnswers)
{
    EXPECT_TRUE(dialogs.scriptLeftovers().isEmpty());
    dialogs.notice(nullptr, "Checked.");
    dialogs.notice(nullptr, "Not checked.");
    dialogs.input(nullptr, "Inputs are not messages:");
    // Taking a message marks it expected. The input is not a message, so it is neither taken nor
    // named among the leftovers.
    ASSERT_EQ(dialogs.takeNextMessage()->text, QString("Checked."));
    dialogs.queueAnswer(Answer::Yes);
    dialogs.queueInput("Smith");
    dialogs.queueFile("/tmp/list.csv");
    // Leftovers name unchecked messages first, then unused answers, inputs and files, each with
    // its text.
    EXPECT_EQ(dialogs.scriptLeftovers(),
              QStringList({"message \"Not checked.\" was shown and not expected", "answer Yes was never used",
                           "input \"Smith\" was never used", "file \"/tmp/list.csv\" was never used"}));
    // Taking the last message marks it expected, and clearQueues drops the unused answers, so
    // nothing is left over.
    dialogs.takeNextMessage();
    dialogs.clearQueues();
    EXPECT_TRUE(dialogs.scriptLeftovers().isEmpty());
}

TEST_F(ScriptedDialogs, QueuedAnswersAreTakenInOrderByTheirKind)
{
    dialogs.queueAnswer(Answer::No);
    dialogs.queueAnswer(Answer::Yes);
    dialogs.queueInput("Smith");
    dialogs.queueFile("/tmp/a.csv");
    dialogs.queueFile("/tmp/b.csv");

    // Each kind has its own queue, so the input is served even though answers were queued first.
    EXPECT_EQ(dialogs.input(nullptr, "Name:", "Find"), QString("Smith"));
    // confirm takes No, the first answer queued.
    EXPECT_FALSE(dialogs.confirm(nullptr, "First?"));
    // A notice cannot say Yes: the Yes waits for the question it was meant for.
    dialogs.notice(nullptr, "Done.");
    EXPECT_EQ(dialogs.question(nullptr, "Second?", Buttons::YesNoCancel), Answer::Yes);
    EXPECT_EQ(dialogs.openFile(nullptr, "Open"), QString("/tmp/a.csv"));
    EXPECT_EQ(dialogs.saveFile(nullptr, "Save"), QString("/tmp/b.csv"));
    EXPECT_EQ(dialogs.input(nullptr, "Again:"), QString()); // the queue is empty now

    QStringList seen;
    for (const ShownDialog &d : dialogs.shown())
        seen << QString("%1|%2|%3").arg(d.kind).arg(d.text, d.answer);
    EXPECT_EQ(seen, QStringList({"1|Name:|Smith", "0|First?|No", "0|Done.|OK", "0|Second?|Yes",
                                 "2|Open|/tmp/a.csv", "3|Save|/tmp/b.csv", "1|Again:|"}));
}

TEST_F(ScriptedDialogs, MessagesAreTakenOnceOldestFirst)
{
    // dialogShown fires for every dialog, inputs included.
    QSignalSpy spy(&dialogs, &Dialogs::dialogShown);
    dialogs.notice(nullptr, "One");
    dialogs.input(nullptr, "Not a message");
    dialogs.confirm(nullptr, "Two");
    EXPECT_EQ(spy.size(), 3);

    EXPECT_EQ(dialogs.takeNextMessage()->text, QString("One"));
    EXPECT_EQ(dialogs.takeNextMessage()->text, QString("Two"));
    // Once both messages are taken, an empty optional comes back.
    EXPECT_EQ(dialogs.takeNextMessage(), std::nullopt);
    // shown[0] is "One", which was taken; shown[1] is the input, which never is.
    EXPECT_TRUE(dialogs.shown()[0].expected);
    EXPECT_FALSE(dialogs.shown()[1].expected);
}

TEST_F(ScriptedDialogs, EachDialogPrintsOneLine)
{
    dialogs.queueAnswer(Answer::Cancel);
    dialogs.queueInput("7");
    testing::internal::CaptureStdout();
    dialogs.question(nullptr, "Save changes?\r\nAll of them?", Buttons::YesNoCancel);
    dialogs.input(nullptr, "How many?");
    dialogs.openFile(nullptr, "Import");
    const std::string out = testing::internal::GetCapturedStdout();
    // CR LF in the text prints as a backslash and n, so each dialog stays on one line. An
    // unanswered file dialog prints nothing after the arrow.
    EXPECT_EQ(out, "message: Save changes?\\nAll of them? -> Cancel\n"
                   "input: How many? -> 7\n"
                   "open file: Import -> \n");
}

TEST(InteractiveDialogs, ANoticeWhileARunWaitsOpensWithoutWaitingForItsOk)
{
    // Were the notice to wait for its OK, this closes it after a while and the checks below fail.
    bool waitedForOk = false;
    // After 5 s the watchdog clicks OK on any modal message box and records that it had to.
    QTimer watchdog;
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, [&] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            waitedForOk = true;
            box->button(QMessageBox::Ok)->click();
        }
    });
    watchdog.start(5000);
    QWidget owner;
    owner.show();
    {
        // While a RunWait is alive, the notice returns OK at once and stays open.
        const Dialogs::RunWait wait;
        EXPECT_EQ(Dialogs::instance().question(&owner, "Still completing last step.", Buttons::OK), Answer::OK);
    }
    EXPECT_FALSE(waitedForOk);
    // It stays open over its window until the user presses OK.
    auto *box = owner.findChild<QMessageBox *>();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isVisible());
    EXPECT_EQ(box->text(), "Still completing last step.");
    // Window-modal: the box blocks only its owner, not the whole application.
    EXPECT_EQ(box->windowModality(), Qt::WindowModal);
    box->button(QMessageBox::Ok)->click();
    EXPECT_FALSE(box->isVisible());

    // Outside a run's wait, a notice waits for its OK as ever.
    watchdog.start(0);
    Dialogs::instance().notice(&owner, "Finished !!");
    EXPECT_TRUE(waitedForOk);
}

TEST(InteractiveDialogs, AShortNoticeIsStillWideEnoughForItsTitleBar)
{
    // The application name becomes the box's title, whose width is measured below.
    QApplication::setApplicationName(QStringLiteral("Prospectra"));
    int width = 0, titleWidth = 0;
    // Runs once the modal box's event loop has started, then measures the box and closes it.
    QTimer::singleShot(0, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        width = box->width();
        QFont bold = box->font();
        bold.setBold(true);
        // Bold text is used to measure the title as the title bar shows it.
        titleWidth = QFontMetrics(bold).horizontalAdvance(box->windowTitle());
        box->button(QMessageBox::Ok)->click();
    });
    Dialogs::instance().notice(nullptr, "OK.");
    ASSERT_GT(titleWidth, 0);
    // The title, and room beside it for the title bar's icon and three buttons.
    EXPECT_GE(width, titleWidth + 150);
}

TEST(InteractiveDialogs, QuestionShowsABoxBearingTheProgramsNameWholeWithItsButtonsAndDefault)
{
    Dialogs &dialogs = Dialogs::instance();
    // Relies on the scripted fixture's TearDown having restored normal mode.
    ASSERT_FALSE(dialogs.scripted());
    QApplication::setApplicationName(QStringLiteral("Prospectra"));
    QString title = "unset";
    int width = 0, titleWidth = 0;
    QStringList buttons;
    QString defaultButton;
    QTimer::singleShot(0, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        title = box->windowTitle();
        width = box->width();
        QFont bold = box->font();
        bold.setBold(true);
        titleWidth = QFontMetrics(bold).horizontalAdvance(title);
        for (QAbstractButton *b : box->buttons())
            buttons << b->text().remove(QLatin1Char('&'));
        defaultButton = box->defaultButton() ? box->defaultButton()->text().remove('&') : QString();
        box->button(QMessageBox::No)->click();
    });
    // The preset No becomes the default button, and clicking No returns No.
    EXPECT_EQ(dialogs.question(nullptr, "Remove it?", Buttons::YesNoCancel, Answer::No), Answer::No);
    // The platform's caption for a box without a title of its own, wide enough for the title bar to show
    // it beside its buttons.
    EXPECT_EQ(title, "Prospectra");
    EXPECT_GT(width, titleWidth + 100);
    buttons.sort();
    EXPECT_EQ(buttons, QStringList({"Cancel", "No", "Yes"}));
    EXPECT_EQ(defaultButton, QString("No"));
    EXPECT_TRUE(dialogs.shown().isEmpty()) << "only scripted runs record";
}

TEST_F(ScriptedDialogs, PasswordsAreNeverRecordedAsTyped)
{
    dialogs.queueInput("s3cret;x");
    EXPECT_EQ(dialogs.password(nullptr, "Enter a password"), QString("s3cret;x"));
    // The typed password is returned to the caller but recorded as three asterisks.
    EXPECT_EQ(dialogs.shown().last().answer, QString("***"));
    EXPECT_EQ(dialogs.password(nullptr, "Enter a password"), QString()); // none queued: cancelled
    // A cancelled password is recorded with an empty answer.
    EXPECT_EQ(dialogs.shown().last().answer, QString());
}
