#include "automation.h"

#include "consoleline.h"
#include "dialogs.h"
#include "scriptparser.h"
#include "scriptsteps.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QTimer>

#include <exception>

namespace ui {

namespace {

constexpr int PollIntervalMs = 25;

} // namespace

struct ScriptRunner::Data {
    QString scriptText;
    Options options;
    QList<ScriptStep> steps;
    qsizetype next = 0;
    const ScriptStep *current = nullptr;
    QTimer poll;
    QDeadlineTimer deadline;
    std::function<StepCheck()> check;
    bool finished = false;
};

ScriptRunner::ScriptRunner(QString scriptText, Options options, QObject *parent)
    : QObject(parent)
    , d(std::make_unique<Data>())
{
    d->scriptText = std::move(scriptText);
    d->options = std::move(options);
    d->poll.setSingleShot(true);
    d->poll.setInterval(PollIntervalMs);
    connect(&d->poll, &QTimer::timeout, this, &ScriptRunner::checkAgain);
}

ScriptRunner::~ScriptRunner() = default;

std::unique_ptr<ScriptRunner> ScriptRunner::fromFile(const QString &file, Options options, QString *error)
{
    QFile in(file == QLatin1String("-") ? QString() : file);
    const bool opened =
        file == QLatin1String("-") ? in.open(stdin, QIODevice::ReadOnly) : in.open(QIODevice::ReadOnly);
    if (!opened) {
        if (error)
            *error = QStringLiteral("cannot read script %1: %2").arg(file, in.errorString());
        return nullptr;
    }
    return std::make_unique<ScriptRunner>(QString::fromUtf8(in.readAll()), std::move(options));
}

void ScriptRunner::start()
{
    Dialogs &dialogs = Dialogs::instance();
    dialogs.setScripted(true);
    // A question nobody answered fails the script at once, naming it.
    disconnect(&dialogs, &Dialogs::unansweredQuestion, this, nullptr);
    connect(&dialogs, &Dialogs::unansweredQuestion, this, [this](const QString &text) {
        // Named after the step that was last started: the one whose action asked.
        QString why = QStringLiteral("question \"%1\" came with no answer queued").arg(text);
        if (d->current)
            why = QStringLiteral("line %1: %2: %3").arg(d->current->line).arg(d->current->text, why);
        QMetaObject::invokeMethod(this, [this, why] { finish(why); }, Qt::QueuedConnection);
    });
    m_failure.clear();
    d->finished = false;
    d->next = 0;
    const ParsedScript script = parseScript(d->scriptText);
    d->steps = script.steps;
    QString problem = script.error;
    // Every line is checked before the first runs, so a typing slip does not surface half-way.
    for (const ScriptStep &step : d->steps) {
        if (!problem.isEmpty())
            break;
        const StepKind *kind = findStepKind(step.verb);
        if (!kind)
            problem = QStringLiteral("line %1: %2: unknown step").arg(step.line).arg(step.text);
        else if (step.args.size() < kind->minArgs || step.args.size() > kind->maxArgs)
            problem = QStringLiteral("line %1: %2: usage is %3")
                          .arg(step.line)
                          .arg(step.text, QLatin1String(kind->usage));
    }
    if (!problem.isEmpty()) {
        QMetaObject::invokeMethod(this, [this, problem] { finish(problem); }, Qt::QueuedConnection);
        return;
    }
    scheduleNext();
}

void ScriptRunner::scheduleNext()
{
    // Posted, not called: events already posted by the last step (a click) are delivered first, and
    // a handler's nested event loop runs the following steps.
    QMetaObject::invokeMethod(this, &ScriptRunner::runNext, Qt::QueuedConnection);
}

void ScriptRunner::runNext()
{
    if (d->finished)
        return;
    if (d->next >= d->steps.size()) {
        const QStringList left = Dialogs::instance().scriptLeftovers();
        finish(left.isEmpty() ? QString() : QStringLiteral("end of script: ") + left.join(QStringLiteral("; ")));
        return;
    }
    d->current = &d->steps[d->next++];
    printLine(QStringLiteral("step %1: %2").arg(d->current->line).arg(d->current->text));
    StepOutcome outcome;
    try {
        outcome = findStepKind(d->current->verb)->run(d->options, d->current->args);
    } catch (const std::exception &e) {
        outcome = StepOutcome::failed(QString::fromLocal8Bit(e.what()));
    }
    switch (outcome.kind) {
    case StepOutcome::Done:
        scheduleNext();
        break;
    case StepOutcome::Failed:
        failStep(outcome.why);
        break;
    case StepOutcome::Sleep:
        QTimer::singleShot(outcome.sleepMs, this, &ScriptRunner::runNext);
        break;
    case StepOutcome::Poll:
        d->check = outcome.check;
        d->deadline = QDeadlineTimer(d->options.stepTimeoutMs);
        checkAgain();
        break;
    }
}

void ScriptRunner::checkAgain()
{
    if (d->finished || !d->check)
        return;
    StepCheck result;
    try {
        result = d->check();
    } catch (const std::exception &e) {
        result = {StepCheck::Fails, QString::fromLocal8Bit(e.what())};
    }
    if (result.state == StepCheck::Holds) {
        d->check = nullptr;
        scheduleNext();
    } else if (result.state == StepCheck::Fails || d->deadline.hasExpired()) {
        d->check = nullptr;
        failStep(result.state == StepCheck::Fails
                     ? result.why
                     : QStringLiteral("%1 after %2 ms").arg(result.why).arg(d->options.stepTimeoutMs));
    } else {
        d->poll.start();
    }
}

void ScriptRunner::failStep(const QString &why)
{
    finish(QStringLiteral("line %1: %2: %3").arg(d->current->line).arg(d->current->text, why));
}

void ScriptRunner::finish(const QString &failure)
{
    if (d->finished)
        return;
    d->finished = true;
    d->poll.stop();
    m_failure = failure;
    printLine(failure.isEmpty() ? QStringLiteral("script passed") : failure);
    emit finished(failure.isEmpty() ? 0 : 1);
}

} // namespace ui
