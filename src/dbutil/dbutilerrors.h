#pragma once

#include <QString>

#include <exception>

namespace dbutil {

// The common error message of the utility: the handler's name or a short text, then the error's
// description and number, then the error's source when the engine listed the error.
QString dbErrorText(const QString &text, const std::exception &error);

} // namespace dbutil
