#pragma once

#include "engineerror.h"

#include <functional>

namespace db {

// Names a field from the name of the CHECK constraint that guards it ("size_12" -> "ln").
using ConstraintNamer = std::function<QString(const QString &constraint)>;

// The single place where SQLite's result codes and messages become the engine's numbered errors.
EngineError mapSqliteError(int extendedCode, const QString &message, const QString &path,
                           const ConstraintNamer &namer = {});

// The message a trigger raises to report an engine error: "E<number>:<argument>".
QString triggerMessage(int number, const QString &arg = QString());

} // namespace db
