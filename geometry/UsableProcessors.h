#pragma once
// How many processors this program may run on: the ones its CPU mask allows
// (taskset, a container's CPU set), not every processor the machine has. A
// team sized by the machine's count shares the allowed processors, so its
// threads take turns and each round waits for the slowest.

namespace Utility {

// The processors the calling thread may run on (a program started under a
// mask passes it to every thread), at least 1; the machine's count when the
// mask cannot be read.
int usableProcessors();

} // namespace Utility
