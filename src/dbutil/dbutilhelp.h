#pragma once

#include <QString>

namespace dbutil {

// Help > "&Help": the utility's one help message.
QString helpText();

} // namespace dbutil
