#pragma once

#include "engineerror.h"

#include <functional>

namespace db {

// Names a field from the name of the CHECK constraint that guards it ("size_12" -> "ln").
using ConstraintNamer = std::function<QString(const QString &constraint)>;

// The single place where SQLite's result codes and messages become the engine's numbered errors.
EngineError mapSqliteError(int extendedCode, const QString &message, const QString &path,
                           const ConstraintNamer &namer = {});

// A failure inside a call SQLite makes into the engine (a virtual table's reader), kept for the statement
// that made the call: mapping that statement's error gives this one in place of SQLite's text.
void keepPendingError(const EngineError &error);

// The message a trigger raises to report an engine error: "E<number>:<argument>".
QString triggerMessage(int number, const QString &arg = QString());

} // namespace db
