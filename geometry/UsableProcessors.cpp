/*
 * Reads the calling thread's affinity mask into a set that doubles until it fits, and counts its
 * processors.
 */
#include "geometry/UsableProcessors.h"

#include <sched.h>

#include <algorithm>
#include <cerrno>
#include <thread>

namespace Utility {

int usableProcessors()
{
    // The kernel refuses a set smaller than its own; grow until it fits.
    for (int size = CPU_SETSIZE; size <= (1 << 20); size *= 2) {
        cpu_set_t* set = CPU_ALLOC(size);
        if (!set)
            break;
        const std::size_t bytes = CPU_ALLOC_SIZE(size);
        CPU_ZERO_S(bytes, set);
        const bool read = sched_getaffinity(0, bytes, set) == 0;
        const int count = read ? CPU_COUNT_S(bytes, set) : 0;
        // Saved before CPU_FREE can change errno; EINVAL alone leads to a larger set.
        const int error = errno;
        CPU_FREE(set);
        if (read)
            return std::max(count, 1);
        if (error != EINVAL)
            break;
    }
    // hardware_concurrency may return 0 when the count is unknown.
    return std::max(static_cast<int>(std::thread::hardware_concurrency()), 1);
}

} // namespace Utility
