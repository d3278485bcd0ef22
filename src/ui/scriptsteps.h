#pragma once

#include "automation.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace ui {

// What one check of a waiting step found.
struct StepCheck {
    enum State { Holds, Waiting, Fails };
    State state = Holds;
    QString why; // for Waiting: what it saw, reported if the time runs out
};

// What a step did: finished, failed, or asks the runner to wait (for a time, or until a check holds).
struct StepOutcome {
    enum Kind { Done, Failed, Sleep, Poll };
    Kind kind = Done;
    QString why;
    int sleepMs = 0;
    std::function<StepCheck()> check;

    static StepOutcome done() { return {}; }
    static StepOutcome failed(const QString &why) { return {Failed, why, 0, {}}; }
    static StepOutcome failedIf(const QString &why) { return why.isEmpty() ? done() : failed(why); }
};

struct StepKind {
    const char *verb;
    int minArgs;
    int maxArgs;
    const char *usage;
    std::function<StepOutcome(const ScriptRunner::Options &, const QStringList &)> run;
};

// A failed check that first closes the popups (menus, combo box lists) the step opened.
StepCheck failClosing(const QString &why);

// The step of that verb (lower case), or null.
const StepKind *findStepKind(const QString &verb);

// A path from a script: absolute as it stands, else taken from the base folder when one is set.
QString scriptPath(const ScriptRunner::Options &options, const QString &path);

} // namespace ui
