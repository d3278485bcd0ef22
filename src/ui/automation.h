#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>

namespace ui {

// Runs a script of UI steps against the live windows from the event loop, one step per event loop
// turn, so a step that starts a long handler returns at once and later steps run while it waits.
// It knows widgets, not windows: a PATH is "Window/Control" by objectName. Dialogs become scripted
// when it starts, and strict: a question with no queued answer fails the script at once, and a message
// no expect-message took or a queued answer, input or file never used fails it at its end. Standard output gets "step N: <line>" as each step starts (N is the script line),
// the dialogs' own lines, "sql: <first cell>" for sql steps, "  <name> = <value>" lines for dump,
// and at the end "script passed" or the failure.
class ScriptRunner : public QObject
{
    Q_OBJECT
public:
    struct Options {
        int stepTimeoutMs = 10000;
        QString baseFolder; // relative paths of "sql" steps are taken from here
    };

    ScriptRunner(QString scriptText, Options options, QObject *parent = nullptr);
    ~ScriptRunner() override;

    // Reads FILE, or standard input for "-". False (with error()) when it cannot be read.
    static std::unique_ptr<ScriptRunner> fromFile(const QString &file, Options options, QString *error);

    // Starts with the first step on the next event loop turn; finished() reports the outcome.
    void start();

    // Empty while running or when every step held; else "line N: <step>: <why>".
    QString failure() const { return m_failure; }

signals:
    void finished(int exitCode);

private:
    void scheduleNext();
    void runNext();
    void checkAgain();
    void failStep(const QString &why);
    void finish(const QString &failure);

    struct Data;
    std::unique_ptr<Data> d;
    QString m_failure;
};

} // namespace ui
