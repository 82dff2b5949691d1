#include "base/ThreadWaitPolicy.h"

#include <unistd.h>

#include <cstdlib>

namespace {

bool isSet(const char* name)
{
    const char* value = std::getenv(name);
    return value != nullptr && value[0] != '\0';
}

} // namespace

void startWithSleepingIdleThreads(char** argv)
{
    // A spin count is a choice of waiting as much as a policy is.
    if (isSet("OMP_WAIT_POLICY") || isSet("GOMP_SPINCOUNT"))
        return;
    if (argv == nullptr || argv[0] == nullptr)
        return;
    if (setenv("OMP_WAIT_POLICY", "passive", 1) != 0)
        return;
    // The same process, the same arguments; only the environment differs.
    // Children the program starts inherit the policy too.
    execv("/proc/self/exe", argv);
    // No second start (no /proc, say): the program runs as it would have,
    // with the environment it was given.
    unsetenv("OMP_WAIT_POLICY");
}
