#pragma once
// The peak memory of one stretch of a benchmark: the kernel's high-water
// mark of the process is reset first, so the peak seen afterwards belongs
// to that stretch alone.

#include <fstream>
#include <limits>
#include <string>

namespace benchsupport {

inline void resetPeakMemory()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

// A line of /proc/self/status ("VmHWM:", "VmRSS:") in megabytes; -1 when
// the line is missing.
inline double statusMegabytes(const std::string& wanted)
{
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        if (key == wanted) {
            double kb = 0;
            status >> kb;
            return kb / 1024.0;
        }
        status.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
    }
    return -1.0;
}

} // namespace benchsupport
