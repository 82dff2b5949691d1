#pragma once
// Runs a body in a child process whose address space may grow only a little
// past what it already uses, so a test can show that code refuses a large
// input before allocating for it: an allocation the size of the input fails
// there instead of quietly succeeding on an overcommitting machine. The
// body's text comes back to the caller.

#include "tests/support/ChildProcess.h"

#include <sys/resource.h>
#include <unistd.h>

#include <fstream>

namespace brenwick::test {

inline std::string runWithAddressSpaceLimit(const std::function<std::string()>& body,
                                            rlim_t headroomBytes)
{
    const auto limitAddressSpace = [headroomBytes] {
        unsigned long pages = 0;
        std::ifstream("/proc/self/statm") >> pages;
        const rlim_t used = rlim_t(pages) * rlim_t(sysconf(_SC_PAGESIZE));
        rlimit limit{};
        getrlimit(RLIMIT_AS, &limit);
        limit.rlim_cur = used + headroomBytes;
        return pages > 0 && setrlimit(RLIMIT_AS, &limit) == 0;
    };
    return runInChildProcess(limitAddressSpace, "cannot limit the address space", body);
}

} // namespace brenwick::test
