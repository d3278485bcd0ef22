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

    Dialogs &dialogs = Dialogs::instance();
};

} // namespace

TEST_F(ScriptedDialogs, UnansweredQuestionsGetTheAnswerThatChangesNothing)
{
    struct Case {
        Buttons buttons;
        std::optional<Answer> preset;
        Answer expected;
        bool reported;
    };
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
        if (c.reported)
            EXPECT_EQ(unanswered.first().first().toString(), QString("Go?"));
    }
    EXPECT_EQ(dialogs.input(nullptr, "Name:"), QString());
    EXPECT_EQ(dialogs.openFile(nullptr, "Open"), QString());
    EXPECT_EQ(dialogs.saveFile(nullptr, "Save"), QString());
    QPrinter printer;
    EXPECT_TRUE(dialogs.print(nullptr, &printer));
    EXPECT_EQ(dialogs.shown().size(), cases.size() + 4);
}

TEST_F(ScriptedDialogs, LeftoversNameUncheckedMessagesAndUnusedAnswers)
{
    EXPECT_TRUE(dialogs.scriptLeftovers().isEmpty());
    dialogs.notice(nullptr, "Checked.");
    dialogs.notice(nullptr, "Not checked.");
    dialogs.input(nullptr, "Inputs are not messages:");
    ASSERT_EQ(dialogs.takeNextMessage()->text, QString("Checked."));
    dialogs.queueAnswer(Answer::Yes);
    dialogs.queueInput("Smith");
    dialogs.queueFile("/tmp/list.csv");
    EXPECT_EQ(dialogs.scriptLeftovers(),
              QStringList({"message \"Not checked.\" was shown and not expected", "answer Yes was never used",
                           "input \"Smith\" was never used", "file \"/tmp/list.csv\" was never used"}));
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

    EXPECT_EQ(dialogs.input(nullptr, "Name:", "Find"), QString("Smith"));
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
    QSignalSpy spy(&dialogs, &Dialogs::dialogShown);
    dialogs.notice(nullptr, "One");
    dialogs.input(nullptr, "Not a message");
    dialogs.confirm(nullptr, "Two");
    EXPECT_EQ(spy.size(), 3);

    EXPECT_EQ(dialogs.takeNextMessage()->text, QString("One"));
    EXPECT_EQ(dialogs.takeNextMessage()->text, QString("Two"));
    EXPECT_EQ(dialogs.takeNextMessage(), std::nullopt);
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
    EXPECT_EQ(out, "message: Save changes?\\nAll of them? -> Cancel\n"
                   "input: How many? -> 7\n"
                   "open file: Import -> \n");
}

TEST(InteractiveDialogs, QuestionShowsAnUntitledBoxWithItsButtonsAndDefault)
{
    Dialogs &dialogs = Dialogs::instance();
    ASSERT_FALSE(dialogs.scripted());
    QString title = "unset";
    QStringList buttons;
    QString defaultButton;
    QTimer::singleShot(0, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        title = box->windowTitle();
        for (QAbstractButton *b : box->buttons())
            buttons << b->text().remove(QLatin1Char('&'));
        defaultButton = box->defaultButton() ? box->defaultButton()->text().remove('&') : QString();
        box->button(QMessageBox::No)->click();
    });
    EXPECT_EQ(dialogs.question(nullptr, "Remove it?", Buttons::YesNoCancel, Answer::No), Answer::No);
    EXPECT_EQ(title, QString());
    buttons.sort();
    EXPECT_EQ(buttons, QStringList({"Cancel", "No", "Yes"}));
    EXPECT_EQ(defaultButton, QString("No"));
    EXPECT_TRUE(dialogs.shown().isEmpty()) << "only scripted runs record";
}
