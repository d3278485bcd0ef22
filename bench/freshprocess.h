#pragma once

#include <QString>

namespace bench {

// Runs this benchmark again as "--measure FOLDER" in a fresh process (offscreen unless a platform is
// set), so what it measures owes nothing to the preparation; returns its exit code.
int measureInFreshProcess(const QString &folder);

} // namespace bench
