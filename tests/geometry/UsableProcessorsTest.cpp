// The processor count follows the CPU mask, not the machine: a thread
// confined to some processors counts those.
#include "geometry/UsableProcessors.h"

#include <sched.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>
#include <vector>

namespace {

std::vector<int> allowedProcessors()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    EXPECT_EQ(sched_getaffinity(0, sizeof set, &set), 0);
    std::vector<int> cpus;
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
        if (CPU_ISSET(cpu, &set))
            cpus.push_back(cpu);
    return cpus;
}

// What a thread confined to the first `count` of `cpus` counts.
int countedUnderMask(const std::vector<int>& cpus, std::size_t count)
{
    int counted = -1;
    std::thread confined([&] {
        cpu_set_t set;
        CPU_ZERO(&set);
        for (std::size_t i = 0; i < count; ++i)
            CPU_SET(cpus[i], &set);
        if (sched_setaffinity(0, sizeof set, &set) == 0)
            counted = Utility::usableProcessors();
    });
    confined.join();
    return counted;
}

TEST(UsableProcessors, CountsTheProcessorsTheMaskAllows)
{
    const std::vector<int> cpus = allowedProcessors();
    ASSERT_FALSE(cpus.empty());
    EXPECT_EQ(Utility::usableProcessors(), static_cast<int>(cpus.size()));
    EXPECT_LE(Utility::usableProcessors(),
              static_cast<int>(std::max(std::thread::hardware_concurrency(), 1u)));

    for (std::size_t count : {std::size_t{1}, std::size_t{2}, cpus.size()}) {
        if (count > cpus.size())
            continue;
        EXPECT_EQ(countedUnderMask(cpus, count), static_cast<int>(count))
            << "a thread confined to " << count << " processors";
    }
    // The mask of one thread leaves the others' alone.
    EXPECT_EQ(Utility::usableProcessors(), static_cast<int>(cpus.size()));
}

} // namespace
