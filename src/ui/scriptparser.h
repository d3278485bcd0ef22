#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace ui {

// One step of a driver script: its line number (from 1), the line as written, the verb and arguments.
struct ScriptStep {
    int line = 0;
    QString text;
    QString verb;
    QStringList args;
};

struct ParsedScript {
    QList<ScriptStep> steps;
    QString error; // "line N: <line>: <why>" for the first line that cannot be read
};

// Splits a script into steps: one a line, blank lines and lines starting with '#' skipped, arguments
// separated by blanks, a double-quoted argument may hold blanks and \" for a quote (\\ for a
// backslash; any other backslash is kept as it is).
ParsedScript parseScript(const QString &text);

// Splits one line into words by the same rules; false with why for an unclosed quote.
bool splitStepLine(const QString &line, QStringList *words, QString *why);

} // namespace ui
