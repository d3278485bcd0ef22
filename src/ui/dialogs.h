#pragma once

#include <QList>
#include <QObject>
#include <QQueue>
#include <QString>
#include <QStringList>

#include <optional>

class QPrinter;
class QWidget;

namespace ui {

enum class Answer { OK, Cancel, Yes, No };

enum class Buttons { OK, OKCancel, YesNo, YesNoCancel };

// How a file dialog behaves beyond its caption and filter.
struct FileOptions {
    QString folder;        // where it starts; empty for the current folder
    QString proposedName;  // the file name filled in at first
    QString defaultSuffix; // added to a typed name without one ("mdb")
    bool mustExist = true; // an open dialog accepts only an existing file (save dialogs ignore it)
};

// What a window showed through the service, for the automation driver and tests.
struct ShownDialog {
    enum Kind { Message, Input, OpenFile, SaveFile, Print };
    Kind kind = Message;
    QString text;   // message text, input prompt or file dialog caption
    QString answer; // "Yes", "No", "OK", "Cancel", the text typed or the path chosen
    bool expected = false; // taken by the driver's expect-message
};

// Every message box, question, input box, file dialog and print dialog goes through here.
// Interactive: shows the Qt dialog (message boxes bear the application's name). Scripted: answers from the
// queues without showing anything and records what would have been shown; a notice with no queued
// answer takes OK, a question (more than one button) with none takes No or Cancel, never Yes, and is
// reported by unansweredQuestion; an input box with none is cancelled (empty text),
// a file dialog with none is cancelled (empty path), a print dialog takes the next queued file as the
// PDF to print to and is cancelled when none is queued. A queued answer
// that is not one of the box's buttons stays queued for a later box. Each shown dialog is also
// printed as one line: "<kind>: <text> -> <answer>", kind being "message", "input", "open file",
// "save file" or "print".
class Dialogs : public QObject
{
    Q_OBJECT
public:
    static Dialogs &instance();

    void setScripted(bool scripted);
    bool scripted() const { return m_scripted; }

    // A notice with an OK button.
    void notice(QWidget *parent, const QString &text);
    // A question; returns the button chosen. defaultAnswer is the first button unless given.
    Answer question(QWidget *parent, const QString &text, Buttons buttons,
                    std::optional<Answer> defaultAnswer = std::nullopt);
    // Yes/No question: true only for Yes.
    bool confirm(QWidget *parent, const QString &text);
    // An input box; empty text when cancelled.
    QString input(QWidget *parent, const QString &prompt, const QString &title = QString(),
                  const QString &defaultText = QString());
    // File dialogs; empty path when cancelled. filter as Qt's "Text (*.txt);;All (*)".
    QString openFile(QWidget *parent, const QString &caption, const QString &filter = QString(),
                     const QString &folder = QString());
    QString saveFile(QWidget *parent, const QString &caption, const QString &filter = QString(),
                     const QString &folder = QString());
    QString openFile(QWidget *parent, const QString &caption, const QString &filter, const FileOptions &options);
    QString saveFile(QWidget *parent, const QString &caption, const QString &filter, const FileOptions &options);
    // An input box whose text shows as "*"; recorded and printed as "***", never as typed. Scripted, it
    // takes the next queued input.
    QString password(QWidget *parent, const QString &prompt);
    // The print dialog on printer; false when cancelled.
    bool print(QWidget *parent, QPrinter *printer);

    // Scripted answers, taken oldest first by the next dialog of their kind.
    void queueAnswer(Answer answer);
    void queueInput(const QString &text);
    void queueFile(const QString &path);
    void clearQueues();

    // Held while a run waits (for a page, or before a repeat): a notice shown meanwhile, by a handler of
    // any window, opens without waiting for its OK, so the run goes on.
    class RunWait
    {
    public:
        RunWait() { ++instance().m_runWaits; }
        ~RunWait() { --instance().m_runWaits; }
        RunWait(const RunWait &) = delete;
        RunWait &operator=(const RunWait &) = delete;
    };

    QList<ShownDialog> &shown() { return m_shown; }
    // What a script left undone: messages shown that no expect-message took, queued answers, inputs
    // and files no dialog used; one line each.
    QStringList scriptLeftovers() const;
    // The oldest recorded message not yet taken, marked taken; nothing when none is waiting.
    std::optional<ShownDialog> takeNextMessage();

signals:
    void dialogShown(const ui::ShownDialog &dialog);
    // A scripted question came with no answer queued for it.
    void unansweredQuestion(const QString &text);

private:
    Dialogs() = default;
    void record(ShownDialog::Kind kind, const QString &text, const QString &answer);

    bool m_scripted = false;
    int m_runWaits = 0;
    QQueue<Answer> m_answers;
    QQueue<QString> m_inputs;
    QQueue<QString> m_files;
    QList<ShownDialog> m_shown;
};

QString answerText(Answer answer);
// "Yes", "No", "OK" or "Cancel" in any case; nothing for other text.
std::optional<Answer> answerFromText(const QString &text);

} // namespace ui
