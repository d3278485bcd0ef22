#pragma once

namespace bench {

// Processor time of this process so far (user and system): other work on a shared machine changes it
// less than wall time.
double cpuSeconds();

// The most resident memory this process has held, in KB (VmHWM); -1 when it cannot be read.
long peakMemoryKb();

} // namespace bench
