#pragma once

#include <QString>

#include <functional>

namespace bench {

// Runs this benchmark again as "--measure FOLDER" in a fresh process (offscreen unless a platform is
// set), so what it measures owes nothing to the preparation; returns its exit code.
int measureInFreshProcess(const QString &folder);

using Prepare = std::function<void(const QString &folder, qint64 rows)>;
using Measure = std::function<int(int argc, char **argv, const QString &folder)>;

// The main of a benchmark run as "NAME [rows] [folder]" (a million rows and a temporary folder unless
// given): prepares the folder, then measures in a fresh process, which is started with "--measure".
int preparedBenchmark(int argc, char **argv, const Prepare &prepare, const Measure &measure);

} // namespace bench
